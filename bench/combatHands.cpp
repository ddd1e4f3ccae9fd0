// Frame cost of the real combat sides headless (battlefield, both sides with full hands, piles and
// spell bars over the recorded combat snapshot): "HandDragWithTilt" drags an own hand card round a
// circle with the card tilt on, one finger move per frame (samples applied 60 ms late, tilt and
// shadow every frame); "AimSpell" drags the targeting ring of spell 1 with its particle line round
// the same circle. Each frame waits for the GPU (glFinish); the CPU column is the main thread's time.
// Counters: draw calls and quads of the last frame, the most draw calls of any measured frame.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "BenchEngine.h"
#include "game/model/Combat.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Enemy.h"
#include "game/view/component/combat/Self.h"
#include "game/view/component/combat/hand/Self.h"
#include "game/view/component/combat/hand/card/SelfCompact.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/component/combat/spellbar/spell/Targeting.h"
#include "game/view/component/combat/stack/Abstract.h"
#include "game/view/element/combat/Controller.h"
#include "gameconfig.h"
#include "platform/engine/Engine.h"
#include <fstream>

namespace {

namespace side = game::view::component::combat;

nlohmann::json combatSnapshot() {
    std::ifstream in(std::string(ORV_RESOURCE_DIR) + "/../tests/game/model/fixtures/combatInit.json");
    return nlohmann::json::parse(in);
}

// Every drag allowed, nothing sent.
class AllowAll : public game::view::element::combat::Controller {
public:
    bool isOwnTurn() const override { return true; }
    bool canPlayCard(int) const override { return true; }
    bool canCastSpell(int) const override { return true; }
    bool canCharacterCastSpell(int, int) const override { return true; }
};

struct Sides {
    std::shared_ptr<game::model::Combat> combat = std::make_shared<game::model::Combat>();
    std::shared_ptr<platform::Group> animation = platform::Group::create(), dragging = platform::Group::create();
    std::shared_ptr<side::Battlefield> battlefield;
    std::shared_ptr<side::Self> own;
    std::shared_ptr<side::Enemy> enemy;
    AllowAll controller;

    explicit Sides(platform::Engine& engine) {
        game::view::element::combat::Controller::setCurrent(&controller);
        combat->ownedHero = nullptr;
        combat->init(combatSnapshot());
        auto stage = engine.display().stage();
        battlefield = side::Battlefield::create(*combat);
        stage->insert(battlefield);
        battlefield->startAppearAnimation(nullptr, true);
        stage->insert(animation);
        own = side::Self::create(animation, battlefield, combat->character(1));
        enemy = side::Enemy::create(animation, battlefield, combat->character(2));
        own->x = enemy->x = engine.display().contentWidth() / 2 - 512;
        stage->insert(own);
        stage->insert(enemy);
        stage->insert(dragging);
        side::Character::connect(own, enemy, dragging, stage);
        for (auto s : {std::static_pointer_cast<side::Character>(own), std::static_pointer_cast<side::Character>(enemy)}) {
            s->animateStart(nullptr, true);
            s->getHand()->animateFillHand(nullptr, true);
            s->getStack()->animateFillStack(nullptr, true);
        }
        engine.runtime().advance(2000);
    }
    ~Sides() {
        for (auto o : {platform::DisplayObjectPtr(own), platform::DisplayObjectPtr(enemy), platform::DisplayObjectPtr(battlefield),
                       platform::DisplayObjectPtr(animation), platform::DisplayObjectPtr(dragging)})
            o->removeSelf();
        game::view::element::combat::Controller::setCurrent(nullptr);
    }
};

// Presses at `from`, then moves round a circle of 200 points about the screen centre, one move a
// frame, measuring each frame.
void dragRound(benchmark::State& state, platform::Engine& engine, platform::Point from) {
    auto& input = engine.display().input();
    input.injectTouch("began", from.x, from.y);
    engine.runtime().advance(10);
    input.injectTouch("moved", from.x, from.y - 30);
    engine.runtime().advance(40);
    const double cx = engine.display().contentWidth() / 2, cy = 384;
    double angle = 0;
    int mostDrawCalls = 0;
    for (auto _ : state) {
        angle += 0.15;
        input.injectTouch("moved", cx + 200 * std::cos(angle), cy + 200 * std::sin(angle));
        benchFrame(engine);
        mostDrawCalls = std::max(mostDrawCalls, engine.renderer()->lastFrameStats().drawCalls);
    }
    input.injectTouch("ended", cx, cy);
    engine.runtime().advance(500);
    frameCounters(state, engine);
    state.counters["mostDrawCalls"] = mostDrawCalls;
}

void BM_HandDragWithTilt(benchmark::State& state) {
    auto engine = makeBenchEngine("orv-bench-combat-hands");
    gameconfig().cardTilt = true;
    Sides sides(*engine);
    auto hand = std::dynamic_pointer_cast<side::hand::Self>(sides.own->getHand());
    auto card = hand->getSelfCard(2);
    if (!card) {
        state.SkipWithError("no hand card in slot 2");
        return;
    }
    dragRound(state, *engine, card->localToContent(card->getWidth() / 2, card->getHeight() / 2));
    if (card->isDragging) state.SkipWithError("the card is still dragged");
}
BENCHMARK(BM_HandDragWithTilt)->Unit(benchmark::kMillisecond);

void BM_AimSpell(benchmark::State& state) {
    auto engine = makeBenchEngine("orv-bench-combat-hands");
    Sides sides(*engine);
    const auto& spells = sides.own->getSpellbarView()->getSpells();
    if (!spells.count(1)) {
        state.SkipWithError("no spell in slot 1");
        return;
    }
    auto ring = spells.at(1)->getTargeting();
    dragRound(state, *engine, ring->localToContent(50, 50));
}
BENCHMARK(BM_AimSpell)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
