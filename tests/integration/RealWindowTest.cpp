// The client in a real window on a virtual X server (Xvfb): the mouse, moved by xdotool, acts as
// one finger on a development scene, and the window's own pixels (read back from the X server)
// show what happened. Every wait is bounded.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Pump.h"

namespace {

using Clock = std::chrono::steady_clock;
// The client runs on its own real clock: a wait for what its window shows has a way out that
// grows with ORV_TEST_TIME_SCALE.
Clock::time_point wayOut(Clock::duration limit) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(limit * testsupport::realTimeScale());
}
using namespace std::chrono_literals;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// What the system's own tools must not inherit from a sanitizer run (a preloaded runtime).
const std::vector<std::string> TOOL_ENV{"-LD_PRELOAD", "-ASAN_OPTIONS", "-UBSAN_OPTIONS", "-LSAN_OPTIONS"};

// A child process with changed environment variables ("NAME=value" sets, "-NAME" removes);
// stopped (TERM, then KILL) when it goes.
class Child {
public:
    Child(std::vector<std::string> argv, std::vector<std::string> env) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        for (const auto& e : env) {
            if (!e.empty() && e[0] == '-') ::unsetenv(e.c_str() + 1);
            else ::putenv(const_cast<char*>(e.c_str()));
        }
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exitStatus_ = status;
            pid_ = -1;
            return false;
        }
        return true;
    }
    // Waits at most `limit` for the child to end; its exit code, or none when it still runs.
    std::optional<int> wait(std::chrono::milliseconds limit) {
        const auto end = wayOut(limit);
        while (running()) {
            if (Clock::now() > end) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        return WIFEXITED(exitStatus_) ? WEXITSTATUS(exitStatus_) : -1;
    }
    void stop() {
        if (!running()) return;
        ::kill(pid_, SIGTERM);
        if (wait(3000ms)) return;
        ::kill(pid_, SIGKILL);
        wait(3000ms);
    }

private:
    pid_t pid_ = -1;
    int exitStatus_ = 0;
};

struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * w + x]; }
    static int grey(std::uint32_t c) { return (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3; }
    // Pixels of the rectangle that differ between two shots of one size.
    int differing(const Shot& o, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += at(x, y) != o.at(x, y);
        return n;
    }
    bool operator==(const Shot&) const = default;
    // Written as a PNG beside the build, to look at when a check fails.
    void save(const std::string& name) const {
        if (w <= 0) return;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!out) return;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = at(x, y);
                auto* p = static_cast<std::uint8_t*>(out->pixels) + y * out->pitch + x * 4;
                p[0] = (c >> 16) & 255;
                p[1] = (c >> 8) & 255;
                p[2] = c & 255;
                p[3] = 255;
            }
        IMG_SavePNG(out, (std::string(ORV_BINARY_DIR) + "/window_" + name + ".png").c_str());
        SDL_FreeSurface(out);
    }
};

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            ASSERT_TRUE(onPath(tool)) << tool << " is missing: scripts/bootstrap installs it";
        dataDir_ = std::filesystem::temp_directory_path() / ("orv-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);

        // The server picks a free display and writes its number to the pipe.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        xvfb_ = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                                                 "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"},
                                        TOOL_ENV);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto end = wayOut(15s);
        while (number.find('\n') == std::string::npos && Clock::now() < end) {
            if (::poll(&p, 1, 200) > 0) {
                char buf[16];
                const ssize_t n = ::read(fds[0], buf, sizeof buf);
                if (n <= 0) break;
                number.append(buf, static_cast<std::size_t>(n));
            }
        }
        ::close(fds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
        display_ = ":" + number.substr(0, number.find('\n'));
        x_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(x_, nullptr) << "cannot open " << display_;
        // A request on a window that is going away fails that request only.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void TearDown() override {
        client_.reset();
        if (x_) XCloseDisplay(x_);
        xvfb_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    void startClient(const std::string& scene) {
        client_ = std::make_unique<Child>(
            std::vector<std::string>{std::string(ORV_BINARY_DIR) + "/orvantis", "--scene", scene, "--run-ms", "50000",
                                     "--data-dir", dataDir_.string()},
            std::vector<std::string>{"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    }

    // The client's window: the viewable top-level window on this server.
    Window findWindow(std::chrono::milliseconds limit) {
        const auto end = wayOut(limit);
        while (Clock::now() < end && client_->running()) {
            Window root = DefaultRootWindow(x_), parent = 0, *children = nullptr;
            unsigned count = 0;
            Window found = 0;
            if (XQueryTree(x_, root, &root, &parent, &children, &count)) {
                for (unsigned i = 0; i < count && !found; ++i) {
                    XWindowAttributes a;
                    if (XGetWindowAttributes(x_, children[i], &a) && a.map_state == IsViewable && a.width >= 100) found = children[i];
                }
                if (children) XFree(children);
            }
            if (found) return found;
            std::this_thread::sleep_for(100ms);
        }
        return 0;
    }

    // The window's pixels as the screen shows them (read from the root window at its place).
    Shot shot() {
        Shot s;
        XWindowAttributes a;
        if (!XGetWindowAttributes(x_, window_, &a)) return s;
        int rx = 0, ry = 0;
        Window child = 0;
        const Window root = DefaultRootWindow(x_);
        if (!XTranslateCoordinates(x_, window_, root, 0, 0, &rx, &ry, &child)) return s;
        const int sw = DisplayWidth(x_, DefaultScreen(x_)), sh = DisplayHeight(x_, DefaultScreen(x_));
        if (rx < 0 || ry < 0 || rx + a.width > sw || ry + a.height > sh) {
            // Partly off the screen: move it back into view first.
            XMoveWindow(x_, window_, 0, 0);
            XSync(x_, False);
            return s;
        }
        XImage* img = XGetImage(x_, root, rx, ry, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (!img) return s;
        s.w = a.width;
        s.h = a.height;
        s.rgb.resize(static_cast<std::size_t>(s.w) * s.h);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) s.rgb[static_cast<std::size_t>(y) * s.w + x] = XGetPixel(img, x, y) & 0xFFFFFF;
        XDestroyImage(img);
        return s;
    }

    // A shot once the window shows the same picture twice 300 ms apart and `ready` holds for it.
    Shot settled(std::chrono::milliseconds limit, const std::function<bool(const Shot&)>& ready = {}) {
        const auto end = wayOut(limit);
        Shot last = shot();
        while (Clock::now() < end) {
            std::this_thread::sleep_for(300ms);
            Shot next = shot();
            if (next.w > 0 && next == last && (!ready || ready(next))) return next;
            last = std::move(next);
        }
        ADD_FAILURE() << "the window did not settle";
        return last;
    }

    // Runs xdotool with these arguments on the window (each "WIN" becomes its id).
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        for (auto& a : args)
            if (a == "WIN") a = std::to_string(window_);
        std::vector<std::string> env = TOOL_ENV;
        env.push_back("DISPLAY=" + display_);
        Child tool(args, env);
        const auto rc = tool.wait(10000ms);
        ASSERT_TRUE(rc.has_value()) << "xdotool did not finish";
        ASSERT_EQ(*rc, 0) << "xdotool failed";
    }
    void click(double x, double y) {
        xdotool({"mousemove", "--window", "WIN", std::to_string(std::lround(x)), std::to_string(std::lround(y)), "sleep",
                 "0.1", "mousedown", "1", "sleep", "0.15", "mouseup", "1"});
    }

    std::string display_;
    Display* x_ = nullptr;
    Window window_ = 0;
    std::filesystem::path dataDir_;
    std::unique_ptr<Child> xvfb_, client_;
};

// The scroll gallery at 1365 x 768: the scroll list at (20, 80, 470 x 650), the paged list below
// y 430 right of x 520 with its arrows at (1183, 652) and (1273, 652), 80 x 80 each.
constexpr int LIST_X0 = 20, LIST_X1 = 490, LIST_Y0 = 80, LIST_Y1 = 730;
constexpr int PAGES_X0 = 520, PAGES_X1 = 1170, PAGES_Y0 = 440, PAGES_Y1 = 640;
constexpr double PREVIOUS_X = 1223, NEXT_X = 1313, ARROW_Y = 692;

TEST_F(RealWindow, TheMouseActsAsOneFingerAndTheDesignAreaKeepsItsRulesOnResize) {
    startClient("dev.ScrollGallery");
    window_ = findWindow(20000ms);
    ASSERT_NE(window_, 0u) << "no client window";
    const Shot start = settled(20000ms, [](const Shot& s) { return Shot::grey(s.at(700, 20)) > 20; });
    start.save("start");
    ASSERT_EQ(start.w, 1365);
    ASSERT_EQ(start.h, 768);

    // The next-page arrow slides the paged list; the scroll list and the title stay.
    click(NEXT_X, ARROW_Y);
    const Shot paged = settled(10000ms, [&](const Shot& s) { return s.differing(start, PAGES_X0, PAGES_Y0, PAGES_X1, PAGES_Y1) > 0; });
    paged.save("paged");
    EXPECT_GT(paged.differing(start, PAGES_X0, PAGES_Y0, PAGES_X1, PAGES_Y1), 5000);
    EXPECT_EQ(paged.differing(start, LIST_X0, LIST_Y0, LIST_X1, LIST_Y1), 0);
    EXPECT_EQ(paged.differing(start, 0, 0, 500, 48), 0);

    // A drag up the scroll list, held still before the release (no glide): the tiles move up by
    // about the drag, the paged list stays.
    std::vector<std::string> drag{"mousemove", "--window", "WIN", "250", "700", "mousedown", "1"};
    for (int y = 680; y >= 300; y -= 20) {
        for (const std::string& a : {std::string("sleep"), std::string("0.03"), std::string("mousemove"), std::string("--window"),
                                     std::string("WIN"), std::string("250"), std::to_string(y)})
            drag.push_back(a);
    }
    for (const char* a : {"sleep", "0.4", "mouseup", "1"}) drag.emplace_back(a);
    xdotool(drag);
    const Shot scrolled = settled(10000ms);
    scrolled.save("scrolled");
    EXPECT_EQ(scrolled.differing(paged, PAGES_X0, PAGES_Y0, PAGES_X1, PAGES_Y1), 0);
    // Where a strip of the list's bottom rows went: its rows further up in the new picture.
    const int stripY = 700;
    std::optional<int> shift;
    for (int y = LIST_Y0; y < stripY && !shift; ++y) {
        bool same = true;
        for (int dy = 0; dy < 10 && same; ++dy)
            for (int x = LIST_X0 + 10; x < LIST_X1 - 10 && same; ++x) same = scrolled.at(x, y + dy) == paged.at(x, stripY + dy);
        if (same) shift = stripY - y;
    }
    ASSERT_TRUE(shift.has_value()) << "the list's content did not move up within the view";
    EXPECT_GE(*shift, 320);
    EXPECT_LE(*shift, 400);

    // Taller than the design ratio: bars above and below, the design area scaled to the width.
    xdotool({"windowsize", "WIN", "1000", "900"});
    const Shot tall = settled(10000ms, [](const Shot& s) { return s.w == 1000 && s.h == 900; });
    tall.save("tall");
    const double s = 1000.0 / 1365;
    const int bar = static_cast<int>((900 - 768 * s) / 2);
    for (int x = 0; x < 1000; x += 7) {
        EXPECT_EQ(tall.at(x, 2), 0u) << x;
        EXPECT_EQ(tall.at(x, bar - 3), 0u) << x;
        EXPECT_EQ(tall.at(x, 900 - bar + 2), 0u) << x;
    }
    EXPECT_GT(Shot::grey(tall.at(500, bar + 4)), 20) << "the scene's backdrop below the upper bar";
    // The scaled title: its white letters where the unscaled ones were, times the scale.
    int titleInk = 0;
    for (int y = bar + static_cast<int>(12 * s); y < bar + static_cast<int>(48 * s); ++y)
        for (int x = static_cast<int>(20 * s); x < static_cast<int>(270 * s); ++x) titleInk += Shot::grey(tall.at(x, y)) > 200;
    EXPECT_GT(titleInk, 300);
    // The mouse still lands on the design area: the previous-page arrow, scaled, goes back a page.
    click(PREVIOUS_X * s, bar + ARROW_Y * s);
    const int px0 = static_cast<int>(PAGES_X0 * s), px1 = static_cast<int>(PAGES_X1 * s);
    const int py0 = bar + static_cast<int>(PAGES_Y0 * s), py1 = bar + static_cast<int>(PAGES_Y1 * s);
    const Shot back = settled(10000ms, [&](const Shot& sh) { return sh.differing(tall, px0, py0, px1, py1) > 0; });
    back.save("back");
    EXPECT_GT(back.differing(tall, px0, py0, px1, py1), 2000);

    // Wider than the design ratio: bars left and right.
    xdotool({"windowsize", "WIN", "1600", "700"});
    const Shot wide = settled(10000ms, [](const Shot& sh) { return sh.w == 1600 && sh.h == 700; });
    wide.save("wide");
    const double ws = 700.0 / 768;
    const int side = static_cast<int>((1600 - 1365 * ws) / 2);
    for (int y = 0; y < 700; y += 7) {
        EXPECT_EQ(wide.at(2, y), 0u) << y;
        EXPECT_EQ(wide.at(side - 3, y), 0u) << y;
        EXPECT_EQ(wide.at(1600 - side + 2, y), 0u) << y;
    }
    EXPECT_GT(Shot::grey(wide.at(side + static_cast<int>(700 * ws), 10)), 20);

    ASSERT_TRUE(client_->running()) << "the client ended early";
}

}  // namespace
