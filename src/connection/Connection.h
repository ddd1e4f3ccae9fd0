#pragma once
// A long-lived JSON-RPC connection with a session: the lobby's (account session) and the game's
// (character session) are two objects of this class.
#include <string>

#include "connection/JsonRpc.h"

namespace connection {

class Connection {
public:
    // `call` of its server with the current session.
    void call(const std::string& method, CallOptions options = {}) { server.call(method, session, std::move(options)); }
    void setSession(std::string s) { session = std::move(s); }
    void setUrl(std::string url) { server.setUrl(std::move(url)); }

    JsonRpc server;
    // Empty until a session is set; the socket connections read it from here.
    std::string session;
};

// The lobby's connection (connection.lobby) and the game's (connection.game), one each for the run.
Connection& lobby();
Connection& game();

}  // namespace connection
