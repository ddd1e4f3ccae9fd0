// The answer-mutation run: the devserver changes one successful answer at a time (a member of
// the wrong kind, a missing member, a huge or negative number, an empty list, more records than
// asked for) for the methods the client calls on the road, and whatever comes, the caller ends in
// its result or in a failure it shows, once, within a bound, with nothing thrown to the runtime's
// guard.
//
// The whole table (every method x every member of its real answer x every change) is large: a
// fixed-seed sample of SAMPLED_PER_METHOD cases of each method runs in the suite (the snapshot
// alone has hundreds of members); ORV_MUTATION_ALL=1 runs all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "HttpServer.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Application.h"
#include "game/controller/Campaign.h"
#include "game/controller/Cards.h"
#include "game/controller/Mine.h"
#include "game/controller/Pvp.h"
#include "game/controller/Resources.h"
#include "game/controller/Shop.h"
#include "game/model/Inventory.h"
#include "game/model/Mine.h"
#include "support/ClientRoad.h"

namespace {

using nlohmann::json;

constexpr std::size_t SAMPLED_PER_METHOD = 4;
constexpr unsigned SEED = 20261228;

// One change of a member of an answer's result, given by its path of keys and list positions.
struct Change {
    const char* name;
    std::function<void(json& member)> apply;  // on the member; `erase` below removes it
    bool erase = false;
};

const std::vector<Change>& changes() {
    static const std::vector<Change> all = {
        {"text for a number or record", [](json& m) { m = "forty"; }},
        {"number for text", [](json& m) { m = 12345; }},
        {"list for a record", [](json& m) { m = json::array({1, "x"}); }},
        {"null", [](json& m) { m = nullptr; }},
        {"missing", nullptr, true},
        {"huge number", [](json& m) { m = 1e300; }},
        {"negative number", [](json& m) { m = -1e9; }},
        {"empty list", [](json& m) { m = json::array(); }},
        {"record for a list", [](json& m) { m = json{{"0", m}}; }},
        {"more records than asked for",
         [](json& m) {
             if (!m.is_array() || m.empty()) return;
             const json first = m[0];
             for (int i = 0; i < 6; ++i) m.push_back(first);
         }},
    };
    return all;
}

// The paths of the members of a result: each key and list element to depth 2, and the result itself.
void collectPaths(const json& value, const json::json_pointer& at, int depth, std::vector<json::json_pointer>& out) {
    out.push_back(at);
    if (depth == 0) return;
    if (value.is_object())
        for (const auto& [key, member] : value.items()) collectPaths(member, at / key, depth - 1, out);
    else if (value.is_array() && !value.empty())
        collectPaths(value[0], at / 0, depth - 1, out);
}

// How the client asks a method and how its caller shows the outcome.
struct Caller {
    const char* method;
    // Asks; `outcomes` counts what the caller heard (results and failures alike).
    std::function<void(const std::shared_ptr<int>& outcomes)> ask;
};

struct CountingMineListener : game::controller::MineInteractionListener {
    std::shared_ptr<int> outcomes;
    explicit CountingMineListener(std::shared_ptr<int> o) : outcomes(std::move(o)) {}
    void onMiningReload() override { ++*outcomes; }
    void onMiningSuccess(const json&, int) override { ++*outcomes; }
    void onResourceGain(double, const std::string&, int, std::function<void()> done) override {
        if (done) done();
    }
    void onMiningError(const json&, int) override { ++*outcomes; }
};

struct CountingUpgradeView : game::controller::CardUpgradeView {
    std::shared_ptr<int> outcomes;
    explicit CountingUpgradeView(std::shared_ptr<int> o) : outcomes(std::move(o)) {}
    void hideButton(std::function<void()> onComplete) override { onComplete(); }
    void showButton(std::function<void()>) override { ++*outcomes; }
    void animateCardUpgrade(double, const std::shared_ptr<game::model::card::Inventory>&) override { ++*outcomes; }
};

class AnswerMutation : public testsupport::ClientRoad {
protected:
    AnswerMutation() : ClientRoad("answer-mutation") {}
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-m");
        startServer();
        server->lobby().addAccount("device-m", {{8, "Mia", "de", 696}});
        // A purse that lasts the run, so that the real answers are successes.
        server->gameWorld().edit([](json& s) {
            s["resources"]["resources"]["gold"] = 1e7;
            for (const char* kind : {"water", "fire", "earth", "air", "premium"}) s["resources"]["resources"][kind] = 1e6;
            s["mine"]["actionPoints"] = {{"current", 100000}, {"next", 0}};
        });
    }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    template <class T>
    std::shared_ptr<T> controller(const std::string& name) const {
        return game()->getController<T>(name);
    }
    bool errorShown() const {
        auto overlay = game()->view->getCurrentOverlay();
        return overlay && std::string(overlay->typeName()) == "game.view.overlay.general.Error";
    }
    // A covered field the server lets the player dig now.
    std::pair<int, int> diggableField() const {
        const json map = server->gameWorld().snapshotOf(connection::game().session)["mine"]["map"];
        for (const auto& f : map)
            if (f.value("fieldtype", 0) == -1 && f.value("mineable", false)) return {f["x"].get<int>(), f["y"].get<int>()};
        return {-1, -1};
    }

    std::vector<Caller> callers() {
        auto reload = [this](const char* method, const char* name) {
            return Caller{method, [this, name](const std::shared_ptr<int>& n) {
                              game()->getController<core::application::Controller>(name)->reloadData([n] { ++*n; });
                          }};
        };
        return {
            {"Mine.interact",
             [this](const std::shared_ptr<int>& n) {
                 const auto [x, y] = diggableField();
                 auto listener = std::make_shared<CountingMineListener>(n);
                 listeners.push_back(listener);
                 controller<game::controller::Mine>("mine")->interact({{"x", x}, {"y", y}}, listener, 1);
             }},
            {"Cards.upgrade",
             [this](const std::shared_ptr<int>& n) {
                 auto view = std::make_shared<CountingUpgradeView>(n);
                 views.push_back(view);
                 controller<game::controller::Cards>("cards")->upgradeCard(2, 10, view);
             }},
            {"Shop.buyBooster",
             [this](const std::shared_ptr<int>& n) {
                 controller<game::controller::Shop>("shop")->buyBooster(1, [n](const auto&) { ++*n; }, [n] { ++*n; });
             }},
            {"Mine.get",
             [this](const std::shared_ptr<int>& n) {
                 controller<game::controller::Mine>("mine")->reloadMineData([n] { ++*n; }, [n](const std::string&) { ++*n; });
             }},
            // The snapshot, read into every model (cards, decks, heroes, character, city, shop, ...).
            {"Init.get",
             [this](const std::shared_ptr<int>& n) { controller<game::controller::Application>("application")->init([n] { ++*n; }); }},
            {"Campaign.getBattlesetData",
             [this](const std::shared_ptr<int>& n) {
                 controller<game::controller::Campaign>("campaign")->requestBattleSetData(1, [n] { ++*n; }, [n] { ++*n; });
             }},
            reload("Mine.getActionPoints", "mine"),
            reload("Resources.get", "resources"),
            reload("Character.get", "character"),
            reload("Heroes.get", "heroes"),
            reload("Palace.get", "taxes"),
            reload("ServerEvents.get", "events"),
            reload("Buildings.get", "buildings"),
        };
    }

    std::vector<std::shared_ptr<CountingMineListener>> listeners;
    std::vector<std::shared_ptr<CountingUpgradeView>> views;
};

TEST_F(AnswerMutation, EveryChangedAnswerEndsInTheCallersResultOrItsFailureOnce) {
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
    int guarded = 0;
    const auto observer = engine->runtime().addErrorObserver([&] { ++guarded; });

    // The real answer of each method gives the members to change.
    struct Case {
        std::size_t caller;
        json::json_pointer path;
        std::size_t change;
    };
    const auto table = callers();
    std::vector<Case> cases;
    for (std::size_t c = 0; c < table.size(); ++c) {
        auto real = std::make_shared<json>();
        server->rewriteMethod(table[c].method, [real](json& answer) { *real = answer["result"]; });
        auto heard = std::make_shared<int>(0);
        table[c].ask(heard);
        ASSERT_TRUE(pumpUntil([&] { return *heard > 0 || errorShown(); })) << table[c].method;
        ASSERT_FALSE(real->is_null()) << table[c].method << ": the real answer is a success";
        if (errorShown()) game()->view->hideOverlay();
        server->clearMethodControls();
        std::vector<json::json_pointer> paths;
        collectPaths(*real, json::json_pointer(), 2, paths);
        for (const auto& path : paths)
            for (std::size_t k = 0; k < changes().size(); ++k) cases.push_back({c, path, k});
    }
    if (!std::getenv("ORV_MUTATION_ALL")) {
        std::mt19937 random(SEED);
        std::shuffle(cases.begin(), cases.end(), random);
        std::vector<std::size_t> taken(table.size(), 0);
        std::erase_if(cases, [&](const Case& c) { return taken[c.caller]++ >= SAMPLED_PER_METHOD; });
    }

    for (const auto& c : cases) {
        const auto& caller = table[c.caller];
        const Change& change = changes()[c.change];
        SCOPED_TRACE(std::string(caller.method) + " result" + c.path.to_string() + ": " + change.name);
        server->rewriteMethod(caller.method, [c, &change](json& answer) {
            const auto at = json::json_pointer("/result") / c.path;
            if (!answer.contains(at)) return;
            if (change.erase) {
                // A list element cannot go missing on its own: it becomes null.
                json& parent = answer.at(at.parent_pointer());
                if (parent.is_object()) parent.erase(at.back());
                else answer.at(at) = nullptr;
            } else {
                change.apply(answer.at(at));
            }
        });
        auto heard = std::make_shared<int>(0);
        const int guardedBefore = guarded;
        caller.ask(heard);
        EXPECT_TRUE(pumpUntil([&] { return *heard > 0 || errorShown(); }, 8000)) << "the caller heard nothing";
        settle(100);
        EXPECT_LE(*heard, 1) << "more than one outcome for one answer";
        EXPECT_EQ(guarded, guardedBefore) << "thrown to the runtime's guard";
        server->clearMethodControls();
        while (errorShown()) {
            game()->view->hideOverlay();
            engine->runtime().advance(500);
        }
    }
    engine->runtime().removeErrorObserver(observer);
}

}  // namespace
