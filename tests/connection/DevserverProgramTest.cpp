// The devserver program: started as a process on free ports, it prints its addresses as one JSON
// line and answers the look-up and "Loca.get" over loopback.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "NetSupport.h"
#include "connection/Connection.h"
#include "connection/LookUpServer.h"
#include "connection/Server.h"
#include "connection/SocketObserver.h"

using nlohmann::json;

namespace {

struct Process {
    pid_t pid = -1;
    std::FILE* out = nullptr;
    ~Process() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        if (out) std::fclose(out);
    }
};

// Starts the program with these arguments and reads its ready line (null when none came).
json startProgram(Process& p, std::vector<std::string> args) {
    const std::string program = std::string(ORV_BINARY_DIR) + "/devserver/devserver";
    EXPECT_EQ(::access(program.c_str(), X_OK), 0) << "build the devserver target first: " << program;
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return nullptr;
    p.pid = ::fork();
    if (p.pid < 0) return nullptr;
    if (p.pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    p.out = ::fdopen(pipeFds[0], "r");
    char line[4096] = {};
    if (!std::fgets(line, sizeof line, p.out)) return nullptr;
    return json::parse(line, nullptr, false);
}

TEST(DevserverProgram, PrintsItsPortsAndServesTheLookUp) {
    Process p;
    const json ready = startProgram(p, {"--serve", "2.0.0", "--default-world", "697"});
    ASSERT_TRUE(ready.is_object());
    EXPECT_GT(ready["http"].get<int>(), 0);
    EXPECT_GT(ready["socket"].get<int>(), 0);

    platform::Runtime rt{{.manualClock = true}};
    GameConfig config;
    config.environment = "external";
    config.version = "2.0.0";
    config.lookUpServerUrl = ready["lookUpUrl"];
    connection::LookUpServer lookUp(config);
    std::string url;
    lookUp.requestServerUrl([&](const std::string& u) { url = u; }, {}, {});
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return !url.empty(); }));
    EXPECT_EQ(url, ready["lobbyUrl"]);
    EXPECT_EQ(config.defaultRound, json(697));

    connection::Connection lobby;
    lobby.setUrl(url);
    json answer;
    connection::CallOptions o;
    o.params = json{{"language", "us"}, {"checksum", ""}};
    o.onSuccess = [&](const json& r) { answer = r; };
    lobby.call("Loca.get", std::move(o));
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return !answer.is_null(); }));
    EXPECT_EQ(answer["checksum"], "us-2");
    EXPECT_EQ(answer["complete"]["general"]["ok"], "OK");
}

TEST(DevserverProgram, ServesCombatsOverTlsWithItsTestAuthority) {
    const auto dir = std::filesystem::temp_directory_path() / ("orv-devserver-tls-" + std::to_string(::getpid()));
    Process p;
    const json ready = startProgram(p, {"--tls-port", "0", "--tls-dir", dir.string(), "--combat-over-tls"});
    ASSERT_TRUE(ready.is_object());
    ASSERT_TRUE(ready.contains("tls") && ready.contains("caFile")) << ready.dump();

    platform::Runtime rt{{.manualClock = true}};
    connection::Connection game;
    game.setUrl(ready["gameUrl"]);
    game.setSession("tls-player");
    json socket;
    connection::CallOptions o;
    o.params = json{{"deckId", 0}, {"difficulty", "easy"}};
    o.onSuccess = [&](const json& r) { socket = r["socket"]; };
    game.call("Pve.startFightRandom", std::move(o));
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return !socket.is_null(); }));
    EXPECT_EQ(socket["port"], ready["tls"]) << "the starts answer the TLS socket";

    connection::Server combat({.receiveInterval = 10, .sslEnabled = true, .caFile = ready["caFile"].get<std::string>()});
    auto observer = std::make_shared<connection::SocketObserverTable>();
    json snapshot;
    observer->operations["onInit"] = [&](const json& d) { snapshot = d; };
    combat.on("init", observer);
    bool connected = false;
    combat.connect("tls-player", socket["url"], socket["port"].get<int>(), [&] { connected = true; });
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return connected; }, 10, 5000));
    combat.call("get");
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return !snapshot.is_null(); }, 10, 5000));
    EXPECT_EQ(snapshot["characterNr"], "1");
    combat.disconnect();
    std::filesystem::remove_all(dir);
}

}  // namespace
