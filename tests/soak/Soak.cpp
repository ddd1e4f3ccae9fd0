// The whole client under long use and a misbehaving network, headless on the manual clock against
// the devserver on loopback. Run on request (not part of the test suite): build/soak, with
//   ORV_SOAK_CYCLES    suspend and resume cycles (1000; every other one past the reload limit)
//   ORV_SOAK_RESTARTS  full restarts (100)
//   ORV_SOAK_COMBATS   combats in a row against the computer (20)
//   ORV_SOAK_SEEDS     fault schedules, comma-separated seeds (1,2,3), each one combat
// It prints the figures of each phase: live display objects by kind, pending timers and
// transitions, observable subscriptions, open sockets and descriptors, resident memory, and the
// longest frame. Growth beyond the bounds below, a frame over 100 ms, or a combat request that the
// devserver handled other than exactly once fails the run.
#include <dirent.h>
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
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/element/card/Combat.h"
#include "game/view/overlay/combat/Result.h"
#include "game/view/scene/Combat.h"
#include "lobby/controller/Application.h"
#include "platform/display/DisplayObject.h"
#include "support/PushRoad.h"

namespace {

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

    std::string line() const {
        std::ostringstream o;
        o << "objects " << objects << ", timers " << timers << ", transitions " << transitions << ", subscriptions "
          << subscriptions << ", sockets " << sockets << ", descriptors " << descriptors << ", resident " << residentKb / 1024
          << " MB";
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
// caches of textures, glyphs and preloaded effects fill during the warm-up and stay.
struct Bounds {
    std::size_t objects = 64, timers = 32, transitions = 16, subscriptions = 64;
    int sockets = 0, descriptors = 4;
    long residentKb = 48 * 1024;
};

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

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
        if (!frameMs.empty()) {
            std::sort(frameMs.begin(), frameMs.end());
            const auto over = frameMs.end() - std::upper_bound(frameMs.begin(), frameMs.end(), 100.0);
            std::printf("frames: %ld, median %.1f ms, 99th percentile %.1f ms, longest %.1f ms, %ld over 100 ms\n", frames,
                        frameMs[frameMs.size() / 2], frameMs[frameMs.size() * 99 / 100], longestFrameMs, static_cast<long>(over));
        }
        EXPECT_LE(longestFrameMs, 100.0) << "a frame took longer than 100 ms";
    }

    std::shared_ptr<game::controller::Combat> controller() const { return game()->getController<game::controller::Combat>("combat"); }

    // One frame of the manual clock, timed by the wall clock (layout, animation, drawing).
    void frame(double ms = 1000.0 / 60) {
        const auto t0 = std::chrono::steady_clock::now();
        engine->runtime().advance(ms);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        longestFrameMs = std::max(longestFrameMs, took);
        frameMs.push_back(took);
        ++frames;
    }
    // Frames until `done`, giving the loopback servers real time between them.
    bool run(const std::function<bool()>& done, double realMs = 20000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(realMs);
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
        return f;
    }
    // Fails when `now` grew past `base` by more than the bounds.
    void expectWithin(const Figures& base, const Figures& now, const std::string& where) const {
        const Bounds b;
        EXPECT_LE(now.objects, base.objects + b.objects) << where << ": " << now.topKinds() << " (was " << base.topKinds() << ")";
        EXPECT_LE(now.timers, base.timers + b.timers) << where;
        EXPECT_LE(now.transitions, base.transitions + b.transitions) << where;
        EXPECT_LE(now.subscriptions, base.subscriptions + b.subscriptions) << where;
        EXPECT_LE(now.sockets, base.sockets + b.sockets) << where;
        EXPECT_LE(now.descriptors, base.descriptors + b.descriptors) << where;
        EXPECT_LE(now.residentKb, base.residentKb + b.residentKb) << where;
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
        ASSERT_TRUE(run([&] { return game::model::Combat::instance().isFinished || (view->isOpened() && controller()->isOwnTurn() && queueIdle()); }, 60000));
    }

    void dragHandCard(game::view::component::combat::Character& side, int slot, int field) {
        auto card = side.getHand()->getCard(slot);
        auto target = side.battlefieldArea()->getField(field);
        if (!card || !target) return;
        const auto c = card->localToContent(card->contentWidth() / (2 * card->xScale), card->contentHeight() / (2 * card->yScale));
        const auto to = target->getGlobalCenterCoords();
        auto& input = engine->display().input();
        input.injectTouch("began", c.x, c.y);
        frame(10);
        const int steps = std::max(1, static_cast<int>(std::hypot(to.x - c.x, to.y - c.y) / 20));
        for (int i = 1; i <= steps; ++i) {
            input.injectTouch("moved", c.x + (to.x - c.x) * i / steps, c.y + (to.y - c.y) * i / steps);
            frame(5);
        }
        input.injectTouch("ended", to.x, to.y);
        frame(10);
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
                    dragHandCard(*self, h, f);
                    taken.insert(f);
                    break;
                }
            }
            if (controller()->canCastSpell(1)) controller()->castSpell(1, std::stoi(model.enemyGroup), 0);
            settleCombat();
            if (model.isFinished) break;
            view->endTurnButton()->onTap();
            run([&] { return (controller()->isOwnTurn() && queueIdle()) || model.isFinished; }, 90000);
            idleFrames(30);
        }
        ASSERT_TRUE(model.isFinished);
        ASSERT_TRUE(run([&] {
            auto o = game()->view->getCurrentOverlay();
            return o && std::string(o->typeName()) == "game.view.overlay.combat.Result";
        }, 30000)) << scene();
        auto result = std::dynamic_pointer_cast<game::view::overlay::combat::Result>(game()->view->getCurrentOverlay());
        ASSERT_NE(result, nullptr);
        // A tap anywhere closes it once the rewards are in.
        ASSERT_TRUE(run([&] { return result->isCloseAllowed; }, 30000));
        idleFrames(60);
        result->onTap({});
        ASSERT_TRUE(run([&] { return scene() == "game.campaign.world" || scene() == "game.city"; })) << scene();
        idleFrames(30);
    }

    // Every combat request the client sent was handled by the devserver exactly once.
    void expectExactlyOnce(const std::string& where) {
        for (const char* method : {"playCard", "castSpell", "endTurn", "clientReady", "animationComplete"}) {
            const auto sent = combatSocket.requestIdsOf(method);
            const auto handled = combatSocket.dispatchedIdsOf(method);
            const std::set<std::string> distinct(sent.begin(), sent.end());
            std::map<std::string, int> times;
            for (const auto& id : handled) ++times[id];
            for (const auto& id : distinct) EXPECT_EQ(times[id], 1) << where << ": " << method << " " << id;
            EXPECT_EQ(handled.size(), distinct.size()) << where << ": " << method;
        }
    }

    double longestFrameMs = 0;
    long frames = 0;
    std::vector<double> frameMs;
};

TEST_F(Soak, SuspendResumeCyclesAndRestartsOverTheCityTheMissionAndACombat) {
    const int cycles = setting("ORV_SOAK_CYCLES", 1000), restarts = setting("ORV_SOAK_RESTARTS", 100);
    struct Screen {
        const char* name;
        std::function<void()> show;
    };
    const std::vector<Screen> screens = {
        {"city", [&] { toCity(); }},
        {"mission", [&] { toMission(); }},
        {"combat", [&] {
             if (scene() != "game.combat") startCombat();
         }},
    };
    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t s = 0; s < screens.size(); ++s) {
        const auto& screen = screens[s];
        const int n = cycles / 3 + (static_cast<int>(s) < cycles % 3 ? 1 : 0);
        const int r = restarts / 3 + (static_cast<int>(s) < restarts % 3 ? 1 : 0);
        screen.show();
        std::optional<Figures> base;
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
            idleFrames(20);
            if (i == 1) base = figures();  // after one short and one long cycle
            if (base && (i % 50 == 49 || i == n - 1)) {
                const auto now = figures();
                expectWithin(*base, now, std::string(screen.name) + " cycle " + std::to_string(i));
            }
        }
        if (base) report(std::string(screen.name) + ": after warm-up", *base);
        if (n > 0) report(std::string(screen.name) + ": after " + std::to_string(n) + " cycles", figures());
        std::optional<Figures> restartBase;
        for (int i = 0; i < r; ++i) {
            SCOPED_TRACE(std::string(screen.name) + " restart " + std::to_string(i));
            screen.show();
            if (::testing::Test::HasFatalFailure()) return;
            lobby::controller::Application::restartClient();
            ASSERT_TRUE(run([&] { return game() && game()->initialized && scene() != "game.main" && scene().rfind("game.", 0) == 0; }, 30000))
                << scene();
            idleFrames(20);
            if (i == 0) restartBase = figures();
            if (restartBase && (i % 10 == 9 || i == r - 1)) expectWithin(*restartBase, figures(), std::string(screen.name) + " restart " + std::to_string(i));
        }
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
        if (i == 0) {
            base = figures();
            report("after the first combat", *base);
        } else {
            expectWithin(*base, figures(), "combat " + std::to_string(i));
        }
    }
    if (combats > 0) report("after " + std::to_string(combats) + " combats", figures());
    expectExactlyOnce("combats");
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
    expectExactlyOnce("fault runs");
}

}  // namespace
