// The client program's command line, run as a process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Result {
    int exitCode = -1;
    std::string out;  // standard output and error
};

Result runClient(const std::string& args) {
    const std::string command = std::string(ORV_BINARY_DIR) + "/orvantis " + args + " 2>&1";
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.out += buffer.data();
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLine, ListsTheDevelopmentScenes) {
    const Result r = runClient("--list-scenes");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    for (const char* name : {"dev.CardGallery\n", "dev.HudGallery\n", "dev.ScrollGallery\n", "dev.WidgetGallery\n"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name << " missing from:\n" << r.out;
}

TEST(CommandLine, BadOptionsAndUnknownScenesAreRefusedWithAMessage) {
    struct Case {
        const char* args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--run-ms soon", 2, "--run-ms takes a number"},
        {"--environment staging", 2, "--environment takes live, dev or external"},
        {"--screenshot", 2, "--screenshot needs a value"},
        {"--headless --run-ms 0 --data-dir /tmp/orv-cli-test --scene NoSuchScene", 2, "no development scene 'NoSuchScene'"},
    };
    for (const auto& c : cases) {
        const Result r = runClient(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

}  // namespace
