#pragma once
// The devserver's push server: the push socket's "authenticate" (which names the character session
// of the connection) and the events the game state pushes to one character or to everyone.
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "SocketServer.h"

namespace devserver {

class PushServer {
public:
    // Serves on `socket`, which must outlive this object.
    explicit PushServer(SocketServer& socket);

    std::string url() const { return "127.0.0.1"; }
    int port() const { return socket_.port(); }
    SocketServer& socket() { return socket_; }

    // An event to the connections of that character session, or to every connection.
    void pushTo(const std::string& session, const std::string& event, const nlohmann::json& payload);
    void pushAll(const std::string& event, const nlohmann::json& payload);

    // The sessions that authenticated so far, and how many "authenticate" requests arrived.
    std::set<std::string> authenticatedSessions() const;
    int authentications() const;

private:
    SocketServer& socket_;
    mutable std::mutex mutex_;
    std::set<std::string> sessions_;
    int authentications_ = 0;
};

}  // namespace devserver
