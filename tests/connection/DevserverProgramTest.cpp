// The devserver program: started as a process on free ports, it prints its addresses as one JSON
// line and answers the look-up and "Loca.get" over loopback.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include "NetSupport.h"
#include "connection/Connection.h"
#include "connection/LookUpServer.h"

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

TEST(DevserverProgram, PrintsItsPortsAndServesTheLookUp) {
    const std::string program = std::string(ORV_BINARY_DIR) + "/devserver/devserver";
    ASSERT_EQ(::access(program.c_str(), X_OK), 0) << "build the devserver target first: " << program;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    Process p;
    p.pid = ::fork();
    ASSERT_GE(p.pid, 0);
    if (p.pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl(program.c_str(), program.c_str(), "--serve", "2.0.0", "--default-world", "w7",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    p.out = ::fdopen(pipeFds[0], "r");
    char line[4096] = {};
    ASSERT_NE(std::fgets(line, sizeof line, p.out), nullptr);
    const json ready = json::parse(line);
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

}  // namespace
