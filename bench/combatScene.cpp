// Frame cost of the real combat screen headless: the whole client on the manual clock against the
// devserver on loopback starts a campaign combat and plays it to its result with synthetic touches
// (hand cards dragged onto free fields with the card tilt on, one move a frame; the first spell's
// ring dragged onto the opponent's hero; the end-turn button), one 33 ms frame at a time.
//
// Every frame is timed and filed under the moment it belongs to: the opening (versus intro, arena
// build-up, deal-in, turn banner), a drag with tilt (press to landing), a spell cast (aim, cast,
// projectile and impact), a turn change (the end-turn tap to the next own turn: the opponent's
// plays and the round's attacks), a death (any frame with a card's death effect running) and rest
// (the own turn with nothing moving). Per moment it prints the main thread's CPU time per frame
// (CLOCK_THREAD_CPUTIME_ID: the software renderer's worker threads, the devserver's threads and the
// machine's load do not count), the wall time per frame (each frame waits for the GPU with
// glFinish, so the software renderer's full-screen lava is inside it) and the renderer's draw calls:
// the mean, the most, and the most of the frames that made texts or pictures after their atlas page
// was drawn from (each of those draws in calls of its own for that one frame).
//
// Bounds: mean CPU per frame of every moment at most 8 ms, at most 60 draw calls in every frame of
// the combat (those that made atlas parts late included), no frame of the combat over 16 ms of CPU.
// The longest wall frame is printed beside them. Exit status 1 when a bound is exceeded or the combat could not be played.
//
// Run: build/bench/bench_combatScene   (ORV_BENCH_SHOTS=1 also saves the screen of each moment
// under build/bench-combat-scene/)
#include <GLES2/gl2.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "connection/Server.h"
#include "game/controller/Combat.h"
#include "game/model/Combat.h"
#include "game/model/combat/character/Abstract.h"
#include "game/model/Inventory.h"
#include "game/model/inventory/Decks.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/component/combat/spellbar/spell/Targeting.h"
#include "game/view/element/card/Compact.h"
#include "game/view/overlay/combat/Result.h"
#include "game/view/scene/Combat.h"
#include "gameconfig.h"
#include "platform/display/Group.h"
#include "support/PushRoad.h"

namespace {

namespace side = game::view::component::combat;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The frames of one moment.
struct Moment {
    std::vector<double> cpuMs, wallMs;
    std::vector<int> drawCalls, lateParts;

    void add(double cpu, double wall, int calls, int late) {
        cpuMs.push_back(cpu);
        wallMs.push_back(wall);
        drawCalls.push_back(calls);
        lateParts.push_back(late);
    }
    static double mean(const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0 : s / static_cast<double>(v.size());
    }
    static double percentile(std::vector<double> v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
    }
    static double most(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
    double meanDrawCalls() const {
        double s = 0;
        for (int x : drawCalls) s += x;
        return drawCalls.empty() ? 0 : s / static_cast<double>(drawCalls.size());
    }
    // The most of the frames that made no atlas part late (or of those that did).
    int mostDrawCalls(bool withLateParts) const {
        int most = 0;
        for (std::size_t i = 0; i < drawCalls.size(); ++i)
            if ((lateParts[i] > 0) == withLateParts) most = std::max(most, drawCalls[i]);
        return most;
    }
};

class CombatSceneBench : public testsupport::PushRoad {
public:
    CombatSceneBench() : PushRoad("bench-combat-scene") { drawn = true; }

    // Plays the combat and prints the figures; false when the combat could not be played or a
    // bound was exceeded.
    bool run() {
        SetUp();
        if (!HasFatalFailure()) play();
        const bool played = !HasFatalFailure() && finished_;
        TearDown();
        const bool within = printFigures();
        if (!played) std::printf("the scripted combat did not reach its result\n");
        return played && within;
    }

private:
    void TestBody() override {}

    std::shared_ptr<game::controller::Combat> controller() const { return game()->getController<game::controller::Combat>("combat"); }
    std::shared_ptr<game::view::scene::Combat> view() const {
        return std::dynamic_pointer_cast<game::view::scene::Combat>(game()->view->getScene("combat"));
    }
    bool queueIdle() const {
        auto q = controller()->queue();
        return q && q->size() == 0 && !q->processing;
    }

    // Whether a card on either side's fields is dying.
    bool deathRunning() const {
        auto scene = view();
        if (!scene) return false;
        for (int group = 1; group <= 2; ++group) {
            auto character = scene->getCharacter(group);
            auto area = character ? character->battlefieldArea() : nullptr;
            if (!area) continue;
            for (int f = 1; f <= 5; ++f) {
                auto card = std::dynamic_pointer_cast<platform::Group>(area->getCard(f));
                if (!card) continue;
                for (const auto& child : card->children())
                    if (std::string(child->typeName()) == "game.view.effect.combat.card.Death") return true;
            }
        }
        return false;
    }
    int boardCards() const {
        auto& model = game::model::Combat::instance();
        int n = 0;
        for (const game::model::combat::character::Abstract* c : {static_cast<game::model::combat::character::Abstract*>(model.self.get()), static_cast<game::model::combat::character::Abstract*>(model.enemy.get())})
            for (int f = 1; f <= 5; ++f)
                if (c && c->battlefieldArea.cards.getByIndex(f)) ++n;
        return n;
    }

    // One 33 ms frame of the manual clock, timed, then 1 ms of real time for the loopback servers.
    void frame() {
        const bool dying = inCombat_ && deathRunning();
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuMs();
        engine->runtime().advanceFrames(1);
        glFinish();
        const double cpu = threadCpuMs() - c0;
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
        if (inCombat_) {
            const auto stats = engine->renderer()->lastFrameStats();
            const int calls = stats.drawCalls, late = stats.lateParts;
            const std::string moment = dying || deathRunning() ? "death" : phase_;
            auto& m = moments_[moment];
            if (cpu > longestCpuMs_) {
                longestCpuMs_ = cpu;
                longestAt_ = moment + " frame " + std::to_string(m.cpuMs.size() + 1);
            }
            m.add(cpu, wall, calls, late);
            if (phase_ == "turn change") turnFrames_.add(cpu, wall, calls, late);
            combatFrames_.add(cpu, wall, calls, late);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool frames(const std::function<bool()>& done, double realMs = 60000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(realMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
        }
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void settleCombat() {
        frames([&] { return !connection::combat().outstandingId() && !connection::combat().hasWaiting() && queueIdle(); });
        frames(2);
    }
    void shot(const std::string& name) {
        if (const char* s = std::getenv("ORV_BENCH_SHOTS"); s && *s == '1') saveShot("bench-combat-scene", name);
    }

    // Presses `from`, moves to `to` one step a frame, releases.
    void dragFrames(platform::Point from, platform::Point to, double stepPoints) {
        auto& input = engine->display().input();
        input.injectTouch("began", from.x, from.y);
        frame();
        const int steps = std::max(2, static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / stepPoints));
        for (int i = 1; i <= steps; ++i) {
            input.injectTouch("moved", from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            frame();
        }
        input.injectTouch("ended", to.x, to.y);
        frame();
    }
    // Drags the hand card of a slot onto the centre of an own field and waits for its landing.
    bool dragHandCard(side::Character& self, int slot, int field) {
        auto card = self.getHand()->getCard(slot);
        auto target = self.battlefieldArea()->getField(field);
        if (!card || !target) return false;
        const auto sent = combatSocket.requestIdsOf("playCard").size();
        // The middle of a compact card's face (its content box also holds the shadow and the turn).
        auto compact = std::dynamic_pointer_cast<game::view::element::card::Compact>(card);
        const auto c = compact ? card->localToContent(compact->getWidth() / 2, compact->getHeight() / 2)
                               : card->localToContent(card->contentWidth() / (2 * card->xScale), card->contentHeight() / (2 * card->yScale));
        const auto to = target->getGlobalCenterCoords();
        phase_ = "drag with tilt";
        dragFrames({c.x, c.y}, {to.x, to.y}, 25);
        const bool played = frames([&] { return combatSocket.requestIdsOf("playCard").size() > sent; }, 2000);
        if (played && !dragShot_) {
            shot("drag");
            dragShot_ = true;
        }
        settleCombat();
        phase_ = "rest";
        return played;
    }
    // Drags the ring of own spell 1 onto the opponent's hero and waits for the cast to end.
    bool castSpell(side::Character& self, side::Character& enemy) {
        auto spells = self.getSpellbarView()->getSpells();
        if (!spells.count(1)) return false;
        const auto from = spells.at(1)->getTargeting()->localToContent(50, 50);
        const auto to = enemy.getAvatar()->getGlobalCenterCoords();
        const auto sent = combatSocket.requestIdsOf("castSpell").size();
        phase_ = "spell cast";
        dragFrames({from.x, from.y}, {to.x, to.y}, 40);
        const bool cast = frames([&] { return combatSocket.requestIdsOf("castSpell").size() > sent; }, 2000);
        if (cast && !spellShot_) {
            frames(8);
            shot("spell");
            spellShot_ = true;
        }
        settleCombat();
        phase_ = "rest";
        return cast;
    }

    void play() {
        gameconfig().cardTilt = true;
        reachCity();
        if (HasFatalFailure()) return;
        auto deckId = game()->getModel<game::model::Inventory>("inventory")->decks->getSelectedDeckId("pve");
        ASSERT_TRUE(deckId.has_value());
        auto control = controller();
        control->startPveCampaign(*deckId, 1, 1, "easy");
        ASSERT_TRUE(frames([&] { return scene() == "game.combat"; }, 20000)) << scene();
        auto combatView = view();
        ASSERT_NE(combatView, nullptr);
        auto& model = game::model::Combat::instance();
        inCombat_ = true;
        phase_ = "opening";
        frames(30);
        shot("opening");
        ASSERT_TRUE(frames([&] { return combatView->isOpened() && control->isOwnTurn() && queueIdle(); }, 120000));
        settleCombat();
        phase_ = "rest";
        frames(30);
        auto self = std::dynamic_pointer_cast<side::Character>(combatView->getCharacter(1));
        auto enemy = std::dynamic_pointer_cast<side::Character>(combatView->getCharacter(2));
        ASSERT_NE(self, nullptr);
        ASSERT_NE(enemy, nullptr);
        for (int turn = 0; !model.isFinished && turn < 60; ++turn) {
            std::set<int> taken;
            for (int h = 1; h <= 3 && !model.isFinished; ++h) {
                if (!control->canPlayCard(h)) continue;
                for (int f = 1; f <= 5; ++f) {
                    if (taken.count(f) || model.self->battlefieldArea.cards.getByIndex(f)) continue;
                    if (dragHandCard(*self, h, f)) ++plays_;
                    taken.insert(f);
                    break;
                }
            }
            if (!model.isFinished && control->canCastSpell(1) && castSpell(*self, *enemy)) ++casts_;
            if (model.isFinished) break;
            phase_ = "rest";
            frames(15);
            if (turn == 2) shot("rest");
            mostBoardCards_ = std::max(mostBoardCards_, boardCards());
            phase_ = "turn change";
            turnFrames_ = {};
            const int boards = boardCards();
            combatView->endTurnButton()->onTap();
            ASSERT_TRUE(frames([&] { return (control->isOwnTurn() && queueIdle()) || model.isFinished; }, 120000)) << "turn " << turn;
            settleCombat();
            ++turns_;
            if (boards >= fullestTurnBoards_) {
                fullestTurnBoards_ = boards;
                fullestTurn_ = turnFrames_;
            }
            phase_ = "rest";
            frames(15);
        }
        ASSERT_TRUE(model.isFinished) << "after " << turns_ << " turns";
        phase_ = "result";
        ASSERT_TRUE(frames([&] {
            auto o = game()->view->getCurrentOverlay();
            return o && std::string(o->typeName()) == "game.view.overlay.combat.Result";
        }, 60000)) << scene();
        inCombat_ = false;
        finished_ = true;
    }

    bool printFigures() {
        bool within = true;
        std::printf("\ncombat: %d turns, %d cards played, %d spells cast, at most %d cards on the boards\n", turns_, plays_, casts_,
                    mostBoardCards_);
        std::printf("%-30s %6s | %-22s | %-22s | %-11s\n", "moment", "frames", "CPU ms/frame mean p95 max",
                    "wall ms/frame mean max", "draw calls mean max, max late");
        auto line = [&](const std::string& name, const Moment& m) {
            if (m.cpuMs.empty()) {
                std::printf("%-30s %6s   (not reached)\n", name.c_str(), "0");
                return;
            }
            const double cpuMean = Moment::mean(m.cpuMs);
            std::string over;
            if (cpuMean > 8) over += "  CPU OVER 8 ms";
            if (std::max(m.mostDrawCalls(false), m.mostDrawCalls(true)) > 60) over += "  DRAW CALLS OVER 60";
            if (!over.empty()) within = false;
            std::printf("%-30s %6zu | %6.2f %6.2f %7.2f | %9.2f %9.2f | %5.1f %4d %4d%s\n", name.c_str(), m.cpuMs.size(), cpuMean,
                        Moment::percentile(m.cpuMs, 0.95), Moment::most(m.cpuMs), Moment::mean(m.wallMs), Moment::most(m.wallMs),
                        m.meanDrawCalls(), m.mostDrawCalls(false), m.mostDrawCalls(true), over.c_str());
        };
        for (const char* name : {"opening", "drag with tilt", "spell cast", "turn change", "death", "rest", "result"}) {
            auto it = moments_.find(name);
            line(name, it == moments_.end() ? Moment{} : it->second);
        }
        line("turn change, fullest (" + std::to_string(fullestTurnBoards_) + " on boards)", fullestTurn_);
        line("whole combat", combatFrames_);
        const double longestCpu = Moment::most(combatFrames_.cpuMs), longestWall = Moment::most(combatFrames_.wallMs);
        std::printf("longest frame of the combat: %.1f ms CPU (%s), %.1f ms wall%s\n", longestCpu, longestAt_.c_str(), longestWall,
                    longestCpu > 16 ? "  CPU OVER 16 ms" : "");
        if (longestCpu > 16) within = false;
        return within;
    }

    bool inCombat_ = false, finished_ = false, dragShot_ = false, spellShot_ = false;
    std::string phase_ = "opening", longestAt_;
    double longestCpuMs_ = 0;
    std::map<std::string, Moment> moments_;
    Moment combatFrames_, turnFrames_, fullestTurn_;
    int turns_ = 0, plays_ = 0, casts_ = 0, mostBoardCards_ = 0, fullestTurnBoards_ = -1;
};

}  // namespace

int main() {
    CombatSceneBench bench;
    return bench.run() ? 0 : 1;
}
