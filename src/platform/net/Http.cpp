#include "platform/net/Http.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include "platform/runtime/Runtime.h"

namespace platform {

namespace {
// The answer body as it arrives, up to its bound.
struct BodySink {
    std::string text;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};
}  // namespace

struct Http::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;
    BodySink response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    ResponseFn onResponse;
    // Downloads.
    bool isDownload = false;
    std::FILE* file = nullptr;
    std::filesystem::path partPath, finalPath;
    ProgressFn onProgress;
    DoneFn onDone;
    DownloadProgress progress, reported;
    bool cancelled = false;
};

namespace {

struct CurlGlobal {
    CurlGlobal() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("curl_global_init failed");
    }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void ensureCurl() { static CurlGlobal global; }

std::size_t writeToBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    if (sink->maxBytes > 0 && sink->text.size() + size * n > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    sink->text.append(data, size * n);
    return size * n;
}

std::size_t writeToFile(char* data, std::size_t size, std::size_t n, void* user) {
    return std::fwrite(data, size, n, static_cast<std::FILE*>(user)) * size;
}

int onXferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* p = static_cast<DownloadProgress*>(user);
    p->bytesTransferred = static_cast<std::uint64_t>(dlNow);
    p->bytesEstimated = static_cast<std::uint64_t>(dlTotal);
    return 0;
}

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool isHttps(const std::string& url) {
    if (url.size() < 8) return false;
    std::string scheme = url.substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https://";
}

void configureCommon(CURL* easy, const std::string& url, double timeoutMs, const std::string& caFile,
                     long lowSpeedBytesPerSecond, double lowSpeedTimeMs, char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure URL is never redirected to a plain one.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(url) ? "https" : "http,https");
    if (lowSpeedBytesPerSecond > 0 && lowSpeedTimeMs > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(lowSpeedTimeMs / 1000.0)));
    }
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    if (timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
}

}  // namespace

Http::Http(Runtime& runtime) : runtime_(&runtime) {
    ensureCurl();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
    // The hook may outlive this client (when it is replaced while its runtime lives on).
    std::weak_ptr<int> alive = alive_;
    hook_ = runtime.addFrameHook(-100, [this, alive](double) {
        if (alive.lock()) poll();
    });
    static std::uint64_t serial = 0;
    mark_ = "platform.Http.bound." + std::to_string(++serial);
    runtime.events().addEventListener(mark_, [](const Event&) { return false; });
}

bool Http::boundTo(const Runtime& runtime) const {
    return runtime_ == &runtime && Runtime::exists() && &Runtime::current() == runtime_ &&
           runtime_->events().hasListeners(mark_);
}

Http::~Http() {
    for (auto& [id, t] : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        if (t->file) {
            std::fclose(t->file);
            std::error_code ec;
            std::filesystem::remove(t->partPath, ec);
        }
    }
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    // The runtime may be gone already (its hooks went with it).
    if (boundTo(*runtime_)) {
        runtime_->removeFrameHook(hook_);
        runtime_->events().removeAllListeners(mark_);
    }
}

Http::RequestId Http::request(HttpRequest request, ResponseFn done) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->onResponse = std::move(done);
    t->easy = curl_easy_init();
    if (!t->easy) throw std::runtime_error("curl_easy_init failed");
    configureCommon(t->easy, request.url, request.timeoutMs, request.caFile, request.lowSpeedBytesPerSecond,
                    request.lowSpeedTimeMs, t->errorBuffer);
    curl_easy_setopt(t->easy, CURLOPT_FOLLOWLOCATION, 0L);
    t->response.maxBytes = request.maxBodyBytes;
    for (const auto& [name, value] : request.headers) t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    // curl adds "Expect: 100-continue" to larger POSTs; no server here wants it.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
    t->requestBody = std::move(request.body);
    if (request.method == "POST") {
        curl_easy_setopt(t->easy, CURLOPT_POST, 1L);
        curl_easy_setopt(t->easy, CURLOPT_POSTFIELDS, t->requestBody.data());
        curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
    } else if (request.method == "GET") {
        curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
        if (!t->requestBody.empty()) {
            // A GET that carries a body, as the look-up document's request does.
            curl_easy_setopt(t->easy, CURLOPT_POSTFIELDS, t->requestBody.data());
            curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
            curl_easy_setopt(t->easy, CURLOPT_CUSTOMREQUEST, "GET");
        }
    } else {
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        throw std::invalid_argument("HTTP method must be GET or POST: " + request.method);
    }
    curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, writeToBody);
    curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, &t->response);
    curl_easy_setopt(t->easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(t->id));
    curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy);
    const RequestId id = t->id;
    transfers_.emplace(id, std::move(t));
    return id;
}

Http::RequestId Http::download(DownloadRequest request, ProgressFn progress, DoneFn done) {
    if (!isPlainFileName(request.fileName))
        throw std::invalid_argument("download file name must be a plain file name: " + request.fileName);
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->isDownload = true;
    t->onProgress = std::move(progress);
    t->onDone = std::move(done);
    t->finalPath = request.directory / request.fileName;
    t->partPath = request.directory / (request.fileName + ".part");
    const RequestId id = t->id;
    std::error_code ec;
    std::filesystem::create_directories(request.directory, ec);
    t->file = ec ? nullptr : std::fopen(t->partPath.c_str(), "wb");
    if (!t->file) {
        // Reported from the next poll, like every other outcome.
        auto* raw = t.get();
        raw->easy = nullptr;
        transfers_.emplace(id, std::move(t));
        runtime_->timers().performWithDelay(0, [this, id](const TimerEvent&) {
            auto it = transfers_.find(id);
            if (it == transfers_.end()) return;
            auto fn = std::move(it->second->onDone);
            DownloadResult r;
            r.isError = true;
            r.errorMessage = "cannot write " + it->second->partPath.string();
            transfers_.erase(it);
            if (fn) fn(r);
        });
        return id;
    }
    t->easy = curl_easy_init();
    configureCommon(t->easy, request.url, request.timeoutMs, request.caFile, request.lowSpeedBytesPerSecond,
                    request.lowSpeedTimeMs, t->errorBuffer);
    for (const auto& [name, value] : request.headers) t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    if (t->headers) curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(t->easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t->easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t->file);
    curl_easy_setopt(t->easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(t->easy, CURLOPT_XFERINFOFUNCTION, onXferInfo);
    curl_easy_setopt(t->easy, CURLOPT_XFERINFODATA, &t->progress);
    curl_easy_setopt(t->easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(id));
    curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.emplace(id, std::move(t));
    return id;
}

void Http::remove(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    Transfer& t = *it->second;
    if (t.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        curl_easy_cleanup(t.easy);
    }
    curl_slist_free_all(t.headers);
    if (t.file) {
        std::fclose(t.file);
        t.file = nullptr;
        std::error_code ec;
        std::filesystem::remove(t.partPath, ec);
    }
    transfers_.erase(it);
}

bool Http::cancel(RequestId id) {
    if (!transfers_.count(id)) return false;
    remove(id);
    return true;
}

std::size_t Http::activeCount() const { return transfers_.size(); }

void Http::poll() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);

    // Progress of the downloads still running (a callback may cancel any transfer).
    std::vector<RequestId> ids;
    for (auto& [id, t] : transfers_)
        if (t->isDownload && t->onProgress) ids.push_back(id);
    for (RequestId id : ids) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        if (t.progress.bytesTransferred == t.reported.bytesTransferred &&
            t.progress.bytesEstimated == t.reported.bytesEstimated)
            continue;
        t.reported = t.progress;
        auto fn = t.onProgress;
        const DownloadProgress p = t.progress;
        runtime_->guarded([&] { fn(p); }, "download progress");
    }

    std::vector<std::pair<RequestId, int>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        finished.emplace_back(reinterpret_cast<RequestId>(priv), static_cast<int>(msg->data.result));
    }
    for (auto [id, code] : finished) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        finish(*it->second, code);
    }
}

void Http::finish(Transfer& t, int curlCode) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error = curlCode == CURLE_OK ? std::string()
                        : (t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    if (t.response.tooLarge) error = "answer larger than " + std::to_string(t.response.maxBytes) + " bytes";
    const RequestId id = t.id;
    if (!t.isDownload) {
        HttpResponse r;
        r.isError = curlCode != CURLE_OK;
        r.errorMessage = error;
        r.status = status;
        r.body = std::move(t.response.text);
        auto fn = std::move(t.onResponse);
        remove(id);
        if (fn) runtime_->guarded([&] { fn(r); }, "HTTP response");
        return;
    }
    DownloadResult r;
    r.status = status;
    std::fclose(t.file);
    t.file = nullptr;
    std::error_code ec;
    if (curlCode != CURLE_OK) {
        r.isError = true;
        r.errorMessage = error;
    } else if (status >= 400) {
        r.isError = true;
        r.errorMessage = "HTTP status " + std::to_string(status);
    } else {
        std::filesystem::rename(t.partPath, t.finalPath, ec);
        if (ec) {
            r.isError = true;
            r.errorMessage = "cannot rename to " + t.finalPath.string() + ": " + ec.message();
        } else {
            r.path = t.finalPath;
        }
    }
    if (r.isError) std::filesystem::remove(t.partPath, ec);
    auto fn = std::move(t.onDone);
    remove(id);
    if (fn) runtime_->guarded([&] { fn(r); }, "download");
}

bool Http::isNetworkReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
            (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) {
            up = true;
            break;
        }
    }
    freeifaddrs(list);
    return up;
}

Http& http() {
    static std::unique_ptr<Http> client;
    Runtime& rt = Runtime::current();
    if (!client || !client->boundTo(rt)) {
        client.reset();
        client = std::make_unique<Http>(rt);
    }
    return *client;
}

}  // namespace platform
