/*
 * Registers the socket's "authenticate" method and passes events on to the socket server. The
 * mutex covers only the authentication record, so pushing never waits for it.
 */
#include "PushServer.h"

namespace devserver {

PushServer::PushServer(SocketServer& socket) : socket_(socket) {
    socket_.addMethod("authenticate", [this](const nlohmann::json&, const std::string& session) {
        std::lock_guard lock(mutex_);
        // Every request counts, but only distinct, non-empty sessions are kept: two requests from
        // one session give 2 authentications and one session.
        ++authentications_;
        if (!session.empty()) sessions_.insert(session);
        return SocketEvents{};
    });
}

void PushServer::pushTo(const std::string& session, const std::string& event, const nlohmann::json& payload) {
    socket_.sendEventTo(session, event, payload);
}

void PushServer::pushAll(const std::string& event, const nlohmann::json& payload) { socket_.sendEvent(event, payload); }

std::set<std::string> PushServer::authenticatedSessions() const {
    std::lock_guard lock(mutex_);
    return sessions_;
}

int PushServer::authentications() const {
    std::lock_guard lock(mutex_);
    return authentications_;
}

}  // namespace devserver
