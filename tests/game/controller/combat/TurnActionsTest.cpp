// The spell, projectile, turn, end, emote and tutorial action types: the screen calls in order,
// when the completion fires (every fake animation takes 100 ms), the models, and what the combat
// controller is asked (a recording stand-in for it).
#include <gtest/gtest.h>

#include <functional>

#include "game/controller/combat/CombatFixture.h"
#include "game/controller/combat/Controls.h"
#include "game/controller/combat/action/Abstract.h"

namespace {

using combattest::CombatEngineTest;
using json = nlohmann::json;
using Texts = std::vector<std::string>;

// Writes each request into one log, so that a test can compare both the requests and their order.
struct RecordingControls : game::controller::combat::Controls {
    Texts log;
    void animationComplete() override { log.push_back("animationComplete"); }
    void preparationDone() override { log.push_back("preparationDone"); }
    void startRoundTicker(std::optional<int> nr) override {
        // A missing number is logged as "-", so it differs from any real characterNr.
        log.push_back("startRoundTicker(" + (nr ? std::to_string(*nr) : std::string("-")) + ")");
    }
    void stopRoundTicker() override { log.push_back("stopRoundTicker"); }
    // Calls back at once, so a turn banner adds no time to the action under test: SwitchRound
    // completes at 0 ms.
    void startOwnTurn(game::controller::combat::screen::Done done) override {
        log.push_back("startOwnTurn");
        done();
    }
    void startEnemyTurn(game::controller::combat::screen::Done done) override {
        log.push_back("startEnemyTurn");
        done();
    }
    // The value is logged as JSON text, so a missing value reads "null", as in "trigger
    // newExpectedAction null".
    void tutorialTrigger(const std::string& name, const json& value) override {
        log.push_back("trigger " + name + " " + value.dump());
    }
    void setTutorialExpectedAction(const json& e) override { log.push_back("expect " + e.value("action", "")); }
    void disconnectCombat() override { log.push_back("disconnect"); }
    void resultComplete() override { log.push_back("resultComplete"); }
    // Builds the text from both ids, so the bubble shows which hero and emote were looked up: hero
    // 1 with emote 3 gives "emoteHero_1/3".
    std::string emoteText(const std::string& heroId, const std::string& emoteId) override {
        return "emoteHero_" + heroId + "/" + emoteId;
    }
};

class TurnActions : public CombatEngineTest {
public:
    void SetUp() override {
        CombatEngineTest::SetUp();
        // Only a pointer to the member is handed over, so TearDown has to take it back before this
        // object goes away.
        game::controller::combat::Controls::setCurrent(&controls);
    }
    void TearDown() override {
        game::controller::combat::Controls::setCurrent(nullptr);
        CombatEngineTest::TearDown();
    }
    // Empties the log along with the combat, since the log belongs to this class and resetCombat()
    // does not know it.
    void reset() {
        resetCombat();
        controls.log.clear();
    }
    RecordingControls controls;
};

// One action and all it is expected to do. `calls` are the screen calls and `asked` the controller
// requests, both complete and in order; `doneAt` is the completion time in ms after the start.
// `during` runs 50 ms in, `after` 5 s later, and either may be left out.
struct Row {
    const char* what;
    json record;
    Texts calls;
    double doneAt;
    Texts asked = {};
    std::function<void(TurnActions&)> during = nullptr;
    std::function<void(TurnActions&)> after = nullptr;
};

// Adds the id and the name to a copy of the fields, so the rows need to state only what matters to
// their type.
json act(const char* name, json fields) {
    fields["id"] = 9;
    fields["actionName"] = name;
    return fields;
}

// The own side is server number 2 (side 1), the opponent 1 (side 2).
TEST_F(TurnActions, EachTypeAnimatesAndAsksAtItsMoments) {
    const json effects = {{"projectileEffect", "fireball"}, {"impactEffect", "fire"}};
    // Gives every spell both effects, also those whose target shows no impact. There the
    // impactEffect must be ignored, which is why CastSpellEmpty and CastSpellHand end at 200.
    auto cast = [&](const char* name, json fields) {
        fields.update(effects);
        return act(name, fields);
    };
    const Row rows[] = {
        {"CastSpellField onto an opponent's card",
         cast("CastSpellField", {{"characterNr", 2}, {"spellIndex", 1}, {"characterNrTarget", 1}, {"targetField", 2}}),
         {"side1.spellbar.animateCast(1)", "scene.animateProjectile(fireball)", "side2.field2.animateImpact(fire)"}, 300},
        {"CastSpellCharacter without an impact calls back on arrival",
         act("CastSpellCharacter", {{"characterNr", 1}, {"spellIndex", 2}, {"characterNrTarget", 2}, {"projectileEffect", "ice"}}),
         {"side2.spellbar.animateCast(2)", "scene.animateProjectile(ice)"}, 200},
        {"CastSpellArea hits the battlefield",
         cast("CastSpellArea", {{"characterNr", 2}, {"spellIndex", 3}, {"characterNrTarget", 1}}),
         {"side1.spellbar.animateCast(3)", "scene.animateProjectile(fireball)", "battlefield.animateImpact(fire)"}, 300},
        {"CastSpellEmpty has no impact",
         cast("CastSpellEmpty", {{"characterNr", 2}, {"spellIndex", 1}, {"characterNrTarget", 1}}),
         {"side1.spellbar.animateCast(1)", "scene.animateProjectile(fireball)"}, 200},
        {"CastSpellHand: hand cards have no impact",
         cast("CastSpellHand", {{"characterNr", 1}, {"spellIndex", 1}, {"characterNrTarget", 2}, {"targetField", 3}}),
         {"side2.spellbar.animateCast(1)", "scene.animateProjectile(fireball)"}, 200},
        {"Projectile with an impact calls back 500 ms after arrival",
         act("Projectile", {{"source", {{"characterNr", 1}, {"position", 0}}},
                            {"target", {{"characterNr", 2}, {"position", 4}}},
                            {"projectileEffect", "arrow"},
                            {"impactEffect", "hit"}}),
         {"scene.animateProjectile(arrow)", "side1.field4.animateImpact(hit)"}, 600},
        {"StartRound, opponent: the own stun drops after 500 ms",
         act("StartRound", {{"characterNr", 1}}), {}, 500, {"startRoundTicker(1)"},
         [](TurnActions& t) {
             // At 50 ms the opponent is already active, while the stun on the own card is still 2;
             // it drops to 1 with the 500 ms step.
             EXPECT_TRUE(t.combat.enemy->isActive.get());
             EXPECT_EQ(t.combat.self->getCardInSlot(1)->stunned.get(), 2);
         },
         [](TurnActions& t) { EXPECT_EQ(t.combat.self->getCardInSlot(1)->stunned.get(), 1); }},
        {"StartRound, own: animationComplete after the turn-start animation",
         act("StartRound", {{"characterNr", 2}}), {"scene.playerTurnStarted()"}, 100,
         {"animationComplete", "startRoundTicker(2)"},
         [](TurnActions& t) {
             EXPECT_TRUE(t.combat.self->isActive.get());
             // The turn-start animation runs until 100 ms, so at 50 the controller has not been
             // asked anything yet.
             EXPECT_TRUE(t.controls.log.empty());
         }},
        {"SwitchRound sets the round before the banner",
         act("SwitchRound", {{"characterNr", 2}, {"round", 7}}), {}, 0, {"trigger switchRound 2", "startOwnTurn"},
         nullptr,
         [](TurnActions& t) {
             // The banner's callback returns at once here, so this shows the round that was
             // stored, not when. In the next row the round comes as text, "4", and is accepted
             // too.
             EXPECT_EQ(t.combat.round.get(), 7);
             EXPECT_TRUE(t.combat.self->getCardInSlot(1)->ready.get());
         }},
        {"SwitchRound for the opponent", act("SwitchRound", {{"characterNr", 1}, {"round", "4"}}), {}, 0,
         {"trigger switchRound 1", "startEnemyTurn"}},
        {"EndRound, own", act("EndRound", {{"characterNr", 2}}), {"scene.playerTurnEnded()"}, 0, {"stopRoundTicker"},
         nullptr, [](TurnActions& t) { EXPECT_FALSE(t.combat.self->isActive.get()); }},
        {"EndCombat without the pushed result only records the winner",
         act("EndCombat", {{"characterNrWinner", 2}}), {"scene.playerTurnEnded()"}, 0, {"stopRoundTicker", "disconnect"},
         [](TurnActions& t) { EXPECT_TRUE(t.combat.isFinished); },
         [](TurnActions& t) { EXPECT_TRUE(t.combat.getCombatResult().isWon()); }},
        {"Emote by a computer opponent shows nothing", act("Emote", {{"characterNr", 1}, {"emoteId", 3}}), {}, 0},
        {"Emote by a hero", act("Emote", {{"characterNr", 2}, {"emoteId", "3"}}), {"side1.showBubble(emoteHero_1/3)"}, 0},
        {"EmoteControl blocks the emotes for its seconds", act("EmoteControl", {{"blockedSeconds", 30}}), {}, 0, {},
         nullptr, [](TurnActions& t) { EXPECT_TRUE(t.combat.emoteBlocked.get()); }},
        {"TutorialExpectedAction", act("TutorialExpectedAction", {{"action", "playCard"}, {"sourceSlots", {1}}}), {}, 0,
         {"expect playCard", "trigger newExpectedAction null"}},
        {"TutorialStep", act("TutorialStep", json::object()), {}, 0},
    };
    // Every row starts from a fresh combat, because the actions change the models: active side,
    // stun, round or the finished flag would otherwise leak into the next row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        reset();
        rec->calls.clear();
        // The wrappers are never empty themselves, so whether the row has a check must be tested
        // inside them.
        const auto run = runAction(row.record, [&] { if (row.during) row.during(*this); }, [&] { if (row.after) row.after(*this); });
        EXPECT_EQ(rec->texts(), row.calls);
        // Counted over the whole run of 5 s, so a second, late completion fails the row as well.
        EXPECT_EQ(run.completions, 1);
        // Stays -1 when the action never completes.
        EXPECT_EQ(run.doneAt, row.doneAt);
        EXPECT_EQ(controls.log, row.asked);
        // front() is evaluated only when the check fails, that is when there is a report to name.
        EXPECT_TRUE(reports.empty()) << reports.front().title;
    }
}

TEST_F(TurnActions, EndRoundOvertakesQueuedAttacksAndEndCombatStopsMovesWhenRead) {
    // Set here because this test plays on the fixture's first screen and does not go through
    // resetCombat(), which sets the same delay.
    rec->defaultDelay = 100;
    combat.self->isActive.set(true);
    // Both go through the queue in one message, unlike the rows above, where each action is
    // processed alone. That way the order between them can be seen.
    add({act("AttackCardCharacter", {{"characterNr", 2}, {"cardIndex", 4}}), act("EndRound", {{"characterNr", 2}})});
    EXPECT_FALSE(combat.self->isActive.get()) << "the turn ended before the attack is animated";
    EXPECT_EQ(controls.log, Texts{"stopRoundTicker"});
    // Long enough for the attack's 100 ms, so the second half starts on an empty queue.
    advance(200);
    EXPECT_EQ(queue->size(), 0u);

    // With result data present the combat ends in resultComplete. Without it, as in the EndCombat
    // row above, the controller is asked to disconnect instead.
    combat.getCombatResult().initWithRawData(json{{"rewards", json::array()}});
    combat.self->isActive.set(true);
    add({act("AttackCardCharacter", {{"characterNr", 2}, {"cardIndex", 4}}), act("EndCombat", {{"characterNrWinner", 1}})});
    // All three checks come before the clock moves, so the attack ahead of EndCombat is still
    // being animated while the own moves are already blocked.
    EXPECT_TRUE(combat.isFinished);
    EXPECT_FALSE(combat.self->isActive.get());
    EXPECT_FALSE(combat.canPlayCard(1));
    advance(500);
    // Counts the one entry instead of comparing the whole log, which still holds the requests from
    // the first half.
    EXPECT_EQ(std::count(controls.log.begin(), controls.log.end(), "resultComplete"), 1);
}

}  // namespace
