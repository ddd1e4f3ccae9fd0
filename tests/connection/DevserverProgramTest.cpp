// The devserver program: started as a process on free ports, it prints its addresses as one JSON
// line and answers the look-up and "Loca.get" over loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "NetSupport.h"
#include "connection/Connection.h"
#include "connection/LookUpServer.h"
#include "connection/Server.h"
#include "connection/SocketObserver.h"
#include "support/Programs.h"

using nlohmann::json;

namespace {

using testsupport::Process;

// Follows a client's first steps: the look-up yields the lobby address, and the lobby then answers
// a call. The addresses come from the line the process prints, since its ports differ from run to
// run.
TEST(DevserverProgram, PrintsItsPortsAndServesTheLookUp) {
    Process p;
    const json ready = testsupport::startDevserver(p, {"--serve", "2.0.0", "--default-world", "w7"});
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
    // The answer arrives through the callback while the runtime is pumped, so the test waits for
    // url to be filled before comparing it.
    lookUp.requestServerUrl([&](const std::string& u) { url = u; }, {}, {});
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return !url.empty(); }));
    EXPECT_EQ(url, ready["lobbyUrl"]);
    // The look-up writes into the config it was given: the world named on the command line ends up
    // as defaultRound.
    EXPECT_EQ(config.defaultRound, "w7");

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

// The fight is started over the game connection, and the socket address in that answer is then
// used for an encrypted combat connection.
TEST(DevserverProgram, ServesCombatsOverTlsWithItsTestAuthority) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("orv-devserver-tls-" + std::to_string(::getpid()));
    Process p;
    // Port 0 lets the system pick a free port; the one really used is read from ready["tls"].
    const json ready = testsupport::startDevserver(p, {"--tls-port", "0", "--tls-dir", dir.string(), "--combat-over-tls"});
    ASSERT_TRUE(ready.is_object());
    // Both keys are needed further down, so the test stops here with the printed line if either is
    // missing.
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

    // The client is given the devserver's own authority file, because a certificate issued by a
    // test authority is not among those a system knows.
    connection::Server combat({.receiveInterval = 10, .sslEnabled = true, .caFile = ready["caFile"].get<std::string>()});
    auto observer = std::make_shared<connection::SocketObserverTable>();
    json snapshot;
    // Registered before "get" is sent, so the snapshot that comes back finds its handler.
    observer->operations["onInit"] = [&](const json& d) { snapshot = d; };
    combat.on("init", observer);
    bool connected = false;
    combat.connect("tls-player", socket["url"], socket["port"].get<int>(), [&] { connected = true; });
    // The call must wait for the connection. Each wait moves the clock in steps of 10, up to 5000,
    // as the runtime's clock is manual.
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return connected; }, 10, 5000));
    combat.call("get");
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return !snapshot.is_null(); }, 10, 5000));
    EXPECT_EQ(snapshot["characterNr"], "1");
    combat.disconnect();
    // The directory is deleted only after the combat connection, which was given a file from the
    // devserver, is closed.
    std::filesystem::remove_all(dir);
}

}  // namespace
