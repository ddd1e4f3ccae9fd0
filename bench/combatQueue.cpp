// The combat engine's CPU cost: reading a full "init" snapshot (three hand cards, five fields and
// three spells on each side) into the combat models, and running 1,000 queued actions through the
// action queue against the recording screen of the tests. "AtOnce" actions call back within their
// step (the synchronous completion chain); "InstantFlag" actions carry `instant` and are each
// waited for by one 200 ms poll of the manual clock, which the loop advances.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/controller/combat/Queue.h"
#include "game/model/Combat.h"
#include "platform/runtime/Runtime.h"
#include "support/combat/FakeScreen.h"

namespace {

// Builds a two-sided combat snapshot as JSON, from card records through combatants to the whole
// message, and times two uses of it. One benchmark reads the snapshot into the shared combat model
// over and over. The other reads it once, builds a fake scene from the filled model, then feeds
// the same thousand actions to a fresh queue in each iteration. Both work on the one model
// instance, so each clears it after its loop.
nlohmann::json cardRecord(int id) {
    return {{"cardId", id},      {"element", "fire"}, {"damageBase", 2}, {"hpBase", 4}, {"level", 1},
            {"mana", "3"},       {"armorBase", 1},    {"thornsBase", 0}, {"damage", "3"}, {"hpMax", 5},
            {"armor", 1},        {"thorns", 0},       {"hp", 4},         {"ready", true}, {"stunned", 0},
            {"values", {{"dmg", 3}}}, {"charge", id % 2 == 0}};
}

// Slots are keyed by strings counting from "1". Card ids are offset from `firstCard` so that none
// repeat: with 100 the fields get 101 to 105 and the hand 111 to 113, clear of the other side's
// 201 and up.
nlohmann::json combatant(int npcId, int firstCard) {
    nlohmann::json r = {{"info", {{"name", "n"}, {"npcId", npcId}, {"heroId", 1}, {"hp", 30}, {"hpBase", 30},
                                  {"hpMax", 30}, {"level", 9}, {"mana", "7"}}},
                        {"cardsLeft", "14"}, {"emoteBlocked", 0}};
    for (int f = 1; f <= 5; ++f) r["cardsActive"][std::to_string(f)] = cardRecord(firstCard + f);
    for (int h = 1; h <= 3; ++h) r["cardsPoolSelection"][std::to_string(h)] = cardRecord(firstCard + 10 + h);
    for (int s = 1; s <= 3; ++s)
        r["spells"][std::to_string(s)] = {
            {"spellId", s},       {"level", 2},     {"mana", s * 2},
            {"values", {{"dmg", 2}}}, {"targetType", s == 3 ? "area" : "single"},
            {"targets", {{"self", {{"hero", true}, {"cardField", true}, {"emptyField", false}, {"cardHand", false}}},
                         {"enemy", {{"hero", true}, {"cardField", true}, {"emptyField", true}, {"cardHand", true}}},
                         {"area", {{"self", false}, {"enemy", true}}}}},
            {"casted", false},    {"locked", false}};
    return r;
}

nlohmann::json fullSnapshot() {
    return {{"characterNr", "1"},
            {"characterTurn", 1},
            {"round", 4},
            {"turnForceTicker", 10},
            {"additionalData", {{"npcLevel", 5}, {"maxTurnDuration", 45}}},
            {"effects", {{"impact", {"a", "b"}}, {"spawn", {"default"}}}},
            {"characters", {{"1", combatant(0, 100)}, {"2", combatant(12, 200)}}}};
}

void BM_CombatInitSnapshot(benchmark::State& state) {
    platform::Runtime runtime{{.manualClock = true}};
    auto& combat = game::model::Combat::instance();
    combat.ownedHero = nullptr;
    const auto snapshot = fullSnapshot();
    for (auto _ : state) {
        // Nothing is cleared between iterations, so from the second one on this runs on a model
        // that is already filled.
        combat.init(snapshot);
        benchmark::DoNotOptimize(combat.self.get());
    }
    combat.clear();
}
BENCHMARK(BM_CombatInitSnapshot)->Unit(benchmark::kMicrosecond);

template <bool INSTANT>
void BM_QueueThousandActions(benchmark::State& state) {
    platform::Runtime runtime{{.manualClock = true}};
    auto& combat = game::model::Combat::instance();
    combat.ownedHero = nullptr;
    combat.init(fullSnapshot());
    auto scene = std::make_shared<testsupport::combat::FakeScene>();
    scene->buildSides(combat);
    nlohmann::json message = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i) {
        // The instant variant highlights slots 1 to 5 of side 1 in turn. The other alternates by
        // parity: i = 7 gives ChangeDamage on side 2, slot 3, with damage 7, while i = 8 gives
        // AddMana on side 1, slot 4, with mana 8.
        nlohmann::json r = INSTANT ? nlohmann::json{{"actionName", "HighlightCard"}, {"characterNr", 1},
                                                    {"cardIndex", 1 + i % 5}, {"instant", true}}
                                   : nlohmann::json{{"actionName", i % 2 ? "ChangeDamage" : "AddMana"},
                                                    {"characterNr", 1 + i % 2}, {"cardIndex", 1 + i % 5},
                                                    {"damage", i}, {"mana", i % 10}};
        r["id"] = i;
        message.push_back(r);
    }
    for (auto _ : state) {
        auto queue = game::controller::combat::Queue::create();
        queue->activate(scene);
        queue->addActions(scene, message);
        while (INSTANT && (queue->processing || queue->size() > 0)) runtime.advance(200);
        // Without INSTANT the clock is never advanced, so this checks that the whole chain
        // completed inside `addActions`.
        if (queue->processing) state.SkipWithError("the queue did not finish");
        // The scene outlives the iterations; without this its recorded calls would pile up from
        // one to the next.
        scene->rec->calls.clear();
    }
    combat.clear();
}
// An iteration covers 1,000 actions, so a result in milliseconds reads directly as microseconds
// per action.
BENCHMARK(BM_QueueThousandActions<false>)->Name("BM_QueueThousandActions/AtOnce")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueThousandActions<true>)->Name("BM_QueueThousandActions/InstantFlag")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
