// Start-up time: starts the client headless ten times and reads, on its error output, the moment its
// first frame is presented (the engine writes "first frame presented" when ORV_REPORT_FIRST_FRAME is
// set). Prints every run and the median in milliseconds from the process start. The look-up address
// points at a closed loopback port, so no traffic leaves the machine.
// Arguments: the client's extra options (default: the lobby start-up). Bound: a median of at most
// 100 ms; the exit status is 1 above it or when a run presented no frame.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Milliseconds from the spawn to the line, or a negative number when the client ended without it.
double oneRun(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0x1 /* O_WRONLY */, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("ORV_REPORT_FIRST_FRAME", "1", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    std::string seen;
    double ms = -1;
    char buf[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;  // ten seconds without a word: give up
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<std::size_t>(n));
        if (seen.find("first frame presented") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args{ORV_CLIENT, "--headless", "--run-ms", "3000", "--data-dir", "/tmp/orv-bench-startup",
                                  "--lookup-url", "http://127.0.0.1:9/lookup/"};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<double> runs;
    for (int i = 0; i < 10; ++i) {
        const double ms = oneRun(args);
        if (ms < 0) {
            std::fprintf(stderr, "run %d: the client presented no frame\n", i + 1);
            return 1;
        }
        std::printf("run %2d: first frame after %.1f ms\n", i + 1, ms);
        runs.push_back(ms);
    }
    std::sort(runs.begin(), runs.end());
    const double median = (runs[4] + runs[5]) / 2;
    constexpr double BOUND_MS = 100;
    std::printf("median of 10: %.1f ms (bound %.0f ms)\n", median, BOUND_MS);
    return median <= BOUND_MS ? 0 : 1;
}
