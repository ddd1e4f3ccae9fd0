/*
 * Runs HTTP requests and file downloads through one libcurl multi handle, driven from a frame
 * hook. Each transfer is stored under an id with a closure that builds its curl handle; the
 * closure runs at once if the multi handle exists, otherwise when a poll finds the library loaded.
 * A poll lets curl move data, reports download progress, then finishes the completed transfers.
 * Results are moved out and the transfer removed before its completion callback runs, so that
 * callback may start or cancel others. Only the library's loading uses another thread.
 */
#include "platform/net/Http.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SharedLibrary.h"

namespace platform {

namespace {
// The answer body as it arrives, up to its bound.
struct BodySink {
    std::string text;
    // Zero means no bound.
    std::size_t maxBytes = 0;
    // Lets finish() name the real cause instead of curl's general write error.
    bool tooLarge = false;
};
struct Curl;
}  // namespace

// Held by pointer in the map, so its address stays put while curl keeps pointers to its error
// buffer, body, sink and progress.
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
    // Open while the download is unfinished; remove() takes a non-null file as the sign that the
    // partial file must be deleted.
    std::FILE* file = nullptr;
    std::filesystem::path partPath, finalPath;
    ProgressFn onProgress;
    DoneFn onDone;
    // `progress` is written by curl's callback, `reported` is what the caller last saw; poll()
    // calls back only when they differ.
    DownloadProgress progress, reported;
    bool cancelled = false;
    // Makes the curl handle; set until the transfer has started.
    std::function<void(const Curl&, Transfer&)> begin;
};

namespace {

#ifndef ORV_CURL_LIBRARY
#define ORV_CURL_LIBRARY "libcurl.so.4"
#endif

// libcurl's functions.
struct Curl {
    // decltype takes each signature from curl's header without calling the function, so the
    // pointers match the declarations.
    decltype(&curl_global_init) global_init;
    decltype(&curl_global_cleanup) global_cleanup;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;
};

// Opens libcurl on a thread of its own, once, when the first client is made. It is opened rather
// than linked: with its TLS, name-service and compression libraries it was a quarter of the
// program's start, and nothing before the first frame needs it. Transfers asked for meanwhile
// start from the first poll after it is ready.
class CurlLibrary {
public:
    static CurlLibrary& instance() {
        static CurlLibrary library;
        return library;
    }
    void startLoading() {
        // Later clients find the flag already set and share the one thread and its outcome.
        std::call_once(started_, [this] { thread_ = std::thread([this] { load(); }); });
    }
    // The functions once loaded and initialised; null while loading, or (with the reason) when
    // it failed.
    const Curl* ready(std::string* error) const {
        // Pairs with the release store in load(): whoever sees READY or FAILED also sees the
        // finished table and error text.
        const int s = state_.load(std::memory_order_acquire);
        if (s == FAILED && error) *error = error_;
        return s == READY ? &fns_ : nullptr;
    }
    bool failed() const { return state_.load(std::memory_order_acquire) == FAILED; }
    // The thread writes to members, so it is joined before they go. Global cleanup runs only after
    // a successful global init.
    ~CurlLibrary() {
        if (thread_.joinable()) thread_.join();
        if (state_.load() == READY) fns_.global_cleanup();
    }

private:
    enum { LOADING, READY, FAILED };
    void load() {
        SharedLibrary lib(ORV_CURL_LIBRARY);
        lib.find(fns_.global_init, "curl_global_init");
        lib.find(fns_.global_cleanup, "curl_global_cleanup");
        lib.find(fns_.easy_init, "curl_easy_init");
        lib.find(fns_.easy_setopt, "curl_easy_setopt");
        lib.find(fns_.easy_getinfo, "curl_easy_getinfo");
        lib.find(fns_.easy_strerror, "curl_easy_strerror");
        lib.find(fns_.easy_cleanup, "curl_easy_cleanup");
        lib.find(fns_.slist_append, "curl_slist_append");
        lib.find(fns_.slist_free_all, "curl_slist_free_all");
        lib.find(fns_.multi_init, "curl_multi_init");
        lib.find(fns_.multi_add_handle, "curl_multi_add_handle");
        lib.find(fns_.multi_remove_handle, "curl_multi_remove_handle");
        lib.find(fns_.multi_perform, "curl_multi_perform");
        lib.find(fns_.multi_info_read, "curl_multi_info_read");
        lib.find(fns_.multi_cleanup, "curl_multi_cleanup");
        // An error from opening the library or finding its functions skips the init call, which
        // would go through an unset pointer.
        error_ = lib.error();
        if (error_.empty() && fns_.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) error_ = "curl_global_init failed";
        // The last step, because from here on other threads may read the table and the error.
        state_.store(error_.empty() ? READY : FAILED, std::memory_order_release);
    }
    CurlLibrary() = default;
    std::once_flag started_;
    std::thread thread_;
    std::atomic<int> state_{LOADING};
    Curl fns_{};
    std::string error_;
};

// Checks the bound before appending, so the text does not grow past it: with a bound of 10 and 8
// bytes held, a block of 3 is refused and the 8 stay.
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
    // fwrite counts items and curl expects bytes. A short count, as on a full disk, makes curl end
    // the transfer.
    return std::fwrite(data, size, n, static_cast<std::FILE*>(user)) * size;
}

// Only records the numbers; the caller's progress function runs later from poll(), outside curl.
// Returning anything but zero would abort the transfer. The total is 0 while the size is unknown.
int onXferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* p = static_cast<DownloadProgress*>(user);
    p->bytesTransferred = static_cast<std::uint64_t>(dlNow);
    p->bytesEstimated = static_cast<std::uint64_t>(dlTotal);
    return 0;
}

// Keeps a download inside its directory: separators and the dot names could lead elsewhere, and a
// zero byte would cut the path short when it is passed as a C string.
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

void configureCommon(const Curl& c, CURL* easy, const std::string& url, double timeoutMs, const std::string& caFile,
                     long lowSpeedBytesPerSecond, double lowSpeedTimeMs, char* errorBuffer) {
    c.easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    c.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Other schemes that curl knows, such as file:, are refused.
    c.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure URL is never redirected to a plain one.
    c.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(url) ? "https" : "http,https");
    if (lowSpeedBytesPerSecond > 0 && lowSpeedTimeMs > 0) {
        c.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytesPerSecond);
        // curl takes whole seconds and reads 0 as off, so 400 ms, which rounds to 0, is raised to
        // 1; 1500 ms becomes 2.
        c.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(lowSpeedTimeMs / 1000.0)));
    }
    c.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // With 2 the certificate must also carry the host's name; a valid chain alone is not enough.
    c.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) c.easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    // Zero or less sets no limit on the total time.
    if (timeoutMs > 0) c.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    // curl writes here during the transfer, so the buffer must live as long as the handle; callers
    // pass the one in the Transfer.
    c.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
}

}  // namespace

Http::Http(Runtime& runtime) : runtime_(&runtime) {
    CurlLibrary::instance().startLoading();
    // The hook may outlive this client (when it is replaced while its runtime lives on).
    std::weak_ptr<int> alive = alive_;
    // The order places polling after the engine's event pump and before the stage is drawn, so
    // results can show in the same frame. The weak pointer expires with the client, and a hook
    // left behind then does nothing.
    hook_ = runtime.addFrameHook(-100, [this, alive](double) {
        if (alive.lock()) poll();
    });
    static std::uint64_t serial = 0;
    // A listener under a name unique to this client marks the runtime. A later runtime may be
    // created at the same address, and the missing mark tells it apart.
    mark_ = "platform.Http.bound." + std::to_string(++serial);
    runtime.events().addEventListener(mark_, [](const Event&) { return false; });
}

bool Http::boundTo(const Runtime& runtime) const {
    // The order matters: the stored pointer is followed only after the current runtime is known to
    // be at that address.
    return runtime_ == &runtime && Runtime::exists() && &Runtime::current() == runtime_ &&
           runtime_->events().hasListeners(mark_);
}

Http::~Http() {
    // Works on a copy of the ids because remove() erases from the map. The easy handles must leave
    // the multi handle before it is cleaned up.
    for (RequestId id : ids(false)) remove(id);
    if (multi_) CurlLibrary::instance().ready(nullptr)->multi_cleanup(static_cast<CURLM*>(multi_));
    // The runtime may be gone already (its hooks went with it).
    if (boundTo(*runtime_)) {
        runtime_->removeFrameHook(hook_);
        runtime_->events().removeAllListeners(mark_);
    }
}

// Once libcurl is ready: makes the multi handle and starts the transfers that waited for it.
bool Http::attach() {
    if (multi_) return true;
    const Curl* c = CurlLibrary::instance().ready(nullptr);
    if (!c) return false;
    multi_ = c->multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
    // A failing begin() erases its entry, so the loop walks a copy of the ids and looks each one
    // up again.
    for (RequestId id : ids(true)) {
        auto it = transfers_.find(id);
        if (it != transfers_.end() && it->second->begin) begin(*it->second);
    }
    return true;
}

// A transfer waits as long as its `begin` is set. A download whose file could not be opened has
// none, so it is not listed as waiting; its timer ends it.
std::vector<Http::RequestId> Http::ids(bool waitingOnly) const {
    std::vector<RequestId> found;
    for (const auto& [id, t] : transfers_)
        if (!waitingOnly || t->begin) found.push_back(id);
    return found;
}

// Queues a request and returns its id. The response function is not called from here but from a
// later poll.
Http::RequestId Http::request(HttpRequest request, ResponseFn done) {
    if (request.method != "POST" && request.method != "GET")
        throw std::invalid_argument("HTTP method must be GET or POST: " + request.method);
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->onResponse = std::move(done);
    // Moved into the Transfer before the rest of the request goes into the closure: curl does not
    // copy POSTFIELDS, so the bytes must stay put until the transfer ends.
    t->requestBody = std::move(request.body);
    t->begin = [request = std::move(request)](const Curl& c, Transfer& t) {
        t.easy = c.easy_init();
        if (!t.easy) throw std::runtime_error("curl_easy_init failed");
        configureCommon(c, t.easy, request.url, request.timeoutMs, request.caFile, request.lowSpeedBytesPerSecond,
                        request.lowSpeedTimeMs, t.errorBuffer);
        // A redirect is handed to the caller as its 3xx status, with no error set.
        c.easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 0L);
        t.response.maxBytes = request.maxBodyBytes;
        // curl copies the string, so the temporary may go; the returned list head must be kept for
        // the next append and for freeing.
        for (const auto& [name, value] : request.headers) t.headers = c.slist_append(t.headers, (name + ": " + value).c_str());
        // curl adds "Expect: 100-continue" to larger POSTs; no server here wants it.
        t.headers = c.slist_append(t.headers, "Expect:");
        c.easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
        if (request.method == "POST") {
            c.easy_setopt(t.easy, CURLOPT_POST, 1L);
            c.easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.requestBody.data());
            // With an explicit size, a body containing zero bytes is sent whole.
            c.easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
        } else {
            c.easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
            if (!t.requestBody.empty()) {
                // A GET that carries a body, as the look-up document's request does.
                c.easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.requestBody.data());
                c.easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
                // Setting POSTFIELDS switches curl to POST; this puts the method name back and
                // keeps the body.
                c.easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, "GET");
            }
        }
        c.easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, writeToBody);
        c.easy_setopt(t.easy, CURLOPT_WRITEDATA, &t.response);
    };
    return add(std::move(t));
}

// Writes to "name.part" beside the target and renames it only on success, so an incomplete
// download does not appear under the final name. The file is opened here, before curl is needed,
// which finds an unwritable directory early.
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
        transfers_.emplace(id, std::move(t));
        runtime_->timers().performWithDelay(0, [this, id](const TimerEvent&) {
            // The download may have been cancelled before the timer fired, so it is looked up by
            // id.
            auto it = transfers_.find(id);
            if (it == transfers_.end()) return;
            // Taken out before the entry is erased, and called after, when the map no longer holds
            // this download.
            auto fn = std::move(it->second->onDone);
            DownloadResult r;
            r.isError = true;
            r.errorMessage = "cannot write " + it->second->partPath.string();
            transfers_.erase(it);
            if (fn) fn(r);
        });
        return id;
    }
    t->begin = [request = std::move(request)](const Curl& c, Transfer& t) {
        t.easy = c.easy_init();
        if (!t.easy) throw std::runtime_error("curl_easy_init failed");
        configureCommon(c, t.easy, request.url, request.timeoutMs, request.caFile, request.lowSpeedBytesPerSecond,
                        request.lowSpeedTimeMs, t.errorBuffer);
        for (const auto& [name, value] : request.headers) t.headers = c.slist_append(t.headers, (name + ": " + value).c_str());
        if (t.headers) c.easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
        // Unlike requests, downloads follow redirects, up to five.
        c.easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
        c.easy_setopt(t.easy, CURLOPT_MAXREDIRS, 5L);
        c.easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, writeToFile);
        c.easy_setopt(t.easy, CURLOPT_WRITEDATA, t.file);
        // Progress is off by default in curl, and the function below would not be called without
        // this.
        c.easy_setopt(t.easy, CURLOPT_NOPROGRESS, 0L);
        c.easy_setopt(t.easy, CURLOPT_XFERINFOFUNCTION, onXferInfo);
        c.easy_setopt(t.easy, CURLOPT_XFERINFODATA, &t.progress);
    };
    return add(std::move(t));
}

// Starts the transfer now when libcurl is ready, otherwise from the first poll after it is.
Http::RequestId Http::add(std::unique_ptr<Transfer> t) {
    const RequestId id = t->id;
    Transfer& added = *t;
    // Stored first, because a failing begin() removes the transfer by id.
    transfers_.emplace(id, std::move(t));
    // attach() returns early once the multi handle exists, so a new transfer must then be started
    // directly. Otherwise attach() starts it with the others waiting.
    if (multi_) begin(added);
    else attach();
    return id;
}

void Http::begin(Transfer& t) {
    const Curl& c = *CurlLibrary::instance().ready(nullptr);
    // Cleared before the closure runs, so the transfer no longer counts as waiting. A moved-from
    // std::function has no guaranteed state, hence the explicit null.
    auto make = std::move(t.begin);
    t.begin = nullptr;
    try {
        make(c, t);
    } catch (...) {
        // Destroys `t`, which must not be touched afterwards; the exception goes on to whoever
        // started the transfer.
        remove(t.id);
        throw;
    }
    // The handle carries the id rather than a pointer, so poll() can look the transfer up and
    // notice that it has gone.
    c.easy_setopt(t.easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(t.id));
    c.multi_add_handle(static_cast<CURLM*>(multi_), t.easy);
}

// Releases everything a transfer holds, without calling its callbacks. An unknown id is ignored.
void Http::remove(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    Transfer& t = *it->second;
    // Handles exist only once libcurl is ready.
    if (const Curl* c = t.easy || t.headers ? CurlLibrary::instance().ready(nullptr) : nullptr) {
        if (t.easy) {
            // A handle must leave the multi handle before its cleanup, and the header list is
            // freed last because the handle refers to it.
            c->multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
            c->easy_cleanup(t.easy);
        }
        c->slist_free_all(t.headers);
    }
    if (t.file) {
        std::fclose(t.file);
        t.file = nullptr;
        std::error_code ec;
        std::filesystem::remove(t.partPath, ec);
    }
    transfers_.erase(it);
}

// The transfer ends silently: neither its response nor its completion function is called. False
// means it had already ended or never existed.
bool Http::cancel(RequestId id) {
    if (!transfers_.count(id)) return false;
    remove(id);
    return true;
}

// Counts waiting transfers as well as running ones.
std::size_t Http::activeCount() const { return transfers_.size(); }

void Http::poll() {
    if (!multi_) {
        std::string error;
        if (!CurlLibrary::instance().ready(&error) && CurlLibrary::instance().failed()) {
            // No transfer can ever start: each one waiting ends with the reason.
            for (RequestId id : ids(true)) {
                auto it = transfers_.find(id);
                if (it != transfers_.end()) finish(*it->second, CURLE_FAILED_INIT, "no HTTP library: " + error);
            }
            return;
        }
        // Still loading: the waiting transfers stay as they are until a later frame.
        if (!attach()) return;
    }
    const Curl& c = *CurlLibrary::instance().ready(nullptr);
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    // Does what can be done without blocking; the write and progress callbacks run inside this
    // call.
    c.multi_perform(multi, &running);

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
        // A copy, because the callback may cancel its own transfer and so destroy the stored
        // function while it runs.
        auto fn = t.onProgress;
        const DownloadProgress p = t.progress;
        runtime_->guarded([&] { fn(p); }, "download progress");
    }

    // Collected before any is finished: removing a handle invalidates its curl message, and a
    // callback may change the set of transfers.
    std::vector<std::pair<RequestId, int>> finished;
    int left = 0;
    while (CURLMsg* msg = c.multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        c.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        finished.emplace_back(reinterpret_cast<RequestId>(priv), static_cast<int>(msg->data.result));
    }
    for (auto [id, code] : finished) {
        auto it = transfers_.find(id);
        // An earlier callback in this loop may have cancelled it.
        if (it == transfers_.end()) continue;
        finish(*it->second, code);
    }
}

// Builds the result and ends the transfer; `t` is gone after remove(). The passed `error` serves
// transfers that never got a handle; otherwise curl's own text replaces it on failure, the
// detailed buffer before the general message.
void Http::finish(Transfer& t, int curlCode, std::string error) {
    long status = 0;
    if (t.easy) {
        const Curl& c = *CurlLibrary::instance().ready(nullptr);
        c.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (curlCode != CURLE_OK)
            error = t.errorBuffer[0] ? std::string(t.errorBuffer) : c.easy_strerror(static_cast<CURLcode>(curlCode));
    }
    if (t.response.tooLarge) error = "answer larger than " + std::to_string(t.response.maxBytes) + " bytes";
    const RequestId id = t.id;
    if (!t.isDownload) {
        HttpResponse r;
        // Only a failed transfer is an error here: a 404 arrives with isError false and status
        // 404. For downloads a status from 400 up is an error.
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
    // Closing writes out buffered bytes before the rename. The null then tells remove() that there
    // is no file to close or partial file to delete.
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
        // Both paths are in the same directory, so this is a plain rename without copying data.
        std::filesystem::rename(t.partPath, t.finalPath, ec);
        if (ec) {
            r.isError = true;
            r.errorMessage = "cannot rename to " + t.finalPath.string() + ": " + ec.message();
        } else {
            r.path = t.finalPath;
        }
    }
    // Needed on every failure, as remove() no longer deletes the partial file once it is closed.
    if (r.isError) std::filesystem::remove(t.partPath, ec);
    auto fn = std::move(t.onDone);
    remove(id);
    if (fn) runtime_->guarded([&] { fn(r); }, "download");
}

// Looks only at the local interfaces and sends nothing: true means one besides loopback is up,
// running and has an IPv4 or IPv6 address, not that a given server answers.
bool Http::isNetworkReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface without an address is listed with a null one.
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

// Returns the shared client of the current runtime, making a new one when the runtime has changed.
// Transfers of the old client are dropped without callbacks.
Http& http() {
    static std::unique_ptr<Http> client;
    Runtime& rt = Runtime::current();
    if (!client || !client->boundTo(rt)) {
        // The old client goes first; make_unique alone would build the new one while the old still
        // existed.
        client.reset();
        client = std::make_unique<Http>(rt);
    }
    return *client;
}

}  // namespace platform
