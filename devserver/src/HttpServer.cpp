/*
 * Serves the lobby and game endpoints, downloadable files and version look-ups over HTTP on
 * 127.0.0.1. A POST body is parsed and recorded, then dispatched by its "method" through one table
 * shared by both endpoints, and the reply may be delayed before it is sent. Tests steer answers by
 * refusing, dropping, rewriting or delaying methods, and read back what was recorded. Request
 * threads and test calls share that state under mutex_, which is released before a method runs or
 * a delay is slept. The URL helpers give a usable port only after start() has succeeded.
 */
#include "HttpServer.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include <httplib.h>

#include "GameServices.h"
#include "GameWorld.h"
#include "platform/runtime/BoundedJson.h"

namespace devserver {

RpcReply RpcReply::success(const nlohmann::json& result) {
    return {200, nlohmann::json{{"success", true}, {"result", result}}.dump(), 0};
}
RpcReply RpcReply::successWithoutResult() { return {200, nlohmann::json{{"success", true}}.dump(), 0}; }
// A refusal still travels as HTTP 200, so a client must read "success":
// failure({"unknown_method"}) gives {"result":{"errors":["unknown_method"]},"success":false}.
RpcReply RpcReply::failure(const std::vector<std::string>& errors) {
    return {200, nlohmann::json{{"success", false}, {"result", {{"errors", errors}}}}.dump(), 0};
}
RpcReply RpcReply::raw(int status, std::string body) { return {status, std::move(body), 0}; }

namespace {

// Appends, then drops from the front, so the newest MAX_KEPT records remain. It takes no lock; the
// caller holds mutex_.
template <class T>
void keep(std::deque<T>& records, T record) {
    records.push_back(std::move(record));
    while (records.size() > HttpServer::MAX_KEPT) records.pop_front();
}

// A missing or malformed file becomes an empty object, so construction goes on and Loca.get later
// answers "language_not_supported".
nlohmann::json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return nlohmann::json::object();
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_discarded() ? nlohmann::json::object() : j;
}

}  // namespace

// Fills the method table before start() has created any request thread, which is why the entries
// here are written without mutex_.
HttpServer::HttpServer(HttpServerOptions options) : options_(std::move(options)) {
    for (const char* app : {"lobby", "game"})
        translations_[app] = readJsonFile(options_.fixtures / "loca" / (std::string(app) + ".json"));
    // One handler serves both applications; the endpoint recorded in the call picks the
    // translation table.
    methods_["Loca.get"] = [this](const RpcCall& call) { return locaGet(call); };
    methods_["Application.validateVersion"] = [this](const RpcCall&) {
        std::lock_guard lock(mutex_);
        nlohmann::json result = nlohmann::json::object();
        // The field is left out entirely while no service time is set.
        if (service_) result["service"] = *service_;
        return RpcReply::success(result);
    };
    methods_["Error.log"] = [this](const RpcCall& call) {
        std::lock_guard lock(mutex_);
        const auto params = call.request.find("params");
        keep(errorReports_, {call.endpoint, params != call.request.end() ? *params : nlohmann::json::object()});
        return RpcReply::successWithoutResult();
    };
    lobby_ = std::make_unique<LobbyMethods>(*this);
    gameServices_ = std::make_shared<GameServices>();
    gameServices_->install(methods_);
    gameWorld_ = std::make_shared<GameWorld>();
    gameWorld_->install(methods_);
    // Premium bought in a store goes to the buying character's purse.
    gameServices_->setPurse([world = gameWorld_.get()](const std::string& session, double added) {
        // The captured pointer is a bare one and relies on gameWorld_ keeping the world alive for
        // as long as purchases can arrive.
        return world->addPremium(session, added);
    });
}

// Request handlers use this object's members, so the listening thread has to be joined before
// those are destroyed.
HttpServer::~HttpServer() { stop(); }

std::string HttpServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
std::string HttpServer::lookUpBaseUrl() const { return baseUrl() + "/lookup/"; }
std::string HttpServer::lobbyUrl() const { return baseUrl() + "/lobby"; }
std::string HttpServer::gameUrl() const { return baseUrl() + "/game"; }

// Registers the routes, binds the port, and only then starts the listening thread, so a failed
// bind can be reported as false with server_ empty again. Call stop() before starting a second
// time: assigning over a joinable thread ends the program.
bool HttpServer::start() {
    server_ = std::make_unique<httplib::Server>();
    // One request per connection, so that stop() need not wait for idle keep-alive connections.
    // The wait for that one request is as long as the read: a client whose frame stalls between
    // its connect and its send (a loaded machine, a long first draw) would otherwise get no answer.
    server_->set_keep_alive_max_count(1);
    server_->set_keep_alive_timeout(10);
    // Generous: on a loaded test machine a request can take seconds to arrive whole, and a read that
    // times out closes the connection without an answer.
    server_->set_read_timeout(10);
    server_->set_write_timeout(10);
    server_->set_payload_max_length(MAX_BODY_BYTES);
    // The body is read here, not by the library: its own read refuses a form-encoded body (the
    // content type every client request carries) above 8 KiB, and larger requests, such as an error
    // report with a long stack, are legal.
    auto rpc = [this](const std::string& endpoint) {
        // The endpoint name is captured by copy because the returned handler is kept by the server
        // long after this call has ended.
        return [this, endpoint](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
            RpcCall call;
            call.endpoint = endpoint;
            call.httpMethod = req.method;
            call.contentType = req.get_header_value("Content-Type");
            std::string text;
            // A multipart body is not read at all; it leaves `complete` false and is answered like
            // any other unusable body.
            bool complete = !req.is_multipart_form_data() && read([&](const char* data, std::size_t length) {
                // Returning false aborts the read, so the text never grows beyond MAX_BODY_BYTES
                // whatever length the client announced.
                if (text.size() + length > MAX_BODY_BYTES) return false;
                text.append(data, length);
                return true;
            });
            // A body too large, too deep or no JSON is kept as "discarded" and answered as invalid.
            auto body = complete ? platform::json::parseBounded(text, {.maxBytes = MAX_BODY_BYTES}) : std::nullopt;
            call.request = body ? std::move(*body) : nlohmann::json(nlohmann::json::value_t::discarded);
            {
                std::lock_guard lock(mutex_);
                // Recorded before dispatch, so refused, dropped and unreadable requests also show
                // up in calls().
                keep(calls_, call);
            }
            // Runs without mutex_: methods such as Error.log lock it themselves, and a slow method
            // must not hold up other requests.
            RpcReply reply = dispatch(call);
            {
                std::lock_guard lock(mutex_);
                const std::string method = call.request.is_object() && call.request.contains("method") && call.request["method"].is_string()
                                               ? call.request["method"].get<std::string>()
                                               : std::string();
                // The longer delay wins and the two are not added: a reply asking for 200 ms with
                // 500 ms set for its method waits 500 ms.
                if (const auto it = answerDelays_.find(method); it != answerDelays_.end())
                    reply.delayMs = std::max(reply.delayMs, it->second);
            }
            // The method has already taken effect here; only its answer is late.
            if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        };
    };
    server_->Post("/lobby", rpc("lobby"));
    server_->Post("/game", rpc("game"));
    server_->Get(R"(/files/([A-Za-z0-9._-]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const auto reply = files_.get(req.matches[1]);
        res.status = reply.status;
        res.set_content(reply.body, "application/octet-stream");
    });
    server_->Get(R"(/lookup/([A-Za-z0-9._-]+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        bool served;
        int delayMs;
        {
            std::lock_guard lock(mutex_);
            delayMs = lookUpDelayMs_;
            ++lookUpCount_;
            // Keeps the first 1000 names, unlike the records kept by keep(), while the counter
            // goes on rising.
            if (lookUpNames_.size() < 1000) lookUpNames_.push_back(name);
            // "<environment>_<version>": any environment name, a served version.
            const auto underscore = name.find('_');
            // Splits at the first underscore: "test_1.2" looks for version "1.2", "a_b_1" looks
            // for "b_1", and "_1.2" is refused because its environment is empty.
            served = underscore != std::string::npos && underscore > 0 &&
                     options_.versions.count(name.substr(underscore + 1)) != 0;
        }
        // The delay applies to refused look-ups too, and is slept after the lock is released.
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        if (!served) {
            res.status = 404;
            res.set_content(nlohmann::json{{"success", false}, {"result", {{"errors", {"unknown_version"}}}}}.dump(),
                            "application/json");
            return;
        }
        nlohmann::json result = {{"url", lobbyUrl()}};
        if (!options_.defaultWorld.is_null()) result["default"] = options_.defaultWorld;
        res.set_content(nlohmann::json{{"success", true}, {"result", result}}.dump(), "application/json");
    });
    // Port 0 lets the system choose a free port; a fixed port that cannot be bound becomes -1 and
    // fails the check below.
    const int port = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                                        : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    if (port <= 0) {
        server_.reset();
        return false;
    }
    // Set before the thread starts, because look-up answers build the lobby's address from it.
    port_ = static_cast<std::uint16_t>(port);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the listening loop runs would leave the thread waiting for ever.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Does nothing when the server is not running, so repeated calls are harmless. The order matters:
// stopping ends the listening loop, the join waits for it, and only then may the server object the
// loop uses be destroyed.
void HttpServer::stop() {
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

// Replaces an existing method of that name; a call already dispatched finishes with the copy it
// took.
void HttpServer::addMethod(const std::string& name, RpcMethod method) {
    std::lock_guard lock(mutex_);
    methods_[name] = std::move(method);
}

void HttpServer::setTranslations(const std::string& application, const nlohmann::json& fixture) {
    std::lock_guard lock(mutex_);
    translations_[application] = fixture;
}

// Passing no value removes "service" from later version answers.
void HttpServer::setService(std::optional<double> seconds) {
    std::lock_guard lock(mutex_);
    service_ = seconds;
}

void HttpServer::refuseMethod(const std::string& name, std::vector<std::string> errors) {
    std::lock_guard lock(mutex_);
    refused_[name] = std::move(errors);
}

void HttpServer::dropMethod(const std::string& name) {
    std::lock_guard lock(mutex_);
    dropped_.insert(name);
}

// The callback gets the whole answer, envelope included, and runs on the request's thread without
// mutex_.
void HttpServer::rewriteMethod(const std::string& name, std::function<void(nlohmann::json& answer)> rewrite) {
    std::lock_guard lock(mutex_);
    rewrites_[name] = std::move(rewrite);
}

// Lifts refusals, drops and rewrites only; answer delays, the look-up delay, the service time and
// added methods stay.
void HttpServer::clearMethodControls() {
    std::lock_guard lock(mutex_);
    refused_.clear();
    dropped_.clear();
    rewrites_.clear();
}

// The address carries no scheme, so the client has to supply one.
std::string HttpServer::fileAddress(const std::string& name) const {
    return "//127.0.0.1:" + std::to_string(port_) + "/files/" + name;
}

// Precedence is drop, then refusal, then the method itself. The first two are checked before the
// table, so they also work for names that were never registered.
RpcReply HttpServer::dispatch(const RpcCall& call) {
    if (!call.request.is_object() || !call.request.contains("method") || !call.request["method"].is_string())
        return RpcReply::failure({"invalid_request"});
    RpcMethod method;
    std::function<void(nlohmann::json&)> rewrite;
    {
        std::lock_guard lock(mutex_);
        const std::string name = call.request["method"].get<std::string>();
        if (dropped_.count(name)) return RpcReply::raw(502, "dropped");
        if (auto r = refused_.find(name); r != refused_.end()) return RpcReply::failure(r->second);
        auto it = methods_.find(name);
        // Copied out under the lock, so the entry may be replaced while this call still runs.
        if (it != methods_.end()) method = it->second;
        if (auto w = rewrites_.find(name); w != rewrites_.end()) rewrite = w->second;
    }
    if (!method) return RpcReply::failure({"unknown_method"});
    RpcReply reply = method(call);
    if (rewrite && reply.status == 200) {
        auto answer = nlohmann::json::parse(reply.body, nullptr, false);
        // Refusals share status 200 with successes, so the flag is checked as well; a refusal goes
        // out unchanged.
        if (answer.is_object() && answer.contains("success") && answer["success"] == true) {
            rewrite(answer);
            reply.body = answer.dump();
        }
    }
    return reply;
}

// Loca.get {language, checksum}: nothing when the checksum is current, the differences when the
// fixture has them for that checksum, the complete table otherwise; a language without a table is
// refused.
RpcReply HttpServer::locaGet(const RpcCall& call) {
    const nlohmann::json params = call.request.value("params", nlohmann::json::object());
    const std::string language = params.value("language", "");
    const std::string checksum = params.value("checksum", "");
    nlohmann::json entry;
    {
        std::lock_guard lock(mutex_);
        // An endpoint without translations gets a null entry here, which contains no "languages"
        // and so leads to the refusal below.
        const auto& fixture = translations_[call.endpoint];
        if (!fixture.contains("languages") || !fixture["languages"].contains(language))
            return RpcReply::failure({"language_not_supported"});
        // A copy, so setTranslations may replace the table while the answer is built.
        entry = fixture["languages"][language];
    }
    const std::string current = entry.value("checksum", "");
    if (!checksum.empty() && checksum == current) return RpcReply::success({{"checksum", current}});
    // Differences are keyed by the checksum the client holds: with "c3" current, a client sending
    // "a1" gets the "a1" differences plus "c3" if they exist, otherwise the complete table. An
    // empty checksum means a client with no table.
    if (entry.contains("diffs") && entry["diffs"].contains(checksum) && !checksum.empty())
        return RpcReply::success({{"diff", entry["diffs"][checksum]}, {"checksum", current}});
    return RpcReply::success({{"complete", entry.value("table", nlohmann::json::object())}, {"checksum", current}});
}

std::vector<RpcCall> HttpServer::calls() const {
    std::lock_guard lock(mutex_);
    return {calls_.begin(), calls_.end()};
}

// Oldest first, and limited to the calls still kept; requests that were not JSON objects are
// skipped.
std::vector<RpcCall> HttpServer::callsOf(const std::string& method) const {
    std::lock_guard lock(mutex_);
    std::vector<RpcCall> out;
    for (const auto& c : calls_)
        if (c.request.is_object() && c.request.value("method", "") == method) out.push_back(c);
    return out;
}

std::vector<std::pair<std::string, nlohmann::json>> HttpServer::errorReports() const {
    std::lock_guard lock(mutex_);
    return {errorReports_.begin(), errorReports_.end()};
}

void HttpServer::setLookUpDelay(int ms) {
    std::lock_guard lock(mutex_);
    lookUpDelayMs_ = ms;
}

// Setting 0 leaves just the delay the method's own reply asks for.
void HttpServer::setAnswerDelay(const std::string& method, int ms) {
    std::lock_guard lock(mutex_);
    answerDelays_[method] = ms;
}

std::vector<std::string> HttpServer::lookUpNames() const {
    std::lock_guard lock(mutex_);
    return lookUpNames_;
}

// Counts each look-up that reached the handler, refused ones included, even past the names that
// are kept.
int HttpServer::lookUpCount() const {
    std::lock_guard lock(mutex_);
    return lookUpCount_;
}

}  // namespace devserver
