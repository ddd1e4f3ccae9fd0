#pragma once
// HTTP requests and file downloads over libcurl's multi interface, polled once per frame by the
// runtime that was current when the client was first used. No thread of its own: every callback
// runs on the loop, inside the runtime's guard. TLS peer and host verification stay on.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Runtime;

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // http or https only
    HttpHeaders headers;
    std::string body;
    double timeoutMs = 30000;    // the whole transfer; 0: no limit
    std::string caFile;          // trusted CA bundle; empty: the system store
    std::size_t maxBodyBytes = 0;  // a longer answer body is a transport failure; 0: no limit
    // Slower than this many bytes a second for lowSpeedTimeMs is a transport failure (0: never).
    long lowSpeedBytesPerSecond = 100;
    double lowSpeedTimeMs = 10000;
    // Redirects are not followed: the answer to the first URL is the answer.
};

struct HttpResponse {
    bool isError = false;        // no answer: refused, unreachable, timed out, cancelled by curl
    std::string errorMessage;
    long status = 0;             // HTTP status when an answer arrived
    std::string body;
};

struct DownloadRequest {
    std::string url;
    std::filesystem::path directory;  // created when missing
    std::string fileName;             // a plain file name, no directories
    HttpHeaders headers;
    double timeoutMs = 0;
    std::string caFile;
    long lowSpeedBytesPerSecond = 100;  // as for HttpRequest
    double lowSpeedTimeMs = 30000;
    // Redirects are followed (at most 5); from an https URL only to https URLs.
};

struct DownloadProgress {
    std::uint64_t bytesTransferred = 0;
    std::uint64_t bytesEstimated = 0;  // 0 when the server sent no length
};

struct DownloadResult {
    bool isError = false;
    std::string errorMessage;
    long status = 0;
    std::filesystem::path path;  // the finished file (only without error)
};

class Http {
public:
    using RequestId = std::uint64_t;
    using ResponseFn = std::function<void(const HttpResponse&)>;
    using ProgressFn = std::function<void(const DownloadProgress&)>;
    using DoneFn = std::function<void(const DownloadResult&)>;

    explicit Http(Runtime& runtime);
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Starts the transfer and returns at once; `done` runs from a later poll.
    RequestId request(HttpRequest request, ResponseFn done);
    // Downloads into directory/fileName through a ".part" file renamed at the end; a failed or
    // cancelled download leaves no file. An HTTP status of 400 or more is an error.
    RequestId download(DownloadRequest request, ProgressFn progress, DoneFn done);
    // Stops a transfer; its callbacks are not called any more. False when it is not running.
    bool cancel(RequestId id);
    // Drives the transfers and delivers the finished ones (the frame hook calls it).
    void poll();
    std::size_t activeCount() const;

    // True when a network interface other than loopback is up and has an address.
    static bool isNetworkReachable();
    // True while `runtime` is the live runtime this client polls from.
    bool boundTo(const Runtime& runtime) const;

private:
    struct Transfer;
    bool attach();
    // The transfers (those waiting for libcurl only, or all), in the order they were asked for.
    std::vector<RequestId> ids(bool waitingOnly) const;
    RequestId add(std::unique_ptr<Transfer> t);
    void begin(Transfer& t);
    void finish(Transfer& t, int curlCode, std::string error = {});
    void remove(RequestId id);

    Runtime* runtime_;
    std::uint64_t hook_ = 0;
    std::string mark_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    void* multi_ = nullptr;
    RequestId nextId_ = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
};

// The HTTP client of the current runtime, made on first use; a new runtime gets a new client.
Http& http();

}  // namespace platform
