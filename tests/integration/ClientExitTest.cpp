// The client program run as a player runs it: against the devserver program to the game's first
// screen, then to its end, again and again from a fresh data directory. It must exit with 0 every
// time; in the sanitizer build a report of the sanitizers ends it otherwise.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/Programs.h"
#include "support/Pump.h"

namespace {

// The push connection's "authenticate", which the game sends once its snapshot is in, as the
// development build's debug output shows it.
constexpr const char* GAME_REACHED = "[method] => \"authenticate\"";

TEST(ClientProgram, ReachesTheGameAndExitsCleanlyEveryTime) {
    testsupport::Process devserver;
    const nlohmann::json ready = testsupport::startDevserver(devserver, {});
    ASSERT_TRUE(ready.is_object() && ready.contains("lookUpUrl"));
    const auto dir = std::filesystem::temp_directory_path() / ("orv-exit-" + std::to_string(::getpid()));
    // Long enough for the road on a busy machine; the run ends when that time is up.
    const std::string runMs = std::to_string(static_cast<int>(4000 * testsupport::realTimeScale()));
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto r = testsupport::runClient("--headless --run-ms " + runMs + " --environment dev --data-dir " + (dir / "data").string() +
                                              " --screenshot " + (dir / "shot.png").string() + " --lookup-url " +
                                              ready["lookUpUrl"].get<std::string>());
        EXPECT_EQ(r.signal, 0) << r.out;
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find(GAME_REACHED), std::string::npos) << "the game's first screen was never reached\n" << r.out;
        EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
