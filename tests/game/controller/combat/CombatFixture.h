#pragma once
// The combat engine on the manual clock: the combat model from the recorded snapshot (the local
// player is server number 2; own cards on fields 1 and 4, the opponent's on field 2), the fake
// screen over it and an active queue.
#include <functional>
#include <string>

#include "core/RuntimeFixture.h"
#include "game/controller/combat/Queue.h"
#include "game/controller/combat/action/Abstract.h"
#include "game/model/Combat.h"
#include "support/ModelFixture.h"
#include "support/combat/FakeScreen.h"

namespace combattest {

inline nlohmann::json snapshotFixture() { return testsupport::modelFixture("combatInit"); }

class CombatEngineTest : public coretest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        combat.ownedHero = nullptr;
        combat.init(snapshotFixture());
        scene = std::make_shared<testsupport::combat::FakeScene>();
        scene->buildSides(combat);
        rec = scene->rec;
        queue = game::controller::combat::Queue::create();
        queue->activate(scene);
    }
    void TearDown() override {
        queue->clear();
        queue.reset();
        rec->dropPending();
        scene.reset();
        combat.clear();
        RuntimeTest::TearDown();
    }

public:
    // One message of these records (always a list, also of one record).
    static nlohmann::json msg(const std::vector<nlohmann::json>& records) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& r : records) list.push_back(r);
        return list;
    }
    void add(const std::vector<nlohmann::json>& records) { queue->addActions(scene, msg(records)); }
    void addMessage(const nlohmann::json& message) { queue->addActions(scene, message); }
    double now() const { return rt->nowMs(); }
    std::vector<std::string> reportTitles() const {
        std::vector<std::string> out;
        for (const auto& r : reports) out.push_back(r.title);
        return out;
    }

    // The combat from the snapshot again, on a new fake screen whose animations take 100 ms each,
    // with an empty queue and nothing reported.
    void resetCombat() {
        queue->clear();
        combat.init(snapshotFixture());
        scene = std::make_shared<testsupport::combat::FakeScene>();
        scene->buildSides(combat);
        rec = scene->rec;
        rec->defaultDelay = 100;
        reports.clear();
    }

    // What one action did: how often it completed, and when first (ms after it began processing).
    struct ActionRun {
        int completions = 0;
        double doneAt = -1;
    };
    // Builds the record's action on the screen and processes it alone: `midway` runs 50 ms in,
    // `after` once the clock has run 5 s on; then the action is cleared.
    ActionRun runAction(const nlohmann::json& record, const std::function<void()>& midway, const std::function<void()>& after) {
        ActionRun run;
        std::string why;
        auto action = game::controller::combat::action::Registry::build(record["actionName"], scene, record, why);
        if (!action) {
            ADD_FAILURE() << "no action: " << why;
            return run;
        }
        action->onAdd();
        const double start = now();
        action->process([&run, start, this] {
            if (++run.completions == 1) run.doneAt = now() - start;
        });
        advance(50);
        if (midway) midway();
        advance(5000);
        if (after) after();
        action->clear();
        return run;
    }

    // Records: the own side is characterNr 2, the opponent 1.
    static nlohmann::json highlight(int characterNr, int field) {
        return {{"id", 1}, {"actionName", "HighlightCard"}, {"characterNr", characterNr}, {"cardIndex", field}};
    }
    static nlohmann::json groupStart(const char* type) { return {{"actionName", "GroupStart"}, {"groupType", type}}; }
    static nlohmann::json groupEnd() { return {{"actionName", "GroupEnd"}}; }

    game::model::Combat& combat = game::model::Combat::instance();
    std::shared_ptr<testsupport::combat::FakeScene> scene;
    testsupport::combat::RecorderPtr rec;
    std::shared_ptr<game::controller::combat::Queue> queue;
};

}  // namespace combattest
