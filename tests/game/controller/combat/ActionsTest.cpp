// The card and combatant action types, one row per type: the screen calls in order, when the
// completion fires (every animation of the fake screen takes 100 ms), and the models midway
// (at 50 ms) and after completion.
#include <gtest/gtest.h>

#include <functional>

#include "game/controller/combat/CombatFixture.h"
#include "game/controller/combat/action/Abstract.h"

namespace {

using combattest::CombatEngineTest;
using game::controller::combat::action::Registry;
using json = nlohmann::json;
using Texts = std::vector<std::string>;

// The row lambdas reach the fixture through an Actions& parameter, so these helpers are public; as
// protected members they could not be used through that reference. The test body inherits them as
// well.
class Actions : public CombatEngineTest {
public:
    void reset() { resetCombat(); }
    game::model::combat::character::Self& self() { return *combat.self; }
    game::model::combat::character::Enemy& enemy() { return *combat.enemy; }
    // Sides are numbered by the screen, not by the record: characterNr 2 is the own character on
    // side 1, characterNr 1 the opponent on side 2. So cardView(1, 1) is the view that the calls
    // name "side1.field1.card".
    std::shared_ptr<testsupport::combat::FakeCard> cardView(int side, int field) {
        return scene->sides[side]->area->card(field);
    }
};

// One record and what it must cause. `calls` is compared whole and in order, so an extra call
// fails as much as a missing one. `doneAt` is in milliseconds from the start of the run. The three
// functions are optional and a null one is skipped; `setup` stands last because few rows need it,
// although it runs first.
struct Row {
    const char* what;
    json record;
    Texts calls;
    double doneAt;
    std::function<void(Actions&)> during = nullptr;
    std::function<void(Actions&)> after = nullptr;
    std::function<void(Actions&)> setup = nullptr;
};

// Takes the fields by value and adds the two entries that the records share. The id is the same
// for each record, also when a test queues several.
json act(const char* name, json fields) {
    fields["id"] = 7;
    fields["actionName"] = name;
    return fields;
}

// Runs each row on a fresh combat and checks calls, completion time and models. Rows that only
// touch the model finish at 0 ms, one animation waited for gives 100, and two in sequence give
// 200. Two calls with a `doneAt` of 100 mean that only one of them takes up time, as with a draw
// followed by highlightCards().
TEST_F(Actions, EachTypeChangesModelsAndScreenAtItsMoments) {
    // Shared by the rows that put a card on the field. Its id 50 differs from the ids 7 and 77
    // used for hand cards, so a check can tell which card it found.
    const json newCard = {{"cardId", 50}, {"element", "air"}, {"damage", 2}, {"hpMax", 3}, {"hp", 3}, {"mana", 1}};
    // When a model changes depends on the type, and the `during` checks pin that down. A healed
    // character already has 28 hp midway, while a stun is still 0 at 50 ms and becomes 2 only
    // after the impact. Some records carry numbers as text, such as "2" or "4", and these must
    // work like plain numbers.
    const Row rows[] = {
        {"AddCard, own", act("AddCard", {{"characterNr", 2}, {"handIndex", 2}, {"card", {{"cardId", 77}}}, {"cardsLeft", 11}}),
         {"side1.animateDraw(2)", "side1.hand.highlightCards()"}, 100,
         [](Actions& t) { EXPECT_EQ(t.self().getCardOnHand(2)->id, 77); },
         [](Actions& t) { EXPECT_EQ(t.self().stackSize.get(), 11); },
         [](Actions& t) { t.self().removeCardFromHand(2); }},
        {"AddCard, opponent without a face",
         act("AddCard", {{"characterNr", 1}, {"handIndex", "2"}, {"cardsLeft", 8}}), {"side2.animateDraw(2)"}, 100,
         nullptr,
         [](Actions& t) {
             // The record has no card for the opponent, so the hand slot holds just `true`:
             // occupied, with an unknown face.
             EXPECT_EQ(t.enemy().getCardOnHand(2), json(true));
             EXPECT_EQ(t.enemy().stackSize.get(), 8);
         }},
        {"AddCard into an occupied slot",
         act("AddCard", {{"characterNr", 2}, {"handIndex", 1}, {"card", {{"cardId", 77}}}, {"cardsLeft", 4}}),
         {"side1.animateDraw(1)", "side1.hand.highlightCards()"}, 100, nullptr,
         [](Actions& t) {
             // The card already in the slot stays, id 7 and not the 77 of the record. The draw is
             // still shown and the stack count still follows the record.
             EXPECT_EQ(t.self().getCardOnHand(1)->id, 7);
             EXPECT_EQ(t.self().stackSize.get(), 4);
         }},
        {"AddCharge", act("AddCharge", {{"characterNr", 2}, {"cardIndex", 1}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_TRUE(t.self().getCardInSlot(1)->ready.get()); }},
        {"AddDecoration", act("AddDecoration", {{"characterNr", 2}, {"cardIndex", 1}, {"type", "freeze"}}),
         {"side1.field1.card.addDecoration(freeze)"}, 100},
        {"AddFieldEffect",
         act("AddFieldEffect", {{"characterNr", 1}, {"targetField", 3}, {"fieldEffectType", "lava"}}),
         {"side2.field3.addEffect(lava)"}, 100},
        {"AddMana", act("AddMana", {{"characterNr", 1}, {"mana", "4"}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_EQ(t.enemy().mana.get(), 4); }},
        {"AddPoison", act("AddPoison", {{"characterNr", 2}, {"cardIndex", 4}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_TRUE(t.self().getCardInSlot(4)->poisoned.get()); }},
        {"AddStun, success",
         act("AddStun", {{"characterNr", 1}, {"cardIndex", 2}, {"impactEffect", "stun"}, {"success", true}, {"rounds", "2"}}),
         {"side2.field2.card.animateImpact(stun)"}, 100,
         [](Actions& t) { EXPECT_EQ(t.enemy().getCardInSlot(2)->stunned.get(), 0); },
         [](Actions& t) { EXPECT_EQ(t.enemy().getCardInSlot(2)->stunned.get(), 2); }},
        {"AddStun, resisted",
         act("AddStun", {{"characterNr", 1}, {"cardIndex", 2}, {"impactEffect", "stun"}, {"success", false}, {"rounds", 2}}),
         {"side2.field2.card.animateImpact(stun)", "side2.field2.card.animateStunResis()"}, 100, nullptr,
         [](Actions& t) { EXPECT_EQ(t.enemy().getCardInSlot(2)->stunned.get(), 0); }},
        {"AddStunImmunity", act("AddStunImmunity", {{"characterNr", 2}, {"cardIndex", 1}}), {}, 0},
        {"AttackCard", act("AttackCard", {{"characterNr", 2}, {"cardIndex", 1}, {"target", {{"index", 2}}}}),
         {"side1.animateAttack(1,2)"}, 100},
        {"AttackCard while the card is still in its earlier attack",
         act("AttackCard", {{"characterNr", 2}, {"cardIndex", 1}, {"target", {{"index", "2"}}}}),
         {"side1.animateAttack(1,2)"}, 500, [](Actions& t) { EXPECT_TRUE(t.rec->calls.empty()); }, nullptr,
         [](Actions& t) {
             // The card is marked as attacking for 300 ms, so no call may have been made at 50 ms.
             // Completion at 500 less the 100 ms of the animation puts the start of the attack at
             // 400, which is after the flag falls but not at that very moment.
             auto card = t.cardView(1, 1);
             card->attacking = true;
             core::timer().performWithDelay(300, [card](const platform::TimerEvent&) { card->attacking = false; });
         }},
        {"AttackCardCharacter", act("AttackCardCharacter", {{"characterNr", 2}, {"cardIndex", 4}}),
         {"side1.animateAttack(4,0)"}, 100},
        {"ChangeArmor", act("ChangeArmor", {{"characterNr", 2}, {"cardIndex", 1}, {"armor", 3}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_EQ(t.self().getCardInSlot(1)->current.armor.get(), 3); }},
        {"ChangeDamage", act("ChangeDamage", {{"characterNr", 2}, {"cardIndex", 1}, {"damage", "7"}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_EQ(t.self().getCardInSlot(1)->current.damage.get(), 7); }},
        {"ChangeHp", act("ChangeHp", {{"characterNr", 2}, {"cardIndex", 1}, {"hpMax", 9}, {"hp", 8}}), {}, 0, nullptr,
         [](Actions& t) {
             // Maximum and current hp come from separate fields, so both are checked with
             // different values, 9 and 8.
             EXPECT_EQ(t.self().getCardInSlot(1)->max.hp.get(), 9);
             EXPECT_EQ(t.self().getCardInSlot(1)->current.hp.get(), 8);
         }},
        {"ChangeThorns", act("ChangeThorns", {{"characterNr", 2}, {"cardIndex", 1}, {"thorns", 2}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_EQ(t.self().getCardInSlot(1)->current.thorns.get(), 2); }},
        {"DiscardCardFromField", act("DiscardCardFromField", {{"characterNr", 2}, {"activeField", 4}, {"cardsLeft", 13}}),
         {"side1.animateCardFromBattlefieldToDeck(4)"}, 100,
         [](Actions& t) { EXPECT_TRUE(t.self().getCardInSlot(4)); },
         [](Actions& t) {
             // The card leaves the model only after its flight to the deck; the check at 50 ms
             // still finds it in slot 4. The stack count is taken over at the end too.
             EXPECT_EQ(t.self().getCardInSlot(4), nullptr);
             EXPECT_EQ(t.self().stackSize.get(), 13);
         }},
        {"DiscardCardFromHand", act("DiscardCardFromHand", {{"characterNr", 2}, {"handIndex", 2}, {"cardsLeft", 13}}),
         {"side1.hand.highlightCards()", "side1.animateCardFromHandToDeck(2)"}, 100,
         [](Actions& t) {
             // Midway the card is still in the hand but marked as discarded, which is enough to
             // stop the player from playing it during the flight.
             EXPECT_TRUE(t.self().getCardOnHand(2)->discarded);
             EXPECT_FALSE(t.combat.canPlayCard(2));
         },
         [](Actions& t) {
             // Only now is the slot empty, and the stack shows the 13 of the record.
             EXPECT_FALSE(t.self().hasCardOnHand(2));
             EXPECT_EQ(t.self().stackSize.get(), 13);
         }},
        {"DiscardCardFromHand, opponent", act("DiscardCardFromHand", {{"characterNr", 1}, {"handIndex", 1}, {"cardsLeft", 3}}),
         {"side2.animateCardFromHandToDeck(1)"}, 100, nullptr,
         [](Actions& t) { EXPECT_FALSE(t.enemy().hasCardOnHand(1)); }},
        {"HealCard without heal",
         act("HealCard", {{"characterNr", 1}, {"cardIndex", 2}, {"impactEffect", "heal"}, {"hp", 5}}),
         {"side2.field2.card.animateImpact(heal)", "side2.field2.card.animateHeal(0)"}, 100,
         [](Actions& t) { EXPECT_EQ(t.enemy().getCardInSlot(2)->current.hp.get(), 5); }},
        {"HealCharacter", act("HealCharacter", {{"characterNr", 2}, {"hp", 28}, {"heal", 3}}),
         {"side1.avatar.animateHeal(3)"}, 100, [](Actions& t) { EXPECT_EQ(t.self().hp.get(), 28); }},
        {"HighlightCard", act("HighlightCard", {{"characterNr", 2}, {"cardIndex", 1}}),
         {"side1.field1.card.animateTriggerHighlight()"}, 100},
        {"ImpactField", act("ImpactField", {{"characterNr", 1}, {"targetField", 5}, {"impactEffect", "fire"}}),
         {"side2.field5.animateImpact(fire)"}, 100},
        {"KillCard", act("KillCard", {{"characterNr", 1}, {"cardIndex", 2}, {"deathEffect", "burn"}}),
         {"side2.field2.card.animateDeath(burn)"}, 100, [](Actions& t) { EXPECT_TRUE(t.enemy().getCardInSlot(2)); },
         [](Actions& t) { EXPECT_EQ(t.enemy().getCardInSlot(2), nullptr); }},
        {"KillCard whose card is gone: skipped", act("KillCard", {{"characterNr", 1}, {"cardIndex", 3}}), {}, 0},
        {"ChangeDamage whose card is gone: skipped",
         act("ChangeDamage", {{"characterNr", 2}, {"cardIndex", 2}, {"damage", 5}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_EQ(t.self().getCardInSlot(2), nullptr); }},
        {"KillCharacter", act("KillCharacter", {{"characterNr", 1}}), {}, 0},
        {"PlayCard, opponent", act("PlayCard", {{"characterNr", 1}, {"handIndex", 3}, {"targetField", 5}, {"card", newCard}}),
         {"side2.animatePlayCard(3,5)", "side2.animatePositionCard(5)"}, 200,
         [](Actions& t) { EXPECT_TRUE(t.enemy().hasCardOnHand(3)); },
         [](Actions& t) {
             // Playing and positioning run one after the other, 100 ms each, hence 200. The card
             // is still in the hand at 50 ms and has moved to field 5 at the end.
             EXPECT_FALSE(t.enemy().hasCardOnHand(3));
             EXPECT_EQ(t.enemy().getCardInSlot(5)->id, 50);
         }},
        {"PlayCard, own card already landed",
         act("PlayCard", {{"characterNr", 2}, {"handIndex", 2}, {"targetField", 2}, {"card", newCard}}), {}, 0, nullptr,
         [](Actions& t) {
             // Setup has already moved the hand card to field 2, so there is nothing to animate
             // and the action completes at 0. The record still has the last word: the card there
             // now has id 50 and 3 hp.
             EXPECT_EQ(t.self().getCardInSlot(2)->id, 50);
             EXPECT_EQ(t.self().getCardInSlot(2)->current.hp.get(), 3);
         },
         [](Actions& t) { t.self().playCard(2, 2, t.self().getCardOnHand(2)->data); }},
        {"PlayCard, own card lands at 250 ms",
         act("PlayCard", {{"characterNr", 2}, {"handIndex", 2}, {"targetField", 2}, {"card", newCard}}), {}, 300, nullptr,
         [](Actions& t) { EXPECT_EQ(t.self().getCardInSlot(2)->id, 50); },
         [](Actions& t) {
             // The card lands while the action is waiting for it. Landing at 250 ms gives a
             // completion at 300, so the wait does not end at the instant of landing. The captured
             // reference stays valid because the timer fires within this row's run.
             core::timer().performWithDelay(250, [&t](const platform::TimerEvent&) {
                 t.self().playCard(2, 2, t.self().getCardOnHand(2)->data);
             });
         }},
        {"RemoveCard", act("RemoveCard", {{"characterNr", 2}, {"cardIndex", 1}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_TRUE(t.self().getCardInSlot(1)); }},
        {"RemoveDecoration", act("RemoveDecoration", {{"characterNr", 2}, {"cardIndex", 1}, {"type", "freeze"}}),
         {"side1.field1.card.removeDecoration(freeze)"}, 100},
        {"RemoveFieldEffect", act("RemoveFieldEffect", {{"characterNr", 1}, {"targetField", 3}}),
         {"side2.field3.removeEffect()"}, 100},
        {"RemoveHitpointsCard",
         act("RemoveHitpointsCard",
             {{"characterNr", 2}, {"cardIndex", 4}, {"impactEffectDamage", "slash"}, {"hp", 2}, {"hpRemoved", 4}}),
         {"side1.field4.card.animateImpact(slash)", "side1.field4.card.animateDamage(4)"}, 200,
         [](Actions& t) { EXPECT_EQ(t.self().getCardInSlot(4)->current.hp.get(), 6); },
         [](Actions& t) { EXPECT_EQ(t.self().getCardInSlot(4)->current.hp.get(), 2); }},
        {"RemoveHitpointsCharacter", act("RemoveHitpointsCharacter", {{"characterNr", 1}, {"hp", 15}, {"hpRemoved", 5}}),
         {"side2.avatar.animateDamage(5)"}, 100, [](Actions& t) { EXPECT_EQ(t.enemy().hp.get(), 15); }},
        {"RemoveMana, own: unchanged", act("RemoveMana", {{"characterNr", 2}, {"mana", 1}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_EQ(t.self().mana.get(), 5); }},
        {"RemoveMana, opponent", act("RemoveMana", {{"characterNr", 1}, {"mana", 1}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_EQ(t.enemy().mana.get(), 1); }},
        {"RemovePoison", act("RemovePoison", {{"characterNr", 2}, {"cardIndex", 1}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_FALSE(t.self().getCardInSlot(1)->poisoned.get()); }},
        {"RemoveStun", act("RemoveStun", {{"characterNr", 2}, {"cardIndex", 1}}), {}, 0, nullptr,
         [](Actions& t) { EXPECT_EQ(t.self().getCardInSlot(1)->stunned.get(), 0); }},
        {"RemoveStunImmunity", act("RemoveStunImmunity", {{"characterNr", 2}, {"cardIndex", 1}}), {}, 0},
        {"SpawnCard over a card, default effect",
         act("SpawnCard", {{"characterNr", 1}, {"targetField", 2}, {"card", newCard}}),
         {"side2.field2.card.animateSpawn(default)", "side2.field2.removeOldCard()"}, 100,
         [](Actions& t) {
             // The model holds the new card from the start, while the view keeps the old one
             // beneath it until the spawn animation ends. Removing the old card adds no time, so
             // the total stays at 100.
             EXPECT_EQ(t.enemy().getCardInSlot(2)->id, 50);
             EXPECT_TRUE(t.scene->sides[2]->area->fields[2]->oldCard);
         },
         [](Actions& t) { EXPECT_FALSE(t.scene->sides[2]->area->fields[2]->oldCard); }},
        {"SpawnCard with its effect",
         act("SpawnCard", {{"characterNr", 2}, {"targetField", 3}, {"card", newCard}, {"spawnEffect", "smoke"}}),
         {"side1.field3.card.animateSpawn(smoke)", "side1.field3.removeOldCard()"}, 100},
        {"TurnDamageCharacter", act("TurnDamageCharacter", {{"characterNr", 2}, {"hp", 20}, {"hpRemoved", 5}}),
         {"scene.animateTurnDamage(2)", "side1.avatar.animateDamage(5)"}, 200,
         [](Actions& t) { EXPECT_EQ(t.self().hp.get(), 25); }, [](Actions& t) { EXPECT_EQ(t.self().hp.get(), 20); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Rows change hands, fields and hp, so each needs a combat of its own; without this a row
        // would depend on those before it.
        reset();
        if (row.setup) row.setup(*this);
        // Must come after setup, which may itself cause screen calls that do not belong to the
        // action.
        rec->calls.clear();
        // Calling an empty std::function throws, so the wrappers test for it first. They also bind
        // the fixture that the row functions expect as their argument.
        const auto run = runAction(row.record, [&] { if (row.during) row.during(*this); }, [&] { if (row.after) row.after(*this); });
        EXPECT_EQ(rec->texts(), row.calls);
        // Exactly one: none would stall a queue, and a second would move it on twice.
        EXPECT_EQ(run.completions, 1);
        EXPECT_EQ(run.doneAt, row.doneAt);
        // The message is evaluated only when the check fails, that is when the list has an entry,
        // so front() is valid.
        EXPECT_TRUE(reports.empty()) << reports.front().title;
    }
}

TEST_F(Actions, DiscardFromHandMarksTheCardWhenTheMessageIsRead) {
    rec->defaultDelay = 100;
    // Keeps the attack unfinished until release(), so the discard queued behind it cannot be
    // processed yet.
    rec->hold("animateAttack");
    add({act("AttackCard", {{"characterNr", 2}, {"cardIndex", 1}, {"target", {{"index", 2}}}})});
    EXPECT_TRUE(combat.canPlayCard(2));
    // Adding the record is enough to mark the card and refresh the highlights. The flight to the
    // deck is missing from the calls below because it belongs to the processing, which still waits
    // for its turn.
    add({act("DiscardCardFromHand", {{"characterNr", 2}, {"handIndex", 2}, {"cardsLeft", 3}})});
    // The attack still runs, but the card can no longer be played.
    EXPECT_TRUE(combat.self->hasCardOnHand(2));
    EXPECT_FALSE(combat.canPlayCard(2));
    EXPECT_EQ(rec->texts(), (Texts{"side1.animateAttack(1,2)", "side1.hand.highlightCards()"}));
    rec->release("animateAttack");
    // Covers the rest of the queue: the discard's flight takes 100 ms, after which the card leaves
    // the hand.
    advance(500);
    EXPECT_FALSE(combat.self->hasCardOnHand(2));
}

// An own card is normally put on the field by the player's move, and the action waits for that.
// Here it never happens, so the wait has to end by itself and the record is applied. Both ways of
// not landing are tried, with the card still in the hand and with the hand slot already empty.
TEST_F(Actions, OwnPlayCardWaitsBoundedThenAppliesTheRecord) {
    const json card = {{"cardId", 50}, {"hp", 3}};
    struct Case {
        const char* what;
        std::function<void(Actions&)> setup;
    } cases[] = {
        {"the card is still in the hand (cancelled flight)", [](Actions&) {}},
        {"the card left the hand (reverted, rejoined)", [](Actions& t) { t.self().removeCardFromHand(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.setup(*this);
        // The mana record behind the play shows whether the queue is held up: mana stays at 5
        // during the wait and drops to 0 once the play is done.
        add({act("PlayCard", {{"characterNr", 2}, {"handIndex", 2}, {"targetField", 2}, {"card", card}}),
             act("AddMana", {{"characterNr", 2}, {"mana", 0}})});
        // The limit is bracketed: nothing has happened at 2950 ms, and at 3050 the card must be in
        // place.
        advance(2950);
        EXPECT_EQ(combat.self->getCardInSlot(2), nullptr);
        EXPECT_EQ(combat.self->mana.get(), 5);
        advance(100);
        ASSERT_TRUE(combat.self->getCardInSlot(2));
        EXPECT_EQ(combat.self->getCardInSlot(2)->id, 50);
        // Applying the record also clears the hand slot, so the card cannot be in the hand and on
        // the field at once.
        EXPECT_FALSE(combat.self->hasCardOnHand(2));
        // The queue went on.
        EXPECT_EQ(combat.self->mana.get(), 0);
        // A single report per case; the late landing is noted but does not stop the combat.
        EXPECT_EQ(reportTitles(), Texts{"PlayCard: the own card did not land, the record is applied"});
    }
}

// Builds the action directly, without the queue, so that clear() can be called between the start
// of the shot and its end.
TEST_F(Actions, TurnDamageClearedDuringTheShotLeavesTheModelAlone) {
    rec->hold("animateTurnDamage");
    std::string why;
    auto record = act("TurnDamageCharacter", {{"characterNr", 2}, {"hp", 20}, {"hpRemoved", 5}});
    auto action = Registry::build("TurnDamageCharacter", scene, record, why);
    ASSERT_TRUE(action);
    // Follows the order of a queued action: onAdd() when the record is added, then process() with
    // the completion callback.
    action->onAdd();
    int completions = 0;
    action->process([&] { ++completions; });
    // The shot is still held here, so its callback arrives at an action that has been cleared. It
    // must complete once, but leave hp at 25 instead of the record's 20 and not start the avatar's
    // damage animation, which would be a second entry in the calls.
    action->clear();
    rec->release("animateTurnDamage");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(combat.self->hp.get(), 25);
    EXPECT_EQ(rec->texts(), Texts{"scene.animateTurnDamage(2)"});
}

TEST_F(Actions, AViewThatCompletesTwiceIsReportedAndTheQueueGoesOnOnce) {
    // Each highlight now calls its completion twice. If the second call counted, the queue would
    // move on a step too far, so the mana record and the second highlight are there to show that
    // each action still runs once and in order.
    rec->completeTwice("animateTriggerHighlight");
    add({highlight(2, 1), act("AddMana", {{"characterNr", 2}, {"mana", "+1"}}), highlight(2, 4)});
    advance(500);
    EXPECT_EQ(rec->texts(), (Texts{"side1.field1.card.animateTriggerHighlight()", "side1.field4.card.animateTriggerHighlight()"}));
    // The record sets the mana and does not add to it: "+1" is read as 1 and replaces the old
    // value.
    EXPECT_EQ(combat.self->mana.get(), 1);
    // One report for each of the two highlights; the mana action has no animation and causes none.
    EXPECT_EQ(reportTitles(), (Texts{"Combat action completed twice", "Combat action completed twice"}));
    EXPECT_EQ(reports[0].content["actionName"], "HighlightCard");
}

// A scene with no sides still lets the action be built, but processing has nothing to act on. It
// must call the completion anyway, so that a queue could go on, and leave the model alone: mana
// stays 5 although the record says 1.
TEST_F(Actions, WithoutSideViewsTheActionsAreSkipped) {
    auto bare = std::make_shared<testsupport::combat::FakeScene>();
    std::string why;
    auto action = Registry::build("AddMana", bare, act("AddMana", {{"characterNr", 2}, {"mana", 1}}), why);
    ASSERT_TRUE(action);
    int completions = 0;
    action->onAdd();
    action->process([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(combat.self->mana.get(), 5);
}

}  // namespace
