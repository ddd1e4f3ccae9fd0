// Reading an "Init.get" answer into the game's models, along the client's own path: the answer's
// body through the connection's answer handling (the bounded parse, the success check) to the
// snapshot controller, which reads the result into fresh models. Two snapshots:
//  - synthetic: 500 cards, 12 heroes, 20 decks, 31 x 31 mine fields all revealed, the tutorial set
//    and 40 battle sets of four battles on three difficulties, 200 achievements of five steps, the
//    shop, the city and both server events, every record filled;
//  - devserver: the devserver's own answer to "Init.get" for a new character.
// "Decode" is the parse alone, "ReadIntoModels" the controller on the decoded result, "AnswerToModels"
// the whole way. Bound: AnswerToModels at most 15 ms a snapshot (mean wall time), on both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "GameWorld.h"
#include "connection/JsonRpc.h"
#include "game/controller/Application.h"
#include "game/model/Achievements.h"
#include "game/model/Audio.h"
#include "game/model/Campaign.h"
#include "game/model/Character.h"
#include "game/model/Checkpoints.h"
#include "game/model/City.h"
#include "game/model/Config.h"
#include "game/model/Events.h"
#include "game/model/Inventory.h"
#include "game/model/Mine.h"
#include "game/model/Shop.h"
#include "game/model/Taxes.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/Runtime.h"
#include "Bounds.h"

namespace {

using nlohmann::json;

// Ids start at seed * 10, so lists of up to ten spells with different seeds never share an id:
// seed 3 with six spells gives 30 to 35. The heal value is a string beside a numeric dmg, which
// makes the reader handle both forms.
json spells(int n, int seed) {
    json list = json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"spellId", seed * 10 + i}, {"level", 1 + i % 3}, {"mana", 2 + i}, {"values", {{"dmg", i + 1}, {"heal", "2"}}}});
    return list;
}

// Builds the result part of the synthetic answer from fixed formulas, with nothing random, so each
// run decodes the same data. Several numbers are written as strings on purpose of coverage: a
// model has to accept either form.
json snapshot() {
    static const char* elements[] = {"fire", "earth", "water", "air"};
    json cards = json::array();
    for (int id = 1; id <= 500; ++id) {
        // The values of the card one level up, nested into the card below as nextLevel. Its id is
        // a number, while the card's own id is a string.
        json next = {{"cardId", id}, {"element", elements[id % 4]}, {"damageBase", id % 7 + 1}, {"hpBase", 3 + id % 5}, {"damage", 8},
                     {"hpMax", 9}, {"level", 2 + id % 3}, {"mana", id % 6}, {"maxInDeck", 2}};
        // The explicit json::array matters: a braced list whose elements are all pairs starting
        // with a string would become an object. The modulo terms vary the flags, so card 15 has
        // both charge and poison and card 1 has neither.
        cards.push_back({{"cardId", std::to_string(id)}, {"element", elements[id % 4]}, {"values", {{"dmg", 2}, {"poison", 1}}},
                         {"skillInfos", json::array({{{"skill", "charge"}}, {{"skill", "poison"}}})}, {"damageBase", id % 7},
                         {"hpBase", std::to_string(2 + id % 5)}, {"damage", 5}, {"hpMax", 6}, {"level", 1 + id % 3}, {"mana", id % 6},
                         {"armorBase", id % 2}, {"armor", 1}, {"thornsBase", 0}, {"thorns", 0}, {"charge", id % 3 == 0},
                         {"poison", id % 5 == 0}, {"doubleAttack", false}, {"xp", 30}, {"xpMax", 120}, {"step", 1},
                         {"stepMax", 3}, {"maxInDeck", 2}, {"upgradeCosts", 50}, {"nextLevel", next}});
    }
    json heroes = json::array();
    for (int id = 1; id <= 12; ++id)
        heroes.push_back({{"heroId", id}, {"level", id % 10 + 1}, {"spells", spells(6, id)},
                          {"nextSpellUnlocks", json::array({{{"id", id * 10 + 7}, {"level", 8}}})}});
    json decks = json::array();
    // Each deck takes 30 different cards: i * 7 reaches at most 203, so the modulo by 500 cannot
    // repeat an id within a deck, and the + 1 keeps ids within the 1 to 500 built above. Deck 1
    // starts with cards 32, 39 and 46. Hero ids likewise stay within 1 to 12.
    for (int id = 1; id <= 20; ++id) {
        json c = json::array();
        for (int i = 0; i < 30; ++i) c.push_back((id * 31 + i * 7) % 500 + 1);
        decks.push_back({{"deckId", id}, {"deckName", "Deck " + std::to_string(id)}, {"heroId", id % 12 + 1}, {"cards", c}});
    }
    // Set 0 comes on top of the 40 counted by battlesetAmount, so the loop runs 41 times. Sets 0
    // to 19 are completed on each difficulty and the rest on none, which gives the reader both
    // states.
    json battlesets = json::array();
    for (int set = 0; set <= 40; ++set) {
        json battles = json::object();
        // Battles are keyed by their number as text, "1" to "4", in an object rather than an
        // array. The npc id set * 4 + b is unique to a battle across the sets: set 2, battle 3
        // gives 11.
        for (int b = 1; b <= 4; ++b) {
            json battle = json::object();
            for (const char* d : {"easy", "medium", "hard"})
                battle[d] = {{"completed", set < 20},
                             {"rewards", {{"xp", 100 * b}, {"gold", "250"}, {"reduced", set % 2 == 0}}},
                             {"npc", {{"id", set * 4 + b}, {"level", set + 1}, {"hp", 30 + set}, {"spells", spells(3, set)}}},
                             {"legend", {{"name", "npc"}}}};
            battles[std::to_string(b)] = battle;
        }
        battlesets.push_back({{"id", set}, {"finishedDifficulty", set < 20 ? "hard" : "none"}, {"finishedBattle", 4}, {"battles", battles}});
    }
    // All 961 fields, row by row. The field type runs from -1 to 5 and the quality from 0 to 3: x
    // 3, y 4 gives 12 % 7 - 1 = 4 and quality 3.
    json map = json::array();
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x)
            map.push_back({{"x", x}, {"y", y}, {"fieldtype", (x * y) % 7 - 1}, {"quality", (x + y) % 4}, {"mineable", (x + y) % 2 == 0}});
    json info = json::object();
    for (int id = 1; id <= 5; ++id) {
        // Captures the loop's id by reference and is called only within the same pass. Level 3
        // gives a duration of 10800, costs of 3000 gold and a required character level of 6.
        auto level = [&](int l) {
            return json{{"level", l}, {"values", {{"element", elements[id % 4]}, {"maxCardLevel", l + 2}}}, {"duration", 3600 * l},
                        {"costs", {{"gold", 1000 * l}}}, {"required", {{"mainBuildingLevel", l}, {"characterLevel", 2 * l}}}};
        };
        info[std::to_string(id)] = {{"current", level(3)}, {"next", level(4)}};
    }
    // Steps 1 and 2 are completed but only step 1 is fetched, so each achievement has a fetched
    // step, one completed but not fetched, and three open ones. The targets rise from 10 to 50.
    json achievements = json::object();
    for (int id = 1; id <= 200; ++id) {
        json steps = json::object();
        for (int s = 1; s <= 5; ++s)
            steps[std::to_string(s)] = {{"objectiveCounter", s * 10}, {"reward", {{"gold", 100}, {"premium", 5}}}, {"completed", s < 3}, {"fetched", s < 2}};
        achievements[std::to_string(id)] = {{"category", id % 6}, {"subcategory", 0}, {"position", id % 17},
                                            {"values", {{"count", 10}}}, {"steps", steps}, {"objectiveCounterCurrent", id % 40}};
    }
    // Both tables use the same keys, booster1 to booster10, so an entry in one has its counterpart
    // in the other: booster3 costs 1500 gold or 60 premium.
    json booster = json::object(), premiumBooster = json::object();
    for (int b = 1; b <= 10; ++b) {
        const std::string key = "booster" + std::to_string(b);
        booster[key] = {{"boosterId", b}, {"costs", {{"gold", 500 * b}}}, {"trainingLevel", b % 5}, {"cardLevelMin", 1}, {"cardLevelMax", 3}};
        premiumBooster[key] = {{"costs", {{"premium", 20 * b}}}};
    }
    json premium = json::array();
    for (int amount : {60, 140, 300, 800, 1700})
        premium.push_back({{"id", amount}, {"price", "4.99"}, {"amount", amount}, {"premiumId", "com.tamberlyn.orvantis." + std::to_string(amount) + "premium"}});
    // Each outer element is a pair that starts with a string, so the braces build one object with
    // a section per key. The lists inside sit under a key of their own, often with the section's
    // name repeated.
    return {
        {"config",
         {{"push", {{"url", "127.0.0.1"}, {"port", 7000}}},
          {"server", {{"version", "2.4.1"}, {"lang", "de"}, {"round", "w1"}}},
          {"textLength", {{"deck", {{"min", 3}, {"max", 20}}}}},
          {"settings", {{"pushNotifications", {{"1", 1}, {"2", 0}, {"3", 1}}}, {"audio", {{"1", 80}, {"2", 40}, {"3", 100}}}}}}},
        {"character",
         {{"characterId", "4711"}, {"characterName", "Mira"}, {"state", {{"type", 0}, {"data", json::object()}}}, {"league", 3},
          {"rating", "1250"}, {"legendHp", 30}, {"orbs", {{"current", 2}, {"nextLevel", 8}}}, {"maxCardLevel", 4},
          {"levelCurrent", 12}, {"xpCurrent", 80}, {"xpNeeded", 100}}},
        {"resources", {{"resources", {{"gold", 12000}, {"premium", "340"}, {"earth", 10}, {"fire", 20}, {"water", 30}, {"air", 40}}}}},
        {"cards", {{"cards", cards}}},
        {"heroes", {{"heroes", heroes}}},
        {"decks", {{"decks", decks}, {"selectedDecks", {{"PvE", 1}, {"PvP", "2"}}}, {"deckLimit", 20}}},
        {"buildings", {{"info", info}, {"progress", {{"id", 2}, {"duration", 1800}}}}},
        {"mine", {{"map", map}, {"actionPoints", {{"current", 5}, {"next", 90}}}}},
        {"palace", {{"info", {{"goldCurrent", 12.5}, {"goldMax", 50}, {"goldRate", 0.1}}}}},
        {"campaign", {{"battlesets", battlesets}, {"battlesetAmount", 40}}},
        {"achievements", {{"achievements", achievements}}},
        {"shop", {{"booster", booster}, {"premiumBooster", premiumBooster}, {"premium", premium}}},
        {"serverEvents",
         {{"events", json::array({{{"type", "pvpHappyHour"}, {"prependTimeLeft", 0}, {"timeLeft", 3600}, {"appendTimeLeft", 600}},
                                  {{"type", "seasonEnding"}, {"prependTimeLeft", "100"}, {"timeLeft", 86400}, {"appendTimeLeft", 0}}})}}},
    };
}

// The answer's body: the synthetic snapshot as a game server sends it, or the devserver's answer.
std::string answerBody(bool devserver) {
    // The envelope has the success flag and the result, the two parts the answer handling needs to
    // reach onSuccess.
    if (!devserver) return json{{"success", true}, {"result", snapshot()}}.dump();
    // The world is declared before the method table and so outlives the handlers installed from
    // it. The method is called directly, without a network, and at() throws if Init.get was not
    // installed.
    devserver::GameWorld world;
    std::map<std::string, devserver::RpcMethod> methods;
    world.install(methods);
    const json request = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "Init.get"}, {"session", "bench-snapshot"}};
    return methods.at("Init.get")({"game", "POST", connection::JsonRpc::CONTENT_TYPE, request}).body;
}

// The snapshot controller over a model table of fresh models, as the game application builds them.
std::shared_ptr<game::controller::Application> freshController() {
    // Each call makes a new table and new models, so no pass reads a snapshot into models that an
    // earlier pass has already filled.
    auto models = std::make_shared<core::application::ModelTable>();
    auto& m = *models;
    m["config"] = std::make_shared<game::model::Config>();
    m["audio"] = std::make_shared<game::model::Audio>();
    m["checkpoints"] = std::make_shared<game::model::Checkpoints>();
    m["character"] = std::make_shared<game::model::Character>();
    m["inventory"] = std::make_shared<game::model::Inventory>();
    m["city"] = std::make_shared<game::model::City>();
    m["mine"] = std::make_shared<game::model::Mine>();
    m["taxes"] = std::make_shared<game::model::Taxes>();
    m["campaign"] = std::make_shared<game::model::Campaign>();
    m["achievements"] = std::make_shared<game::model::Achievements>();
    m["shop"] = std::make_shared<game::model::Shop>();
    m["events"] = std::make_shared<game::model::Events>();
    return std::make_shared<game::controller::Application>(models);
}

// The body through the connection's answer handling into the controller's models.
void answerToModels(const std::string& body, game::controller::Application& controller) {
    // The callback writes to this local by reference, so it has to run before handleAnswer
    // returns. The flag is the only sign of success here: without the check, a rejected answer
    // would be timed as a very fast one.
    bool read = false;
    connection::CallOptions options;
    options.onSuccess = [&](const json& result) {
        controller.applySnapshot(result);
        read = true;
    };
    connection::JsonRpc::handleAnswer(false, body, options, "");
    if (!read) throw std::runtime_error("the answer was not read as a success");
}

// Argument 1 selects the devserver's answer and anything else the synthetic one, matching the
// comparison passed to answerBody.
const char* label(const benchmark::State& state) { return state.range(0) == 1 ? "devserver" : "synthetic"; }

void Decode(benchmark::State& state) {
    // Built once before the loop, so neither generating the snapshot nor dumping it to text counts
    // as decoding.
    const std::string body = answerBody(state.range(0) == 1);
    for (auto _ : state) benchmark::DoNotOptimize(platform::json::parseBounded(body, {.maxBytes = connection::JsonRpc::MAX_ANSWER_BYTES}));
    state.SetLabel(label(state));
    state.counters["answerKiB"] = static_cast<double>(body.size()) / 1024;
}
BENCHMARK(Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ReadIntoModels(benchmark::State& state) {
    platform::Runtime runtime{platform::RuntimeOptions{true, 30}};
    // The parsing here is setup and stays untimed; the loop hands the same decoded value to each
    // new controller.
    const json result = json::parse(answerBody(state.range(0) == 1))["result"];
    // Declared outside the loop so that the assignment in the paused part destroys the old models.
    // Inside the loop they would be destroyed at the end of the pass, with the timer running.
    std::shared_ptr<game::controller::Application> controller;
    for (auto _ : state) {
        state.PauseTiming();
        controller = freshController();  // the previous models go outside the timing
        state.ResumeTiming();
        controller->applySnapshot(result);
    }
    state.SetLabel(label(state));
}
BENCHMARK(ReadIntoModels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void AnswerToModels(benchmark::State& state) {
    platform::Runtime runtime{platform::RuntimeOptions{true, 30}};
    const std::string body = answerBody(state.range(0) == 1);
    // Sums wall time around answerToModels alone, so the bound is checked without the cost of
    // pausing and resuming the benchmark's timer.
    double ms = 0;
    std::shared_ptr<game::controller::Application> controller;
    for (auto _ : state) {
        state.PauseTiming();
        controller = freshController();  // the previous models go outside the timing
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        answerToModels(body, *controller);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetLabel(label(state));
    state.counters["answerKiB"] = static_cast<double>(body.size()) / 1024;
    // The mean is the sum over the passes divided by their number: 1200 ms over 100 passes gives
    // 12, under the bound of 15. The label in the name keeps the two snapshots apart.
    benchbounds::bound(state, std::string("AnswerToModels/") + label(state), "meanMs", ms / static_cast<double>(state.iterations()), 15);
}
BENCHMARK(AnswerToModels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN_WITH_BOUNDS();
