#pragma once
// The built programs run as processes: the devserver, started on free ports and read up to its
// ready line, and the client, run to its end with its output and exit code.
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace testsupport {

// A program started by startDevserver; ended (SIGTERM, then waited for) with this record.
struct Process {
    pid_t pid = -1;
    std::FILE* out = nullptr;
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        if (out) std::fclose(out);
    }
};

// Starts the devserver with these arguments and reads its ready line (null when none came).
inline nlohmann::json startDevserver(Process& p, std::vector<std::string> args) {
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
    return nlohmann::json::parse(line, nullptr, false);
}

struct ClientRun {
    int exitCode = -1;    // -1: ended by a signal
    int signal = 0;       // the signal that ended it, if one did
    std::string out;      // standard output and error
};

// Runs the built client with these arguments (shell words) to its end.
inline ClientRun runClient(const std::string& args) {
    const std::string command = std::string(ORV_BINARY_DIR) + "/orvantis " + args + " 2>&1";
    ClientRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.out += buffer.data();
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    // popen runs a shell: a signal that ended the client comes back as 128 + its number.
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    else if (r.exitCode > 128) r.signal = r.exitCode - 128;
    return r;
}

}  // namespace testsupport
