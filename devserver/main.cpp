// The devserver program: the local stand-in for the game servers on loopback. Prints one JSON line
// with its ports and URLs when it is ready, and runs until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "GameWorld.h"
#include "CombatServer.h"
#include "HttpServer.h"
#include "PushServer.h"
#include "PvpServer.h"
#include "SocketServer.h"
#include "TestCertificates.h"

namespace {

// A signal handler may portably write only an object of this type, so the handler does nothing but
// set the flag. The wait loop in main looks at it every 100 ms, which bounds the delay before
// shutdown begins.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

const char* USAGE =
    "usage: devserver [--http-port N] [--socket-port N] [--push-port N] [--tls-port N --tls-dir DIR]\n"
    "                 [--serve VERSION]... [--default-world WORLD] [--fixtures DIR]\n"
    "                 [--refuse-unknown-devices] [--combat-over-tls] [--new-player]\n"
    "Ports 0 (the default) take any free port. --tls-dir receives a throw-away CA (ca.pem) that\n"
    "the client must trust (--ca-file). The TLS port serves combats too; with --combat-over-tls\n"
    "the combat starts answer its address instead of the plain socket's. With --new-player every\n"
    "character starts as a player who has played nothing (the tutorial from its start).\n";

// Accepts the text only as a whole decimal number from 0 to 65535. strtol stops at the first
// character it can't use, so "80x" leaves end on the x and is refused. Empty text needs its own
// test because end then already stands on the terminator. A number too large for long comes back
// as the largest long and fails the range test. On refusal, out keeps its old value.
bool parsePort(const std::string& text, std::uint16_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 65535) return false;
    out = static_cast<std::uint16_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::HttpServerOptions http;
    devserver::SocketServerOptions socket;
    devserver::SocketServerOptions pushSocket;
    std::optional<std::uint16_t> tlsPort;
    std::optional<std::filesystem::path> tlsDir;
    bool servedGiven = false;
    bool refuseUnknownDevices = false;
    bool combatOverTls = false;
    bool newPlayer = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it. The branches call it after the name
        // comparison in an && chain, so an option that doesn't match uses nothing up. When the
        // value is missing or a port doesn't parse, no later name matches either and the last else
        // reports the option by its name, since arg is a copy.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        std::uint16_t port = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return 0;
        } else if (arg == "--http-port" && (v = value()) && parsePort(*v, port)) {
            http.port = port;
        } else if (arg == "--socket-port" && (v = value()) && parsePort(*v, port)) {
            socket.port = port;
        } else if (arg == "--push-port" && (v = value()) && parsePort(*v, port)) {
            pushSocket.port = port;
        } else if (arg == "--tls-port" && (v = value()) && parsePort(*v, port)) {
            tlsPort = port;
        } else if (arg == "--tls-dir" && (v = value())) {
            tlsDir = *v;
        } else if (arg == "--serve" && (v = value())) {
            // The first --serve drops the versions the options came with, and later ones add to
            // the list. With --serve A --serve B exactly A and B remain.
            if (!servedGiven) http.versions.clear();
            servedGiven = true;
            http.versions.insert(*v);
        } else if (arg == "--default-world" && (v = value())) {
            // Digits name a world number; "false" none; anything else a world's text.
            const bool digits = !v->empty() && v->size() < 16 && v->find_first_not_of("0123456789") == std::string::npos;
            // The digit test lets through at most 15 digits, so stoll can't overflow; a longer run
            // of digits is kept as text. For example 12 becomes the number 12, while w12 stays a
            // string.
            http.defaultWorld = digits ? nlohmann::json(std::stoll(*v)) : *v == "false" ? nlohmann::json(false) : nlohmann::json(*v);
        } else if (arg == "--fixtures" && (v = value())) {
            http.fixtures = *v;
        } else if (arg == "--refuse-unknown-devices") {
            refuseUnknownDevices = true;
        } else if (arg == "--combat-over-tls") {
            combatOverTls = true;
        } else if (arg == "--new-player") {
            newPlayer = true;
        } else {
            std::cerr << "devserver: bad argument: " << arg << "\n" << USAGE;
            return 2;
        }
    }
    // These checks wait until the loop is over because the options may come in any order. A
    // --tls-dir without --tls-port is accepted and has no effect.
    if (tlsPort && !tlsDir) {
        std::cerr << "devserver: --tls-port needs --tls-dir\n";
        return 2;
    }
    if (combatOverTls && !tlsPort) {
        std::cerr << "devserver: --combat-over-tls needs --tls-port\n";
        return 2;
    }

    // The device rule and the new-player seed are applied between construction and start(), so
    // they are in place before requests are served.
    devserver::HttpServer httpServer(http);
    if (refuseUnknownDevices) httpServer.lobby().setOptions({.registerUnknownDevices = false});
    if (newPlayer) httpServer.gameWorld().setSeed(devserver::GameWorld::newPlayerSnapshot());
    if (!httpServer.start()) {
        std::cerr << "devserver: cannot listen for HTTP on port " << http.port << "\n";
        return 1;
    }
    devserver::SocketServer socketServer(socket);
    if (!socketServer.start()) {
        std::cerr << "devserver: cannot listen for sockets on port " << socket.port << "\n";
        return 1;
    }
    // The port is read after start() because a requested port of 0 is replaced by a free one only
    // when the server begins to listen.
    httpServer.gameWorld().setCombatSocket("127.0.0.1", socketServer.port());
    devserver::SocketServer pushSocketServer(pushSocket);
    if (!pushSocketServer.start()) {
        std::cerr << "devserver: cannot listen for the push socket on port " << pushSocket.port << "\n";
        return 1;
    }
    devserver::PushServer pushServer(pushSocketServer);
    httpServer.gameWorld().setPushServer(&pushServer);
    // The servers from here on hold references or pointers to the earlier ones. Locals are
    // destroyed in reverse order, so keep each declaration below the objects it is given.
    devserver::CombatServer combatServer(socketServer, &pushSocketServer);
    combatServer.useDecksOf(httpServer.gameWorld());
    combatServer.install(httpServer);
    devserver::PvpServer pvpServer(httpServer, httpServer.gameWorld(), combatServer, &pushServer);
    // Both are declared outside the TLS branch so that they live until main returns. The socket
    // server stands first, so the combat server that uses it is destroyed before it.
    std::optional<devserver::SocketServer> tlsServer;
    std::optional<devserver::CombatServer> tlsCombat;
    // Holds the ports the servers report after starting, not the ones asked for. The keys tls and
    // caFile are added only when a TLS port was given.
    nlohmann::json ready = {{"http", httpServer.port()},
                            {"socket", socketServer.port()},
                            {"push", pushSocketServer.port()},
                            {"lookUpUrl", httpServer.lookUpBaseUrl()},
                            {"lobbyUrl", httpServer.lobbyUrl()},
                            {"gameUrl", httpServer.gameUrl()}};
    if (tlsPort) {
        try {
            const auto certs = devserver::makeTestCertificates(*tlsDir);
            // Starts from the plain socket's options, so the two differ only in port, certificate
            // and key.
            devserver::SocketServerOptions tls = socket;
            tls.port = *tlsPort;
            tls.certFile = certs.certFile;
            tls.keyFile = certs.keyFile;
            tlsServer.emplace(tls);
            if (!tlsServer->start()) {
                std::cerr << "devserver: cannot listen for TLS on port " << *tlsPort << "\n";
                return 1;
            }
            ready["tls"] = tlsServer->port();
            tlsCombat.emplace(*tlsServer, &pushSocketServer);
            tlsCombat->useDecksOf(httpServer.gameWorld());
            // Without this switch the TLS server still runs, but combat starts keep pointing to
            // the plain socket set earlier.
            if (combatOverTls) {
                tlsCombat->install(httpServer);
                httpServer.gameWorld().setCombatSocket("127.0.0.1", tlsServer->port());
            }
            ready["caFile"] = certs.caFile.string();
        } catch (const std::exception& e) {
            std::cerr << "devserver: " << e.what() << "\n";
            return 1;
        }
    }

    // The handlers are in place before the ready line is printed, so a program that waits for that
    // line can interrupt at once and still get the orderly shutdown below.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // endl also flushes, which matters when the output is a pipe: the reader would otherwise wait
    // for a line still sitting in the buffer.
    std::cout << ready.dump() << std::endl;
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The HTTP server keeps running until the last stop() below, so its world must let go of the
    // pointer before the push socket closes.
    httpServer.gameWorld().setPushServer(nullptr);  // the push server goes first
    if (tlsServer) tlsServer->stop();
    pushSocketServer.stop();
    socketServer.stop();
    httpServer.stop();
    return 0;
}
