// Frame cost of a combat-sized screen through the whole engine (display tree, snapshots, renderer),
// headless: two hands of 10 compact cards, two boards of 6, two hero portraits and six spell icons.
// "AtRest" draws frames with nothing moving; "TurnChange" starts a turn change every 15 frames (the
// hand that gets the turn highlights its cards, every hand card's mana badge pops to a new value,
// the spells of the two sides swap their dimming, the board cards tilt back) and measures the frames
// of the change. Each frame waits for the GPU (glFinish); the CPU column is the main thread's time.
// Counters: draw calls and quads of the last frame, and the most draw calls of any measured frame.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/model/Card.h"
#include "game/model/hero/Spell.h"
#include "game/view/element/card/Compact.h"
#include "game/view/element/character/Small.h"
#include "game/view/element/spell/Icon.h"
#include "platform/display/Shapes.h"
#include "BenchEngine.h"
#include "platform/engine/Engine.h"

namespace {

namespace card = game::view::element::card;
namespace character = game::view::element::character;
namespace spell = game::view::element::spell;

std::unique_ptr<platform::Engine> makeEngine() { return makeBenchEngine("orv-bench-combat"); }

std::shared_ptr<game::model::Card> cardModel(int id) {
    static const char* elements[] = {"fire", "earth", "water", "air"};
    nlohmann::json r = {{"cardId", id},          {"element", elements[id % 4]}, {"damageBase", 1 + id % 7},
                        {"hpBase", 2 + id % 5},  {"level", 1 + id % 3},         {"mana", id % 6},
                        {"armorBase", id % 2},   {"thornsBase", id % 5 == 0 ? 1 : 0}};
    if (id % 3 == 0) r["charge"] = true;
    if (id % 4 == 1) r["poison"] = true;
    return std::make_shared<game::model::Card>(r);
}

struct Side {
    std::vector<std::shared_ptr<card::Compact>> hand, board;
    std::shared_ptr<character::Small> hero;
    std::vector<std::shared_ptr<spell::Icon>> spells;
};

struct CombatScreen {
    std::shared_ptr<platform::Group> root;
    Side sides[2];
    int turn = 0;
    int change = 0;

    explicit CombatScreen(platform::Engine& engine) {
        root = platform::Group::create();
        engine.display().stage()->insert(root);
        auto background = platform::Rect::create(1365, 768);
        background->setFillColor(0.1f, 0.12f, 0.16f, 1);
        root->insert(background);
        for (int s = 0; s < 2; ++s) {
            Side& side = sides[s];
            const double handY = s == 0 ? 600 : -60, boardY = s == 0 ? 390 : 170;
            for (int i = 0; i < 10; ++i) {
                auto c = card::Compact::create(cardModel(s * 100 + i), false);
                c->xScale = c->yScale = 0.75;
                c->x = 250 + i * 85;
                c->y = handY + std::abs(i - 4.5) * 5;
                c->rotation = (i - 4.5) * 3 * (s == 0 ? 1 : -1);
                if (s == 1) c->showBack();
                root->insert(c);
                side.hand.push_back(c);
            }
            for (int i = 0; i < 6; ++i) {
                auto c = card::Compact::create(cardModel(s * 100 + 50 + i));
                c->xScale = c->yScale = 0.7;
                c->x = 300 + i * 125;
                c->y = boardY;
                root->insert(c);
                side.board.push_back(c);
            }
            side.hero = character::Small::create({.id = 1 + s, .type = "hero", .level = 5 + s});
            side.hero->x = 40;
            side.hero->y = s == 0 ? 440 : 200;
            root->insert(side.hero);
            for (int i = 0; i < 3; ++i) {
                auto model = std::make_shared<game::model::hero::Spell>(
                    nlohmann::json{{"spellId", 3 + i + 3 * s}, {"mana", 1 + i}});
                auto icon = spell::Icon::create(model);
                icon->x = 1150 + i * 70;
                icon->y = s == 0 ? 460 : 230;
                icon->xScale = icon->yScale = 0.7;
                root->insert(icon);
                side.spells.push_back(icon);
            }
        }
    }

    ~CombatScreen() { root->removeSelf(); }

    // The other side gets the turn.
    void turnChange() {
        turn = 1 - turn;
        ++change;
        for (int s = 0; s < 2; ++s) {
            Side& side = sides[s];
            const bool active = s == turn;
            for (std::size_t i = 0; i < side.hand.size(); ++i) {
                auto& c = side.hand[i];
                c->setHighlight(active && i % 2 == 0);
                if (auto front = c->compactFront())
                    if (auto mana = front->badge("mana")) mana->animateChange((change + static_cast<int>(i)) % 7);
            }
            for (auto& c : side.board) {
                c->setDimming(!active);
                c->tilt(0, 0);
            }
            for (auto& icon : side.spells) icon->setDimming(!active);
        }
    }
};

void counters(benchmark::State& state, platform::Engine& engine, int mostDrawCalls) {
    state.counters["drawCalls"] = engine.renderer()->lastFrameStats().drawCalls;
    state.counters["quads"] = engine.renderer()->lastFrameStats().quads;
    state.counters["mostDrawCalls"] = mostDrawCalls;
}

void BM_CombatScreenAtRest(benchmark::State& state) {
    auto engine = makeEngine();
    CombatScreen screen(*engine);
    for (int i = 0; i < 30; ++i) benchFrame(*engine);  // first draws, fades in
    int most = 0;
    for (auto _ : state) {
        benchFrame(*engine);
        most = std::max(most, engine->renderer()->lastFrameStats().drawCalls);
    }
    counters(state, *engine, most);
}
BENCHMARK(BM_CombatScreenAtRest)->Unit(benchmark::kMillisecond);

void BM_CombatScreenTurnChange(benchmark::State& state) {
    constexpr int FRAMES_PER_CHANGE = 15;  // 500 ms: the fades and pops of a change
    auto engine = makeEngine();
    CombatScreen screen(*engine);
    for (int i = 0; i < 30; ++i) benchFrame(*engine);
    int n = 0, most = 0;
    for (auto _ : state) {
        if (n++ % FRAMES_PER_CHANGE == 0) screen.turnChange();
        benchFrame(*engine);
        most = std::max(most, engine->renderer()->lastFrameStats().drawCalls);
    }
    counters(state, *engine, most);
}
BENCHMARK(BM_CombatScreenTurnChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
