// The whole client under long use and a misbehaving network, headless on the manual clock against
// the devserver on loopback. Run on request (not part of the test suite): build/soak, with
//   ORV_SOAK_CYCLES    suspend and resume cycles (1000; every other one past the reload limit)
//   ORV_SOAK_RESTARTS  full restarts (100)
//   ORV_SOAK_COMBATS   combats in a row against the computer (20)
//   ORV_SOAK_SEEDS     fault schedules, comma-separated seeds (1,2,3), each one combat
//   ORV_SOAK_SCREENS   the screens of the cycles and restarts (city,mission,combat)
//   ORV_SOAK_TRACE     set: the figures after every cycle and restart, not only at the checks
// It prints the figures of each phase: live display objects by kind, pending timers and
// transitions, observable subscriptions, open sockets and descriptors, live textures, heap and
// resident memory, and the frame times. Growth beyond the bounds below, a frame that took the main
// thread over 100 ms of CPU time, or a combat request that the devserver handled other than exactly
// once fails the run.
#include <dirent.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "CombatServer.h"
#include "HttpServer.h"
#include "GameWorld.h"
#include "PushServer.h"
#include "SocketServer.h"
#include "connection/Connection.h"
#include "connection/Server.h"
#include "core/Observable.h"
#include "core/SuspendResumeHandler.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Combat.h"
#include "game/model/Combat.h"
#include "game/model/Inventory.h"
#include "game/model/inventory/Decks.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/element/card/Combat.h"
#include "game/view/overlay/combat/Result.h"
#include "game/view/scene/Combat.h"
#include "lobby/controller/Application.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Display.h"
#include "platform/render/Renderer.h"
#include "support/CombatTouch.h"
#include "support/PushRoad.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORV_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORV_SOAK_SANITIZED 1
#endif
#endif
#ifdef ORV_SOAK_SANITIZED
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

int setting(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(0, std::atoi(v)) : fallback;
}

std::vector<unsigned> seeds() {
    const char* v = std::getenv("ORV_SOAK_SEEDS");
    std::vector<unsigned> out;
    std::stringstream in(v && *v ? v : "1,2,3");
    for (std::string s; std::getline(in, s, ',');)
        if (!s.empty()) out.push_back(static_cast<unsigned>(std::stoul(s)));
    return out;
}

// What the process holds at one moment.
struct Figures {
    std::map<std::string, std::size_t> objectsByKind;
    std::size_t objects = 0, timers = 0, transitions = 0, subscriptions = 0;
    int sockets = 0, descriptors = 0;
    long residentKb = 0;
    // Where the resident memory is: the renderer's live textures, the heap in use (malloc'd and not
    // freed, by anyone in the process) and what stays resident once the allocator gave back its
    // free pages.
    long textureKb = 0, heapKb = 0, trimmedKb = 0;
    // Texture and frame buffer names the GL driver holds alive.
    int glTextures = 0, glFramebuffers = 0;

    std::string line() const {
        std::ostringstream o;
        o << "objects " << objects << ", timers " << timers << ", transitions " << transitions << ", subscriptions "
          << subscriptions << ", sockets " << sockets << ", descriptors " << descriptors << ", resident " << residentKb / 1024
          << " MB (textures " << textureKb / 1024 << " MB, heap in use " << heapKb / 1024 << " MB, resident after trim "
          << trimmedKb / 1024 << " MB; GL textures " << glTextures << ", GL frame buffers " << glFramebuffers << ")";
        return o.str();
    }
    std::string topKinds(std::size_t n = 6) const {
        std::vector<std::pair<std::size_t, std::string>> v;
        for (const auto& [k, c] : objectsByKind) v.emplace_back(c, k);
        std::sort(v.rbegin(), v.rend());
        std::ostringstream o;
        for (std::size_t i = 0; i < std::min(n, v.size()); ++i) o << (i ? ", " : "") << v[i].second << " " << v[i].first;
        return o.str();
    }
};

// The growth allowed from the figures after the warm-up to those of any later cycle or combat:
// caches of textures, glyphs and preloaded effects fill during the warm-up and stay. The renderer's
// live textures are held tightly. Resident memory is held more loosely: the software GL driver
// allocates and frees heap of its own inside draw calls, and what it holds rises and falls by a few
// tens of MB from one combat to the next while the client's own objects and textures stay flat.
struct Bounds {
    std::size_t objects = 64, timers = 32, transitions = 16, subscriptions = 64;
    int sockets = 0, descriptors = 4, glNames = 16;
    long textureKb = 8 * 1024, residentKb = 48 * 1024;
};

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The driver hands out the lowest free names, so the live ones lie below a few thousand.
void countGlNames(int& textures, int& framebuffers) {
    textures = framebuffers = 0;
    for (GLuint id = 1; id <= 16384; ++id) {
        textures += glIsTexture(id) ? 1 : 0;
        framebuffers += glIsFramebuffer(id) ? 1 : 0;
    }
}

#ifdef ORV_SOAK_SANITIZED
// The sanitizer's allocator replaces malloc (mallinfo2 reads 0 under it) and tells its own figure:
// the bytes handed out and not yet freed, without what its quarantine holds back after a free.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
long heapInUseKb() { return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024); }
#else
long heapInUseKb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}
#endif

double cpuMs(clockid_t clock) {
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return 0;
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// CPU time of the threads of this process that draw: the main thread, which runs the client's
// frame, and the software GL driver's drawing threads, which raster what it hands them (the work a
// device's GPU does). CPU time leaves out the time a thread waits for a CPU other processes hold.
class FrameCpu {
public:
    static double mainThreadMs() { return cpuMs(CLOCK_THREAD_CPUTIME_ID); }
    // All drawing threads of the driver together.
    double driverMs() const {
        double sum = 0;
        for (const clockid_t c : driver_) sum += cpuMs(c);
        return sum;
    }
    std::size_t driverThreads() const { return driver_.size(); }
    // Threads of the driver are named after it ("llvmpipe-N"); they come with the GL context.
    void findDriverThreads() {
        driver_.clear();
        DIR* d = opendir("/proc/self/task");
        if (!d) return;
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            if (name.rfind("llvmpipe", 0) != 0) continue;
            // The CPU-time clock of a thread of this process by its id (see clock_getcpuclockid(3)).
            const auto tid = static_cast<clockid_t>(std::atoi(e->d_name));
            driver_.push_back((~tid << 3) | 6);
        }
        closedir(d);
    }

private:
    std::vector<clockid_t> driver_;
};

int openDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n - 3;  // ".", ".." and the directory's own descriptor
}

class Soak : public testsupport::PushRoad {
protected:
    Soak() : PushRoad("soak") { drawn = true; }
    void SetUp() override {
        PushRoad::SetUp();
        reachCity();
    }
    void TearDown() override {
        PushRoad::TearDown();
        printFrames("wall", frameMs);
        printFrames("main-thread CPU", frameCpuMs);
        printFrames("GL driver's drawing CPU, its threads together", frameDriverMs);
        std::printf("GL driver's drawing threads: %zu\n", frameCpu.driverThreads());
        if (!frameCpuMs.empty()) std::printf("longest frame (CPU) on %s\n", longestFrameAt.c_str());
        // The frame rule holds the client to the time its main thread spends: on a shared machine the
        // wall clock also counts the time other processes hold the CPUs, and the driver's drawing
        // threads stand in for a device's GPU.
        // A sanitizer build runs several times slower: its frames are shown, not held to the rule.
        if (!SANITIZED) {
            EXPECT_LE(longestFrameCpuMs, 100.0) << "a frame took more than 100 ms of the main thread's CPU time";
        }
    }
    static void printFrames(const char* clock, std::vector<double>& ms) {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        const auto over = ms.end() - std::upper_bound(ms.begin(), ms.end(), 100.0);
        std::printf("frames (%s): %zu, median %.1f ms, 99th percentile %.1f ms, longest %.1f ms, %ld over 100 ms\n", clock, ms.size(),
                    ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back(), static_cast<long>(over));
    }

    std::shared_ptr<game::controller::Combat> controller() const { return game()->getController<game::controller::Combat>("combat"); }

    // One frame of the manual clock (layout, animation, drawing), timed by the wall clock and by the
    // main thread's CPU time.
    void frame(double ms = 1000.0 / 60) {
        const auto t0 = std::chrono::steady_clock::now();
        if (frameCpuMs.size() % 300 == 0) frameCpu.findDriverThreads();
        const double c0 = FrameCpu::mainThreadMs(), d0 = frameCpu.driverMs();
        engine->runtime().advance(ms);
        const double cpu = FrameCpu::mainThreadMs() - c0;
        frameDriverMs.push_back(std::max(0.0, frameCpu.driverMs() - d0));
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frameMs.push_back(took);
        frameCpuMs.push_back(cpu);
        if (cpu > 50) std::printf("slow frame: %.1f ms of main-thread CPU (%.1f ms wall) on %s\n", cpu, took, scene().c_str());
        if (cpu > longestFrameCpuMs) {
            longestFrameCpuMs = cpu;
            longestFrameAt = scene();
        }
    }
    // Frames until `done`, giving the loopback servers real time between them.
    bool run(const std::function<bool()>& done, double realMs = 20000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(realMs * testsupport::realTimeScale());
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void idleFrames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    Figures figures() const {
        Figures f;
        for (const auto& o : platform::DisplayObject::liveObjects()) ++f.objectsByKind[o->typeName()];
        f.objects = platform::DisplayObject::liveCount();
        f.timers = engine->runtime().timers().pendingCount();
        f.transitions = engine->runtime().transitions().activeCount();
        f.subscriptions = core::liveSubscriptionCount();
        f.sockets = pushSocket.openConnections() + combatSocket.openConnections();
        f.descriptors = openDescriptors();
        f.residentKb = residentKb();
        if (auto* renderer = platform::Display::current().renderer()) {
            f.textureKb = static_cast<long>(renderer->textureMemory() / 1024);
            countGlNames(f.glTextures, f.glFramebuffers);
        }
        f.heapKb = heapInUseKb();
        malloc_trim(0);
        f.trimmedKb = ::residentKb();
        return f;
    }
    // Fails when `now` grew past `base` by more than the bounds.
    void expectWithin(const Figures& base, const Figures& now, const std::string& where) const {
        std::printf("  %-26s %s\n", where.c_str(), now.line().c_str());
        std::fflush(stdout);
        const Bounds b;
        EXPECT_LE(now.objects, base.objects + b.objects) << where << ": " << now.topKinds() << " (was " << base.topKinds() << ")";
        EXPECT_LE(now.timers, base.timers + b.timers) << where;
        EXPECT_LE(now.transitions, base.transitions + b.transitions) << where;
        EXPECT_LE(now.subscriptions, base.subscriptions + b.subscriptions) << where;
        EXPECT_LE(now.sockets, base.sockets + b.sockets) << where;
        EXPECT_LE(now.descriptors, base.descriptors + b.descriptors) << where;
        EXPECT_LE(now.textureKb, base.textureKb + b.textureKb) << where;
        EXPECT_LE(now.glTextures, base.glTextures + b.glNames) << where;
        EXPECT_LE(now.glFramebuffers, base.glFramebuffers + b.glNames) << where;
        // Resident memory as the allocator leaves it once it gave its free pages back: before that,
        // it also counts what the heap merely keeps for later. A sanitizer's quarantine keeps freed
        // blocks resident (up to its size, 256 MB by default) and no trim gives them back, so there
        // the heap in use is held to that bound instead.
        if (SANITIZED) {
            EXPECT_LE(now.heapKb, base.heapKb + b.residentKb) << where;
        } else {
            EXPECT_LE(now.trimmedKb, base.trimmedKb + b.residentKb) << where;
        }
    }
    static void report(const std::string& what, const Figures& f) {
        std::printf("%-28s %s\n  kinds: %s\n", what.c_str(), f.line().c_str(), f.topKinds().c_str());
        std::fflush(stdout);
    }

    bool queueIdle() const {
        auto q = controller()->queue();
        return q && q->size() == 0 && !q->processing;
    }
    void settleCombat() {
        run([&] { return !connection::combat().outstandingId() && !connection::combat().hasWaiting() && queueIdle(); }, 30000);
        idleFrames(4);
    }
    void dismissOverlays() {
        for (int i = 0; i < 4 && game()->view->getCurrentOverlay(); ++i) {
            game()->view->hideOverlay({.time = 0});
            idleFrames(3);
        }
    }
    void toCity() {
        dismissOverlays();
        if (scene() != "game.city") game()->view->redirect("city", {.time = 0});
        ASSERT_TRUE(run([&] { return scene() == "game.city"; })) << scene();
        idleFrames(10);
    }
    void toMission() {
        if (scene() != "game.campaign.world") game()->view->redirect("campaign.world", {.time = 0});
        ASSERT_TRUE(run([&] { return scene() == "game.campaign.world"; })) << scene();
        if (!game()->view->getCurrentOverlay()) {
            core::application::layer::OverlayOptions mission;
            mission.params = {{"battleSetId", 1}};
            mission.time = 0;
            game()->view->showOverlay("campaign.Mission", mission);
        }
        idleFrames(20);
    }
    // Starts a campaign combat and waits for its first own turn; a refused start is tried again
    // after `onRefused`.
    void startCombat(const std::function<void()>& onRefused = {}) {
        dismissOverlays();
        auto deckId = game()->getModel<game::model::Inventory>("inventory")->decks->getSelectedDeckId("pve");
        ASSERT_TRUE(deckId.has_value());
        for (int attempt = 0; attempt < 5 && scene() != "game.combat"; ++attempt) {
            bool failed = false;
            controller()->startPveCampaign(*deckId, 1, 1, "easy", [&failed](const std::string&, const std::string&, std::function<void()>) { failed = true; });
            run([&] { return failed || scene() == "game.combat"; });
            if (failed) {
                if (onRefused) onRefused();
                dismissOverlays();
            }
        }
        ASSERT_EQ(scene(), "game.combat");
        auto view = std::dynamic_pointer_cast<game::view::scene::Combat>(game()->view->getScene("combat"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(run([&] { return combatShown(); }, 60000));
    }
    // The devserver shares this process and keeps a world for every character session it has
    // seen (some hundred kB each); a reload or restart logs in with a new one. The sessions the
    // client left are let go, as a server lets them expire, so that the figures are the client's.
    void forgetLeftSessions() {
        const auto n = server->gameWorld().forgetSessionsBut(connection::game().session);
        if (std::getenv("ORV_SOAK_TRACE") && n) std::printf("devserver: %zu left sessions forgotten\n", n);
    }
    // The combat screen has played its opening and waits for the player's move (or shows the end).
    bool combatShown() const {
        if (scene() != "game.combat") return false;
        auto view = std::dynamic_pointer_cast<game::view::scene::Combat>(game()->view->getScene("combat"));
        return view && (game::model::Combat::instance().isFinished || (view->isOpened() && controller()->isOwnTurn() && queueIdle()));
    }

    // Plays the running combat to its result with touches (cards dragged onto free fields), the
    // first spell at the opponent and the end-turn button; `eachTurn` runs before every turn.
    // Ends back on the world screens.
    void playCombat(const std::function<void(int turn)>& eachTurn = {}) {
        auto& model = game::model::Combat::instance();
        auto view = std::dynamic_pointer_cast<game::view::scene::Combat>(game()->view->getScene("combat"));
        ASSERT_NE(view, nullptr);
        auto self = std::dynamic_pointer_cast<game::view::component::combat::Character>(view->getCharacter(1));
        ASSERT_NE(self, nullptr);
        for (int turn = 0; !model.isFinished && turn < 80; ++turn) {
            if (eachTurn) eachTurn(turn);
            std::set<int> taken;
            for (int h = 1; h <= 3; ++h) {
                if (!controller()->canPlayCard(h)) continue;
                for (int f = 1; f <= 5; ++f) {
                    if (taken.count(f) || model.self->battlefieldArea.cards.getByIndex(f)) continue;
                    testsupport::dragHandCard(*engine, *self, h, f);
                    taken.insert(f);
                    break;
                }
            }
            if (controller()->canCastSpell(1)) {
                auto enemy = std::dynamic_pointer_cast<game::view::component::combat::Character>(view->getCharacter(2));
                ASSERT_NE(enemy, nullptr);
                const auto hero = enemy->getAvatar()->getGlobalCenterCoords();
                testsupport::aimSpell(*engine, *self, 1, hero.x, hero.y);
            }
            settleCombat();
            checkExactlyOnce("turn " + std::to_string(turn));
            if (model.isFinished) break;
            const auto button = testsupport::centreOf(view->endTurnButton());
            testsupport::tapAt(*engine, button.x, button.y);
            run([&] { return (controller()->isOwnTurn() && queueIdle()) || model.isFinished; }, 90000);
            idleFrames(30);
            checkExactlyOnce("turn " + std::to_string(turn) + " ended");
        }
        ASSERT_TRUE(model.isFinished);
        ASSERT_TRUE(run([&] {
            auto o = game()->view->getCurrentOverlay();
            return o && std::string(o->typeName()) == "game.view.overlay.combat.Result";
        }, 30000)) << scene();
        auto result = std::dynamic_pointer_cast<game::view::overlay::combat::Result>(game()->view->getCurrentOverlay());
        ASSERT_NE(result, nullptr);
        // A tap anywhere (here beside the reward tiles) closes it once the rewards are in.
        ASSERT_TRUE(run([&] { return result->isCloseAllowed; }, 30000));
        idleFrames(60);
        testsupport::tapAt(*engine, 20, 384);
        ASSERT_TRUE(run([&] { return scene() == "game.campaign.world" || scene() == "game.city"; })) << scene();
        idleFrames(30);
        checkExactlyOnce("combat's end");
    }

    // Every combat request the client sent was handled by the devserver exactly once. The devserver
    // keeps the latest MAX_KEPT requests and dispatches, so this runs after every turn (far fewer
    // messages): each request id it kept was dispatched, and no id was dispatched twice. The
    // dispatches reach further back than the requests (each dispatch has a request), so the
    // dispatch of every kept request is still there.
    static constexpr const char* COMBAT_REQUESTS[] = {"playCard", "castSpell", "endTurn", "clientReady", "animationComplete"};
    void checkExactlyOnce(const std::string& where) {
        for (const char* method : COMBAT_REQUESTS) {
            const auto sent = combatSocket.requestIdsOf(method);
            const auto handled = combatSocket.dispatchedIdsOf(method);
            std::map<std::string, int> times;
            for (const auto& id : handled) ++times[id];
            for (const auto& [id, n] : times) EXPECT_EQ(n, 1) << where << ": " << method << " " << id << " handled " << n << " times";
            for (const auto& id : std::set<std::string>(sent.begin(), sent.end())) {
                EXPECT_EQ(times.count(id), 1u) << where << ": " << method << " " << id << " sent but never handled";
                checkedIds[method].insert(id);
            }
        }
    }
    // Counts the requests checked since the last report (the devserver's records still hold
    // those of the combat before).
    void reportExactlyOnce(const std::string& what) {
        std::printf("%s: requests handled exactly once:", what.c_str());
        for (const char* method : COMBAT_REQUESTS) {
            std::size_t n = 0;
            for (const auto& id : checkedIds[method]) n += reportedIds[method].insert(id).second ? 1 : 0;
            std::printf(" %s %zu,", method, n);
        }
        std::printf("\n");
    }

    std::map<std::string, std::set<std::string>> checkedIds, reportedIds;
    FrameCpu frameCpu;
    double longestFrameCpuMs = 0;
    std::string longestFrameAt;
    std::vector<double> frameMs, frameCpuMs, frameDriverMs;
};

TEST_F(Soak, SuspendResumeCyclesAndRestartsOverTheCityTheMissionAndACombat) {
    const int cycles = setting("ORV_SOAK_CYCLES", 1000), restarts = setting("ORV_SOAK_RESTARTS", 100);
    struct Screen {
        const char* name;
        std::function<void()> show;
        // After a resume: the screen is whole again (a reload opens the combat with its opening).
        std::function<bool()> shown;
    };
    const std::vector<Screen> screens = {
        {"city", [&] { toCity(); }, [&] { return scene() == "game.city"; }},
        {"mission", [&] { toMission(); }, [&] { return scene() == "game.campaign.world"; }},
        {"combat", [&] {
             if (scene() != "game.combat") startCombat();
         }, [&] { return combatShown(); }},
    };
    // ORV_SOAK_SCREENS (e.g. "combat") runs the share of those screens only, so that the screens
    // can run in processes side by side.
    const char* only = std::getenv("ORV_SOAK_SCREENS");
    // The combat stays on its first turn: the devserver's turn timer runs on the wall clock, and a
    // combat that moved on shows other cards than the one the figures were first taken on.
    combat->setMaxTurnDuration(24 * 3600);
    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t s = 0; s < screens.size(); ++s) {
        const auto& screen = screens[s];
        if (only && *only && std::string(only).find(screen.name) == std::string::npos) continue;
        const int n = cycles / 3 + (static_cast<int>(s) < cycles % 3 ? 1 : 0);
        const int r = restarts / 3 + (static_cast<int>(s) < restarts % 3 ? 1 : 0);
        screen.show();
        std::optional<Figures> shortBase, longBase;
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(std::string(screen.name) + " cycle " + std::to_string(i));
            screen.show();
            if (::testing::Test::HasFatalFailure()) return;
            const bool long_ = i % 2 == 1;  // past the 30 s reload limit
            core::suspendResumeHandler()->onSuspend();
            // Time away: the frame loop stands still meanwhile (the frames it missed are dropped).
            auto* clock = engine->runtime().manualClock();
            clock->set(clock->nowMs() + (long_ ? 31000 : 2000));
            core::suspendResumeHandler()->onResume();
            ASSERT_TRUE(run([&] {
                auto h = core::suspendResumeHandler();
                return h && !h->reloading() && game() && game()->initialized && scene().rfind("game.", 0) == 0 &&
                       scene() != "game.main";
            }, 30000)) << scene();
            ASSERT_TRUE(run(screen.shown, 60000)) << scene();
            forgetLeftSessions();
            idleFrames(20);
            // A reload rebuilds the screen, a short resume keeps it as it was: each kind of cycle is
            // held to a base of its own kind, taken after one cycle of each.
            auto& base = long_ ? longBase : shortBase;
            if (i == 2 || i == 3) base = figures();
            if (std::getenv("ORV_SOAK_TRACE")) report(std::string(screen.name) + " cycle " + std::to_string(i), figures());
            if (i > 3 && (i % 50 == 49 || i % 50 == 48 || i == n - 1)) {
                const auto now = figures();
                expectWithin(*base, now, std::string(screen.name) + (long_ ? " long" : " short") + " cycle " + std::to_string(i));
            }
        }
        if (shortBase) report(std::string(screen.name) + ": after warm-up, short cycle", *shortBase);
        if (longBase) report(std::string(screen.name) + ": after warm-up, long cycle", *longBase);
        if (n > 0) report(std::string(screen.name) + ": after " + std::to_string(n) + " cycles", figures());
        std::optional<Figures> restartBase;
        for (int i = 0; i < r; ++i) {
            SCOPED_TRACE(std::string(screen.name) + " restart " + std::to_string(i));
            screen.show();
            if (::testing::Test::HasFatalFailure()) return;
            lobby::controller::Application::restartClient();
            ASSERT_TRUE(run([&] { return game() && game()->initialized && scene() != "game.main" && scene().rfind("game.", 0) == 0; }, 30000))
                << scene();
            forgetLeftSessions();
            idleFrames(20);
            if (i == 2) restartBase = figures();  // caches of the screens fill over the first restarts
            if (std::getenv("ORV_SOAK_TRACE")) report(std::string(screen.name) + " restart " + std::to_string(i), figures());
            if (restartBase && (i % 10 == 9 || i == r - 1)) expectWithin(*restartBase, figures(), std::string(screen.name) + " restart " + std::to_string(i));
        }
        if (restartBase) report(std::string(screen.name) + ": after 3 restarts", *restartBase);
        if (r > 0) report(std::string(screen.name) + ": after " + std::to_string(r) + " restarts", figures());
    }
    std::printf("lifecycle: %d cycles and %d restarts in %.0f s\n", cycles, restarts,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

TEST_F(Soak, CombatsInARowAgainstTheComputer) {
    const int combats = setting("ORV_SOAK_COMBATS", 20);
    std::optional<Figures> base;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < combats; ++i) {
        SCOPED_TRACE("combat " + std::to_string(i));
        startCombat();
        if (::testing::Test::HasFatalFailure()) return;
        playCombat();
        if (::testing::Test::HasFatalFailure()) return;
        toCity();
        // The GL driver's caches of shader variants fill over the first combats.
        if (i == 2) {
            base = figures();
            report("after three combats", *base);
        } else if (base) {
            expectWithin(*base, figures(), "combat " + std::to_string(i));
        } else {
            report("after combat " + std::to_string(i), figures());
        }
    }
    if (combats > 0) report("after " + std::to_string(combats) + " combats", figures());
    reportExactlyOnce("combats");
    std::printf("play: %d combats in %.0f s\n", combats, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

// A seeded schedule: before each turn one fault of the combat socket, the push socket or the game
// endpoint, cleared at the next turn.
TEST_F(Soak, CombatsUnderSeededNetworkFaults) {
    auto& socket = combatSocket;
    std::optional<Figures> base;
    for (const unsigned seed : seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::map<std::string, int> applied;
        auto clear = [&] {
            socket.withholdAcknowledgements(false);
            socket.duplicateAcknowledgements(false);
            socket.duplicateEvents(false);
            socket.setAcknowledgementDelay(0);
            socket.refuseConnections(false);
            server->clearMethodControls();
        };
        // HTTP faults on the combat's start: refused, then an answer that is not JSON.
        const int startFault = static_cast<int>(random() % 3);
        if (startFault == 1) server->refuseMethod("Pve.startFightCampaign", {"internal_error"});
        if (startFault == 2) server->dropMethod("Pve.startFightCampaign");
        if (startFault) ++applied[startFault == 1 ? "http error" : "not json"];
        startCombat([&] { server->clearMethodControls(); });
        clear();
        if (::testing::Test::HasFatalFailure()) return;
        playCombat([&](int) {
            clear();
            switch (random() % 8) {
                case 0: socket.dropAcknowledgements(1); ++applied["dropped ack"]; break;
                case 1: socket.duplicateAcknowledgements(true); ++applied["doubled ack"]; break;
                case 2: socket.duplicateEvents(true); ++applied["doubled event"]; break;
                case 3: socket.setAcknowledgementDelay(static_cast<int>(200 + random() % 2500)); ++applied["delayed ack"]; break;
                case 4: socket.withholdAcknowledgements(true); ++applied["withheld ack"]; break;
                case 5: socket.closeConnections(); ++applied["closed connection"]; break;
                case 6:
                    socket.refuseConnections(true);
                    socket.closeConnections();
                    ++applied["refused connect"];
                    break;
                default: break;  // a quiet turn
            }
            // A withheld acknowledgement and a refused connect last a moment (up to 3 s of frames),
            // then the server recovers: a server that never answers again is not a fault the
            // client can outlast.
            idleFrames(static_cast<int>(30 + random() % 150));
            socket.withholdAcknowledgements(false);
            socket.refuseConnections(false);
        });
        clear();
        if (::testing::Test::HasFatalFailure()) return;
        toCity();
        reportExactlyOnce("seed " + std::to_string(seed));
        std::printf("seed %u:", seed);
        for (const auto& [fault, n] : applied) std::printf(" %s %d,", fault.c_str(), n);
        std::printf("\n");
        if (!base) {
            base = figures();
        } else {
            expectWithin(*base, figures(), "seed " + std::to_string(seed));
        }
    }
    if (base) report("after the fault runs", figures());
}

}  // namespace
