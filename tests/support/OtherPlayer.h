#pragma once
// Another player of the devserver: JSON-RPC calls with its own session, and a raw connection to
// the combat socket.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "HttpServer.h"
#include "connection/NetSupport.h"
#include "support/Pump.h"

namespace testsupport {

struct OtherPlayer {
    std::string session;
    std::string received;
    std::unique_ptr<nettest::RawClient> socket;
    int nextId = 0;

    nlohmann::json call(const devserver::HttpServer& http, const std::string& method, const nlohmann::json& params) {
        httplib::Client client("127.0.0.1", http.port());
        const nlohmann::json body = {{"jsonrpc", "2.0"}, {"id", ++nextId}, {"method", method}, {"session", session}, {"params", params}};
        auto answer = client.Post("/game", body.dump(), "application/json");
        return answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
    }
    void connect(int port) { socket = std::make_unique<nettest::RawClient>(port); }
    void send(const std::string& method, const nlohmann::json& params = nlohmann::json::object()) {
        socket->send(nlohmann::json{{"id", session + std::to_string(++nextId)},
                                    {"type", "request"},
                                    {"data", {{"method", method}, {"session", session}, {"params", params}}}}
                         .dump());
    }
    // Reads until `text` arrived (true), running the client's loop meanwhile; 5 s of real time
    // (scaled) are the way out.
    bool awaits(const std::string& text, const std::function<void()>& step) {
        const auto end = wayOut(5000);
        while (std::chrono::steady_clock::now() < end) {
            if (socket->receive(text, received, 20)) return true;
            step();
        }
        return false;
    }
};

}  // namespace testsupport
