// The devserver's scripted tutorial combats on its rules engine: which side begins, the
// computer's scripted plays, the expectations after each round start of the player, and the
// refusal of moves that were not expected.
#include <gtest/gtest.h>

#include "CombatRules.h"
#include "TutorialCombat.h"

namespace {

using devserver::CombatRules;
using devserver::TutorialCombat;
using nlohmann::json;

// Couples a tutorial script with the rules engine it creates and plays both sides of a combat
// without a server. A test calls `ready` once for the opening actions and then `move` for each
// step of the player; the script adds its expected actions to what the rules return, and
// `expectations` filters them out for comparison. Ending the turn also runs the computer's turn,
// so its actions reach up to the player's next round start. Refused moves return the refusal text
// and no actions.
struct Scripted {
    TutorialCombat script;
    std::unique_ptr<CombatRules> engine;
    // The members are initialised in the order of their declaration: the script makes the engine,
    // and this reference is then bound to it. Reordering them would use a member before it exists.
    CombatRules& rules;
    // The script is dereferenced at once, so `battle` has to be one that has a script, from 1 to
    // 4.
    explicit Scripted(int battle) : script(*TutorialCombat::forBattle(battle)), engine(script.makeRules()), rules(*engine) {}
    CombatRules::Actions ready() {
        auto actions = rules.clientReady();
        script.annotate("clientReady", actions);
        return actions;
    }
    // The move as the combat server makes it: the script's check, the rules, the script's additions.
    std::pair<std::string, CombatRules::Actions> move(const std::string& method, const json& params) {
        // The check comes before the params are read and before the rules run. A move without its
        // field is therefore refused here, and a refusal leaves the combat as it was.
        if (auto refusal = script.check(method, params); !refusal.empty()) return {refusal, {}};
        CombatRules::Answer answer;
        if (method == "playCard") answer = rules.playCard(1, params["cardIndex"], params["targetField"]);
        else if (method == "castSpell")
            answer = rules.castSpell(1, params["spellIndex"], params["targetCharacterNr"], params["targetField"]);
        else answer = rules.endTurn(1);
        // A move the rules reject gets no additions from the script, so its expectation stays as
        // it was.
        if (answer.error.empty()) script.annotate(method, answer.actions);
        return {answer.error, answer.actions};
    }
};

// The expectations in the actions, in order.
std::vector<json> expectations(const CombatRules::Actions& actions) {
    std::vector<json> out;
    for (const auto& a : actions)
        if (a.value("actionName", "") == "TutorialExpectedAction") {
            // Works on a copy without the action name, which leaves just the fields that `play`
            // and `NOTHING` build.
            json e = a;
            e.erase("actionName");
            out.push_back(e);
        }
    return out;
}

// The slots are lists even for a single card: play(2, 4) gives sourceSlots [2] and targetSlots
// [4].
json play(int slot, int field) { return {{"action", "playCard"}, {"sourceSlots", {slot}}, {"targetSlots", {field}}}; }
// The pattern matches every action name; the script sends it to lift an earlier expectation.
const json NOTHING = {{"action", ".*"}};

TEST(DevserverTutorialCombat, OnlyTheFourTutorialBattlesHaveAScript) {
    for (int battle : {0, 5, -1}) EXPECT_FALSE(TutorialCombat::forBattle(battle)) << battle;
    for (int battle = 1; battle <= 4; ++battle) EXPECT_TRUE(TutorialCombat::forBattle(battle)) << battle;
}

TEST(DevserverTutorialCombat, TheFirstCombatExpectsOneCardARoundAndRefusesOtherPlays) {
    Scripted c(1);
    auto start = c.ready();
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.back(), (json{{"actionName", "TutorialExpectedAction"}, {"action", "playCard"}, {"sourceSlots", {1}}, {"targetSlots", {3}}}))
        << "the expectation comes right after the player's round start";
    // Together with the check above this fixes the order at the end: the round start, then its
    // expectation.
    EXPECT_EQ(start[start.size() - 2].value("actionName", ""), "StartRound");
    struct Case {
        const char* label;
        json params;
        std::string refusal;
    };
    // The wrong field, the wrong card and the missing field each miss the expected play of card 1
    // onto field 3 in one respect.
    for (const auto& wrong : std::vector<Case>{{"another field", {{"cardIndex", 1}, {"targetField", 2}}, TutorialCombat::REFUSAL},
                                               {"another card", {{"cardIndex", 2}, {"targetField", 3}}, TutorialCombat::REFUSAL},
                                               {"no field", {{"cardIndex", 1}}, TutorialCombat::REFUSAL}}) {
        EXPECT_EQ(c.move("playCard", wrong.params).first, wrong.refusal) << wrong.label;
    }
    EXPECT_EQ(c.move("castSpell", {{"spellIndex", 1}, {"targetCharacterNr", 2}, {"targetField", false}}).first, TutorialCombat::REFUSAL)
        << "a cast while a card is expected";
    // The expected play still succeeds after four refusals, so these neither used up the
    // expectation nor changed the hand or the field.
    auto [error, played] = c.move("playCard", {{"cardIndex", 1}, {"targetField", 3}});
    EXPECT_EQ(error, "");
    EXPECT_EQ(expectations(played), std::vector<json>{NOTHING}) << "the round's only play was made";
    EXPECT_EQ(c.move("playCard", {{"cardIndex", 2}, {"targetField", 5}}).first, "") << "nothing expected: any play";
    // The computer's turn and the player's second round with its own expectation.
    auto [endError, turn] = c.move("endTurn", {});
    EXPECT_EQ(endError, "");
    // Actions of the whole computer's turn are in this list, but just the player's new round start
    // brings an expectation.
    EXPECT_EQ(expectations(turn), std::vector<json>{play(2, 2)});
    EXPECT_EQ(c.script.playerRound(), 2);
}

TEST(DevserverTutorialCombat, TheSecondCombatLetsTheComputerBeginOnFieldThreeAndExpectsTwoPlays) {
    Scripted c(2);
    auto start = c.ready();
    bool opponentOnField3 = false;
    // Looks for the computer's play among the opening actions; with several plays the last one
    // would decide.
    for (const auto& a : start)
        if (a.value("actionName", "") == "PlayCard" && a.value("characterNr", 0) == 2) opponentOnField3 = a.value("targetField", 0) == 3;
    EXPECT_TRUE(opponentOnField3);
    // Stops the test if the field is empty, since the next lines dereference its card.
    ASSERT_TRUE(c.rules.side(2).fields[3]);
    EXPECT_EQ(c.rules.side(2).fields[3]->record().value("armorPiercing", false), true) << "its card shows an ability";
    EXPECT_EQ(c.rules.side(2).fields[3]->record()["skillInfos"], json::array({"armorPiercing"})) << "and its details explain it";
    ASSERT_TRUE(c.rules.side(1).hand[1] && c.rules.side(1).hand[2]);
    EXPECT_EQ(c.rules.side(1).hand[2]->record()["skillInfos"], json::array({"charge"})) << "the player's card with an ability";
    EXPECT_EQ(c.rules.side(1).hand[1]->record()["skillInfos"], json::array()) << "the armoured card has no ability to explain";
    EXPECT_EQ(c.rules.turn(), 1) << "then the player's turn";
    EXPECT_EQ(expectations(start), std::vector<json>{play(2, 2)});
    // The second expectation is not sent with the round start; it follows in the answer to the
    // first play.
    EXPECT_EQ(expectations(c.move("playCard", {{"cardIndex", 2}, {"targetField", 2}}).second), std::vector<json>{play(3, 4)});
    EXPECT_EQ(expectations(c.move("playCard", {{"cardIndex", 3}, {"targetField", 4}}).second), std::vector<json>{NOTHING});
}

TEST(DevserverTutorialCombat, TheThirdCombatExpectsACastOntoTheOpponentsCardInTheSecondRound) {
    Scripted c(3);
    c.ready();
    c.move("playCard", {{"cardIndex", 1}, {"targetField", 2}});
    auto turn = c.move("endTurn", {}).second;
    // A cast also names whose field is meant, because both sides have a field 3.
    const json cast = {{"action", "castSpell"}, {"sourceSlots", {1}}, {"targetSlots", {3}}, {"targetCharacter", 2}};
    EXPECT_EQ(expectations(turn), std::vector<json>{cast});
    ASSERT_TRUE(c.rules.side(2).fields[3]) << "the computer played onto field 3";
    // Right spell and field but the player's own side; the next line has the right target but the
    // wrong spell.
    EXPECT_EQ(c.move("castSpell", {{"spellIndex", 1}, {"targetCharacterNr", 1}, {"targetField", 3}}).first, TutorialCombat::REFUSAL);
    EXPECT_EQ(c.move("castSpell", {{"spellIndex", 2}, {"targetCharacterNr", 2}, {"targetField", 3}}).first, TutorialCombat::REFUSAL);
    auto [error, casted] = c.move("castSpell", {{"spellIndex", 1}, {"targetCharacterNr", 2}, {"targetField", 3}});
    EXPECT_EQ(error, "");
    EXPECT_EQ(expectations(casted), std::vector<json>{NOTHING});
}

TEST(DevserverTutorialCombat, AnExpectationNotMetGoesWithItsRound) {
    Scripted c(1);
    c.ready();
    // The turn ends without the expected play: round 2 brings its own expectation in its place.
    EXPECT_EQ(expectations(c.move("endTurn", {}).second), std::vector<json>{play(2, 2)});
    c.move("endTurn", {});
    // The second end of turn left round 3, whose play was not made either. Round 4 sets no play of
    // its own, so the script has to lift the open one, or the client would go on waiting for it.
    auto third = c.move("endTurn", {}).second;
    EXPECT_EQ(expectations(third), std::vector<json>{NOTHING}) << "round 4 has none: the open one is cleared";
}

}  // namespace
