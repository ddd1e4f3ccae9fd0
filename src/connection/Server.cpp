/*
 * Turns calls into JSON request envelopes and sends them one at a time: the current request is
 * repeated on a timer until its acknowledgement arrives, which lets the next waiting one go out.
 * Lines read by the socket come back through handleLine(), which either settles the outstanding
 * request or delivers a server event to its observer and acknowledges it. Socket signals take the
 * same observer route and also pause or resume the resending. The tail holds the two shared
 * connections, made on first use.
 */
#include "connection/Server.h"

#include "core/Application.h"
#include "core/helper.h"
#include "core/helper/errorReport.h"
#include "core/helper/stringHelper.h"
#include "gameconfig.h"
#include "platform/net/Crypto.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/Runtime.h"

namespace connection {

namespace debug = core::helper::debugHelper;

namespace {

SocketOptions socketOptions(const ServerOptions& o) {
    SocketOptions s;
    s.receiveInterval = o.receiveInterval;
    s.sslEnabled = o.sslEnabled;
    s.caFile = o.caFile;
    s.connectTimeoutMs = o.connectTimeoutMs;
    return s;
}

// "on" followed by the event name with its first letter upper-cased.
std::string operationName(const std::string& eventName) {
    return "on" + core::helper::stringHelper::firstCharacterToUpper(eventName);
}

}  // namespace

// serverId_ is declared before the tags in the class and is therefore set before they are built
// from it; keep that order.
Server::Server(ServerOptions options)
    : options_(options),
      serverId_(core::helper::generateId()),
      resendTag_("server." + serverId_ + ".resend"),
      receivedTag_("server." + serverId_ + ".received"),
      socket_(
          socketOptions(options), [this](const std::string& line) { handleLine(line); },
          [this](SocketSignal s) { onSignal(s); }) {}

Server::~Server() {
    if (!platform::Runtime::exists()) return;
    core::timer().cancel(resendTag_);
    core::timer().cancel(receivedTag_);
    auto& events = platform::Runtime::current().events();
    if (!boundMark_.empty() && events.hasListeners(boundMark_)) {
        events.removeEventListener(destroyListener_);
        events.removeAllListeners(boundMark_);
    }
}

// An application's destroy (the restart) disconnects the socket and forgets every request:
// the restart cancels all timers, so nothing would ever resend them.
void Server::bindRuntime() {
    auto& events = platform::Runtime::current().events();
    // The mark listener does nothing itself; its presence shows that the destroy listener is still
    // registered. If the event table has lost it, both are added again, so repeated connects do
    // not stack listeners.
    if (!boundMark_.empty() && events.hasListeners(boundMark_)) return;
    boundMark_ = "connection.Server.bound." + serverId_;
    events.addEventListener(boundMark_, [](const platform::Event&) { return false; });
    destroyListener_ = events.addEventListener(core::Application::DESTROY_EVENT, [this](const platform::Event&) {
        socket_.disconnect();
        resetState();
        return false;
    });
}

std::optional<std::string> Server::outstandingId() const {
    if (!outstanding_) return std::nullopt;
    return outstanding_->id;
}

std::string Server::makeMessageId(const std::string& method, const std::optional<nlohmann::json>& params) {
    // The connection's id and its own counter keep ids of equal requests in one second apart.
    std::string text = method;
    text += params ? params->dump() : std::string("nil");
    text += serverId_;
    text += std::to_string(messageCounter_++);
    text += std::to_string(platform::Runtime::current().epochSeconds());
    return platform::md5Hex(text);
}

void Server::connect(std::string session, std::string url, int port, Callback onConnect, Callback onFail) {
    bindRuntime();
    // Must precede the connect, or the resend timer would carry a request with the old session
    // over to the new connection.
    resetState();
    socket_.connect(std::move(session), std::move(url), port, std::move(onConnect), std::move(onFail));
}

void Server::disconnect() { socket_.disconnect(); }

void Server::reconnect(Callback onSuccess, Callback onFail) {
    // A first connect that failed has still stored its address and may be tried again; without an
    // address neither callback runs.
    if (!socket_.everConnected() && socket_.url().empty()) return;
    bindRuntime();
    // A new connection ends whatever automatic reconnection paused the resending.
    resendPaused_ = false;
    socket_.reconnect(std::move(onSuccess), std::move(onFail));
}

std::string Server::call(const std::string& method, std::optional<nlohmann::json> params) {
    const std::string id = makeMessageId(method, params);
    nlohmann::json envelope = {
        {"id", id},
        {"type", "request"},
        {"data", {{"method", method}, {"session", socket_.session()}, {"params", params ? *params : nlohmann::json::object()}}}};
    if (!outstanding_)
        send(id, std::move(envelope));
    else
        waiting_.pushBack({id, std::move(envelope)});
    return id;
}

void Server::send(std::string id, nlohmann::json envelope) {
    debug::printTable(envelope);
    // Stored before the write, so a request the socket could not take is still repeated: sent at 0
    // ms, it goes out again at 2000, 4000 and so on.
    outstanding_ = Outstanding{id, envelope};
    core::timer().cancel(resendTag_);
    core::timer().performWithDelay(
        RESEND_INTERVAL,
        [this](const platform::TimerEvent&) {
            if (resendPaused_ || !outstanding_) return;
            dispatch("timeout", {{"server", serverId_}});
            // The "timeout" observer may have ended the request, for example by calling connect(),
            // so outstanding_ is tested again before it is read.
            if (outstanding_) socket_.call(outstanding_->envelope);
        },
        0, resendTag_);
    socket_.call(envelope);
}

void Server::dropOutstanding() {
    core::timer().cancel(resendTag_);
    outstanding_.reset();
}

// Observers, the acknowledge listener and messageCounter_ are kept: if the counter restarted, an
// equal request in the same second could get an id already used.
void Server::resetState() {
    resendPaused_ = false;
    dropOutstanding();
    waiting_.clear();
    core::timer().cancel(receivedTag_);
    received_.clear();
}

void Server::authenticate() {
    // With nothing outstanding, call() sends at once instead of queueing, so the authentication
    // goes ahead of the waiting requests; the queue moves on once it is acknowledged.
    dropOutstanding();
    call("authenticate");
}

void Server::onAcknowledge(const std::string& id) {
    if (!outstanding_ || outstanding_->id != id) {
        debug::print("Network warning! MessageId not valid: " + id);
        return;
    }
    dropOutstanding();
    if (acknowledgeListener_) {
        // Called through a copy, since the listener may replace itself with
        // setAcknowledgeListener() while it runs.
        auto listener = acknowledgeListener_;
        listener(id);
    }
    if (auto next = waiting_.popFront()) send(std::move(next->first), std::move(next->second));
}

void Server::handleLine(const std::string& line) {
    std::string refused;
    const auto decoded = platform::json::parseBounded(line, {.maxBytes = Socket::MAX_LINE_BYTES}, &refused);
    if (!decoded) {
        debug::print("socket line refused (" + refused + "): " + line.substr(0, 200));
        return;
    }
    const nlohmann::json& envelope = *decoded;
    debug::printTable(envelope);
    if (!envelope.is_object()) return;
    const auto idIt = envelope.find("id");
    const auto typeIt = envelope.find("type");
    if (idIt == envelope.end() || !idIt->is_string() || typeIt == envelope.end() || !typeIt->is_string()) return;
    const std::string id = idIt->get<std::string>();
    const std::string type = typeIt->get<std::string>();
    if (type == "acknowledge") return onAcknowledge(id);
    if (type != "request") return;
    // A repeated id skips the delivery but is still acknowledged below, as the earlier
    // acknowledgement may have been lost. With an id first seen at 0 ms, a repeat at 5000 is
    // suppressed; at 20000 the id is forgotten.
    if (!received_.count(id)) {
        const auto dataIt = envelope.find("data");
        if (dataIt != envelope.end() && dataIt->is_object()) {
            const auto eventIt = dataIt->find("event");
            if (eventIt != dataIt->end() && eventIt->is_string()) {
                static const nlohmann::json none;
                const auto payload = dataIt->find("data");
                const std::string eventName = eventIt->get<std::string>();
                platform::Runtime::current().guarded(
                    [&] { dispatch(eventName, payload != dataIt->end() ? *payload : none); }, "socket event");
            }
        }
        received_[id] = core::timer().performWithDelay(
            RECEIVED_WINDOW, [this, id](const platform::TimerEvent&) { received_.erase(id); }, receivedTag_);
    }
    // Confirms receipt, not success: it is sent as well for events without an observer and for
    // requests whose data names no event.
    socket_.call({{"id", id}, {"type", "acknowledge"}});
}

void Server::onSignal(SocketSignal signal) {
    switch (signal) {
    case SocketSignal::Reconnecting:
        // Stays set if the reconnection finally fails; connect() and reconnect() clear it. After a
        // success the outstanding request goes out at the next timer tick, up to 2000 ms later.
        resendPaused_ = true;
        dispatch("reconnecting", {{"server", serverId_}});
        break;
    case SocketSignal::Reconnected:
        resendPaused_ = false;
        dispatch("reconnected", {{"server", serverId_}});
        break;
    case SocketSignal::Disconnect:
        dispatch("disconnect", nlohmann::json::object());
        break;
    }
}

void Server::dispatch(const std::string& eventName, const nlohmann::json& payload) {
    const auto it = observers_.find(eventName);
    if (it == observers_.end()) return;
    // The map holds weak pointers, so a registration does not keep its observer alive; the lock
    // does so for the length of the call.
    const auto observer = it->second.lock();
    if (!observer) return;
    const std::string operation = operationName(eventName);
    if (!observer->onSocketEvent(operation, payload))
        core::helper::errorReport::logError("Unknown remote method call", operation);
}

void Server::on(const std::string& eventName, const std::shared_ptr<SocketObserver>& observer) {
    observers_[eventName] = observer;
}

void Server::remove(const std::string& eventName, const std::shared_ptr<SocketObserver>& observer) {
    const auto it = observers_.find(eventName);
    // Compares the observer first, so a late remove() by a replaced observer leaves its successor
    // registered.
    if (it != observers_.end() && it->second.lock() == observer) observers_.erase(it);
}

namespace {

struct Servers {
    Server combat{{100, gameconfig().sslEnabled, {}, 5000}};
    Server push{{400, gameconfig().sslEnabled, {}, 5000}};
};

// Owned here, ended by endServers(); a run that never ends them (a test program) leaves them to
// the operating system, never to the destruction of statics they reach.
Servers*& liveServers() {
    static Servers* s = nullptr;
    return s;
}

Servers& servers() {
    Servers*& s = liveServers();
    if (!s) s = new Servers();
    return *s;
}

}  // namespace

Server& combat() { return servers().combat; }

Server& push() { return servers().push; }

void endServers() {
    Servers*& s = liveServers();
    // Deleting null does nothing, so this may run before any use or twice. References obtained
    // from combat() or push() dangle afterwards and must be fetched again.
    delete s;
    s = nullptr;
}

}  // namespace connection
