// The client program's command line, run as a process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "HttpServer.h"
#include "TestCertificates.h"
#include "support/Programs.h"

namespace {

using testsupport::runClient;

TEST(CommandLine, ListsTheDevelopmentScenes) {
    const testsupport::ClientRun r = runClient("--list-scenes");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Each name is searched with its line end, so a longer name that only begins like one of
    // these, say "dev.CardGallery2", does not count as a match.
    for (const char* name : {"dev.CardGallery\n", "dev.HudGallery\n", "dev.ScrollGallery\n", "dev.WidgetGallery\n"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name << " missing from:\n" << r.out;
}

TEST(CommandLine, BadOptionsAndUnknownScenesAreRefusedWithAMessage) {
    struct Case {
        const char* args;
        int exitCode;
        const char* message;
    };
    // The cases cover an unknown option, a value of the wrong kind, a value outside the fixed set,
    // an option with nothing after it, and a scene name that is well-formed but unknown. All of
    // them end with exit code 2.
    const Case cases[] = {
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--run-ms soon", 2, "--run-ms takes a number"},
        {"--environment staging", 2, "--environment takes live, dev or external"},
        {"--screenshot", 2, "--screenshot needs a value"},
        {"--headless --run-ms 0 --data-dir /tmp/orv-cli-test --scene NoSuchScene", 2, "no development scene 'NoSuchScene'"},
    };
    for (const auto& c : cases) {
        const testsupport::ClientRun r = runClient(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

// A look-up document served over HTTPS with a certificate of a throw-away CA.
struct HttpsLookUp {
    httplib::SSLServer server;
    std::thread thread;
    int port = 0;
    std::vector<std::string> asked;
    std::mutex mutex;
    HttpsLookUp(const devserver::TestCertificates& c, const std::string& lobbyUrl)
        : server(c.certFile.c_str(), c.keyFile.c_str()) {
        server.Get(R"(/lookup/([A-Za-z0-9._-]+)\.json)", [this, lobbyUrl](const httplib::Request& req, httplib::Response& res) {
            {
                // The handler runs on the server's threads while the test reads the list on its
                // own, so both sides take this mutex.
                std::lock_guard lock(mutex);
                asked.push_back(req.matches[1]);
            }
            res.set_content(nlohmann::json{{"success", true}, {"result", {{"url", lobbyUrl}, {"default", false}}}}.dump(),
                            "application/json");
        });
        // Binding comes before the thread starts, so the port is known once the constructor
        // returns. A failed bind returns early and leaves `running` false.
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) return;
        thread = std::thread([this] { server.listen_after_bind(); });
        // A listener that never comes up leaves `running` false after ten seconds.
        for (int i = 0; i < 10000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        running = server.is_running();
    }
    bool running = false;
    ~HttpsLookUp() {
        // Stopping makes listen_after_bind return, which lets the join end. After a failed bind
        // there is no thread to join, hence the joinable check.
        server.stop();
        if (thread.joinable()) thread.join();
    }
};

// The built client's defaults and its options against local servers: the look-up document it asks
// for, whether it reaches the lobby, and the language it asks the translations in.
TEST(CommandLine, LooksUpItsBuiltVersionInTheGivenEnvironmentWithTheGivenCaAndLocale) {
    // The process id keeps test processes running side by side out of each other's directory, and
    // remove_all clears what an earlier process with the same id left.
    const auto dir = std::filesystem::temp_directory_path() / ("orv-cli-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    devserver::HttpServer lobby;
    ASSERT_TRUE(lobby.start());
    const auto certs = devserver::makeTestCertificates(dir / "tls");
    HttpsLookUp https(certs, lobby.lobbyUrl());
    ASSERT_TRUE(https.running) << "the HTTPS look-up server did not start";
    const std::string httpsBase = "https://127.0.0.1:" + std::to_string(https.port) + "/lookup/";

    struct Case {
        std::string what, args, language;
    };
    const Case cases[] = {
        {"plain look-up, live", "--environment live --locale de_DE --lookup-url " + lobby.lookUpBaseUrl(), "de"},
        {"https look-up with the CA", "--environment dev --ca-file " + certs.caFile.string() + " --lookup-url " + httpsBase,
         "us"},
    };
    for (const auto& c : cases) {
        // The lobby's call list grows over both runs, so its size before a run is the index of
        // that run's first call. The ASSERT_GT below keeps that index within the list.
        const auto before = lobby.callsOf("Loca.get").size();
        const testsupport::ClientRun r = runClient("--headless --run-ms 2500 --data-dir " + (dir / "data").string() + " " + c.args);
        EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.out;
        const auto calls = lobby.callsOf("Loca.get");
        ASSERT_GT(calls.size(), before) << c.what << ": the lobby was never reached\n" << r.out;
        EXPECT_EQ(calls[before].request["params"]["language"], c.language) << c.what;
    }
    // Only the plain case looks up at the lobby and only the second at the HTTPS server, so each
    // list holds exactly one name, prefixed with the environment given.
    EXPECT_EQ(lobby.lookUpNames(), std::vector<std::string>{"live_1.00.0"});
    // The lock is declared after the server, so it is released before the server's destructor
    // stops and joins the thread.
    std::lock_guard lock(https.mutex);
    EXPECT_EQ(https.asked, std::vector<std::string>{"dev_1.00.0"});
    std::filesystem::remove_all(dir);
}

}  // namespace
