// The combat models read from a recorded "init" snapshot (fixtures/combatInit.json): the local
// player is server number 2 there, the opponent a computer opponent.
#include <gtest/gtest.h>

#include <string>

#include "core/RuntimeFixture.h"
#include "support/ModelFixture.h"
#include "game/model/Combat.h"
#include "game/model/combat/CombatIntro.h"

namespace {

using game::model::Combat;

using testsupport::modelFixture;

// Combat is one shared instance, so whatever a test leaves in it would reach the next one. The
// fixture therefore clears it before and after a test, gives it a hook that knows a single owned
// hero, and loads the snapshot anew.
class CombatModel : public coretest::RuntimeTest {
protected:
    // The base set-up comes first and its tear-down last, so the combat is cleared while the base
    // fixture is still in place.
    void SetUp() override {
        RuntimeTest::SetUp();
        combat.clear();
        ownHero = std::make_shared<game::model::Hero>(modelFixture("heroes")["heroes"][0]);
        // Stands in for the lookup of the player's heroes: the matching id returns the fixture's
        // hero itself, another id gives null. Init takes the own side's unlock list from this
        // object, so the hook must be set before a test calls init.
        combat.ownedHero = [this](std::int64_t id) { return id == ownHero->id ? ownHero : nullptr; };
        snapshot = modelFixture("combatInit");
    }
    void TearDown() override {
        combat.clear();
        // The lambda holds this, and the Combat instance outlives the fixture object, so a hook
        // left in place would point into a destroyed fixture.
        combat.ownedHero = nullptr;
        RuntimeTest::TearDown();
    }
    Combat& combat = Combat::instance();
    std::shared_ptr<game::model::Hero> ownHero;
    nlohmann::json snapshot;
};

// Server numbers and local sides differ: the model keeps the own side as character 1 and the
// opponent as character 2. So getCharacter(2) must give character(1), and getCharacter(1) must
// give character(2).
TEST_F(CombatModel, SnapshotOfServerNumberTwoMapsItToTheOwnSide) {
    combat.init(snapshot);
    EXPECT_EQ(combat.viewerGroup, "2");
    EXPECT_EQ(combat.enemyGroup, "1");
    ASSERT_TRUE(combat.self && combat.enemy);
    // The number may come as an integer, as text or as a floating value, and the three forms must
    // find the same side. getEnemy takes the number of one side and returns the other.
    for (const nlohmann::json& nr : {nlohmann::json(2), nlohmann::json("2"), nlohmann::json(2.0)}) {
        EXPECT_EQ(combat.getCharacter(nr), combat.character(1)) << nr;
        EXPECT_EQ(combat.getEnemy(nr), combat.character(2)) << nr;
    }
    EXPECT_EQ(combat.getCharacter(1), combat.character(2));

    const auto& self = *combat.self;
    EXPECT_EQ(self.group, 1);
    EXPECT_EQ(self.type, "hero");
    EXPECT_EQ(self.id, 1);
    EXPECT_EQ(self.name, "Aldra");
    EXPECT_EQ(self.hp.get(), 25);
    EXPECT_EQ(self.hpMax.get(), 30);
    EXPECT_EQ(self.level.get(), 6);
    EXPECT_EQ(self.mana.get(), 5);
    EXPECT_EQ(self.stackSize.get(), 12);
    EXPECT_TRUE(self.isActive.get());
    EXPECT_FALSE(combat.enemy->isActive.get());
    // The own hero's unlock list itself, not a copy.
    EXPECT_EQ(self.nextSpellUnlocks.get(), &ownHero->nextSpellUnlocks);
    // The opponent has no owned hero behind it, yet the pointer can be followed: it leads to an
    // empty list and is not null.
    EXPECT_EQ(combat.enemy->nextSpellUnlocks->getCount(), 0);

    // Slot keys as text become slot numbers; cards and spells are models with converted values.
    ASSERT_TRUE(self.getCardOnHand(2));
    EXPECT_EQ(self.getCardOnHand(2)->base.mana.get(), 2);
    auto onField = self.getCardInSlot(1);
    ASSERT_TRUE(onField);
    EXPECT_EQ(onField->id, 5);
    EXPECT_EQ(onField->current.damage.get(), 4);
    EXPECT_EQ(onField->current.hp.get(), 3);
    EXPECT_EQ(onField->current.armor.get(), 1);
    EXPECT_EQ(onField->current.thorns.get(), 0);
    EXPECT_EQ(onField->stunned.get(), 2);
    EXPECT_TRUE(onField->poisoned.get());
    EXPECT_FALSE(onField->ready.get());
    EXPECT_FALSE(onField->aura.get());
    // An empty field answers with null, so a caller has to test the pointer before reading the
    // card.
    EXPECT_EQ(self.getCardInSlot(2), nullptr);
    EXPECT_EQ(self.battlefieldArea.fieldEffects.at(3)["fieldEffectType"], "lava");
    ASSERT_TRUE(self.getSpell(2));
    EXPECT_EQ(self.getSpell(2)->id, 12);
    EXPECT_EQ(self.getSpell(2)->mana.get(), 5);
    EXPECT_TRUE(self.getSpell(2)->locked.get());
    EXPECT_EQ(self.getSpell(3)->targetType.get(), "area");

    // The opponent's hand keeps what came, true for a hidden card.
    EXPECT_EQ(combat.enemy->getCardOnHand(1), nlohmann::json(true));
    // Slot 2 is a gap between the filled slots 1 and 3; the later card keeps its number and does
    // not move up.
    EXPECT_FALSE(combat.enemy->hasCardOnHand(2));
    EXPECT_EQ((*combat.enemy->getCardOnHand(3))["cardId"], 41);

    EXPECT_EQ(combat.round.get(), 3);
    EXPECT_EQ(combat.maxTurnDuration, 60);
    EXPECT_EQ(combat.zoneId, 4);
    EXPECT_EQ(combat.getCombatType(), "campaign");
    EXPECT_EQ(combat.usedEffects["projectile"][0], "fireball");
    ASSERT_TRUE(combat.tickerData);
    EXPECT_EQ(combat.tickerData->secondsDoneWhenTickerDataProcessed, 12);
    // Only the own record's emote block counts (the opponent's 30 is not read).
    advance(1500);
    // In the emote test below a block of 2 is on after 1200 ms, so 1500 ms is long enough for a
    // wrongly read block of 30 to show here.
    EXPECT_FALSE(combat.emoteBlocked.get());

    // The intro gets no arguments and takes both sides from the shared Combat, so it is built
    // after init.
    game::model::combat::CombatIntro intro;
    EXPECT_EQ(intro.getPlayerModel(), combat.character(1));
    EXPECT_EQ(intro.getEnemyModel(), combat.character(2));
    EXPECT_EQ(intro.getEnemyLevel(), 7);
}

TEST_F(CombatModel, NpcOpponentIsNamedByItsZeroPaddedId) {
    combat.init(snapshot);
    EXPECT_EQ(combat.enemy->type, "npc");
    // The id stays the plain number 12. The name pads it to four digits, which gives 0012.
    EXPECT_EQ(combat.enemy->id, 12);
    // No localisation in this test: the key itself shows.
    EXPECT_EQ(combat.enemyAccount.name, "*0012*");
    EXPECT_EQ(combat.enemyAccount.level, 7);

    // Replaces the opponent's whole info block, so nothing of the earlier record is left in it.
    // With npcId 0 the side counts as a hero, and its name and level come from the record.
    auto pvp = snapshot;
    pvp["characters"]["1"]["info"] = {{"name", "Rook"}, {"npcId", 0}, {"heroId", 3}, {"characterLevel", 9}};
    // There is no clear between the two calls: init itself must replace the account name and level
    // checked above.
    combat.init(pvp);
    EXPECT_EQ(combat.enemy->type, "hero");
    EXPECT_EQ(combat.enemyAccount.name, "Rook");
    EXPECT_EQ(combat.enemyAccount.level, 9);
}

TEST_F(CombatModel, RunningAndFinishedFromRoundTickerAndHealth) {
    // A null ticker means that the key is absent. In round 1 the combat runs once the ticker is
    // above 1: 1 gives false, 2 gives true, and the text "5" counts as a number. In rounds 2 and 4
    // it runs without a ticker or with a ticker of 0. It is finished when either side's health is
    // 0 or below, so -2 and the text "0" count. The flags are independent: the round 4 rows are
    // both running and finished, the last row is finished without running.
    struct Row {
        nlohmann::json round, ticker, ownHp, enemyHp;
        bool running, finished;
    } rows[] = {
        {1, nullptr, 10, 10, false, false},
        {1, 1, 10, 10, false, false},
        {1, 2, 10, 10, true, false},
        {2, nullptr, 10, 10, true, false},
        {1, "5", 10, 10, true, false},
        {4, 0, 0, 10, true, true},
        {4, 0, 10, -2, true, true},
        {1, nullptr, "0", 3, false, true},
    };
    for (const auto& r : rows) {
        auto data = snapshot;
        data["round"] = r.round;
        if (r.ticker.is_null()) data.erase("turnForceTicker");
        else data["turnForceTicker"] = r.ticker;
        // The keys are server numbers, so "2" is the own side and "1" the opponent.
        data["characters"]["2"]["info"]["hp"] = r.ownHp;
        data["characters"]["1"]["info"]["hp"] = r.enemyHp;
        combat.init(data);
        SCOPED_TRACE(data["round"].dump() + " ticker " + r.ticker.dump() + " hp " + r.ownHp.dump() + "/" + r.enemyHp.dump());
        EXPECT_EQ(combat.running, r.running);
        EXPECT_EQ(combat.isFinished, r.finished);
        // The turn timer data exists only for a running combat with a turn limit.
        EXPECT_EQ(combat.tickerData.has_value(), r.running);
    }
}

TEST_F(CombatModel, MoveRules) {
    combat.init(snapshot);
    // The table is built once, before the loop sets up a fresh combat for a row, so change and ask
    // are functions and not finished values. They read combat.self when called and so find the
    // model of the latest init.
    struct Row {
        const char* what;
        std::function<void()> change;
        std::function<bool()> ask;
        bool expected;
    };
    // Two numberings meet in this table. canCharacterCastSpell counts local sides, so 2 is the
    // opponent; canCastSpellOnTarget takes server numbers, so 2 is the own side and 1 the enemy.
    // Its target codes are 0 for the hero, 1 to 5 for the card fields, and from 6 up to 8 for the
    // hand, so code 7 is hand slot 2. The locked spell costs 5: with the mana raised to 10, the
    // lock is the sole reason for the refusal.
    const Row rows[] = {
        {"mana equal to the cost", [] {}, [&] { return combat.canPlayCard(1); }, true},
        {"cost above the mana", [] {}, [&] { return combat.canPlayCard(3); }, false},
        {"cost as text", [] {}, [&] { return combat.canPlayCard(2); }, true},
        {"discarded card", [&] { combat.self->getCardOnHand(2)->discarded = true; }, [&] { return combat.canPlayCard(2); }, false},
        {"empty hand slot", [&] { combat.self->removeCardFromHand(1); }, [&] { return combat.canPlayCard(1); }, false},
        {"not the own turn", [&] { combat.self->isActive.set(false); }, [&] { return combat.canPlayCard(2); }, false},
        {"free field", [] {}, [&] { return combat.canPlayCardOnSlot(2, 2); }, true},
        {"occupied field", [] {}, [&] { return combat.canPlayCardOnSlot(2, 1); }, false},
        {"field outside 1-5", [] {}, [&] { return combat.canPlayCardOnSlot(2, 6); }, false},
        {"spell within mana", [] {}, [&] { return combat.canCastSpell(1); }, true},
        {"spell already cast", [&] { combat.self->castSpell(1); }, [&] { return combat.canCastSpell(1); }, false},
        {"locked spell", [&] { combat.self->setMana(10); }, [&] { return combat.canCastSpell(2); }, false},
        {"spell above the mana", [] {}, [&] { return combat.canCastSpell(3); }, false},
        {"empty spell slot", [] {}, [&] { return combat.canCharacterCastSpell(2, 2); }, false},
        {"side without a model", [] {}, [&] { return combat.canCharacterCastSpell(3, 1); }, false},
        {"opponent's turn for its spell", [] {}, [&] { return combat.canCharacterCastSpell(2, 1); }, false},
        // Spell 1: own hero, enemy card fields and enemy hand cards.
        {"own hero", [] {}, [&] { return combat.canCastSpellOnTarget(1, 2, 0); }, true},
        {"enemy hero not allowed", [] {}, [&] { return combat.canCastSpellOnTarget(1, 1, 0); }, false},
        {"enemy card field", [] {}, [&] { return combat.canCastSpellOnTarget(1, 1, 2); }, true},
        {"characterNr as text", [] {}, [&] { return combat.canCastSpellOnTarget(1, "1", 2); }, true},
        {"enemy empty field, cardField only", [] {}, [&] { return combat.canCastSpellOnTarget(1, 1, 3); }, false},
        {"enemy hand slot 1 (code 6) holds a card", [] {}, [&] { return combat.canCastSpellOnTarget(1, 1, 6); }, true},
        {"enemy hand slot 2 (code 7) is empty", [] {}, [&] { return combat.canCastSpellOnTarget(1, 1, 7); }, false},
        {"own hand not allowed", [] {}, [&] { return combat.canCastSpellOnTarget(1, 2, 6); }, false},
        {"target field below 0", [] {}, [&] { return combat.canCastSpellOnTarget(1, 1, -1); }, false},
        {"target field above 8", [] {}, [&] { return combat.canCastSpellOnTarget(1, 1, 9); }, false},
        // Spell 2: empty fields only (the lock is checked by canCastSpell, not here).
        {"own empty field, emptyField only", [] {}, [&] { return combat.canCastSpellOnTarget(2, 2, 2); }, true},
        {"own occupied field, emptyField only", [] {}, [&] { return combat.canCastSpellOnTarget(2, 2, 1); }, false},
        // Spell 3: area, enemy side only.
        {"area on the enemy", [] {}, [&] { return combat.canCastSpellOnTarget(3, 1, 0); }, true},
        {"area on the own side", [] {}, [&] { return combat.canCastSpellOnTarget(3, 2, 0); }, false},
        {"no spell in the slot", [&] { combat.self->spells.removeByIndex(3); }, [&] { return combat.canCastSpellOnTarget(3, 1, 0); }, false},
        {"targets only in the own turn", [&] { combat.self->isActive.set(false); }, [&] { return combat.canCastSpellOnTarget(1, 2, 0); }, false},
    };
    for (const auto& r : rows) {
        // Starting over undoes the change of the row before, such as a removed hand card or a cast
        // spell, so the rows do not depend on their order.
        combat.init(snapshot);
        r.change();
        EXPECT_EQ(r.ask(), r.expected) << r.what;
    }
}

TEST_F(CombatModel, SlotsKeepTheirNumbers) {
    combat.init(snapshot);
    auto& self = *combat.self;
    // The pointers are kept so that the later checks compare the card objects themselves and not
    // just equal values.
    auto first = self.getCardOnHand(1), third = self.getCardOnHand(3);
    self.removeCardFromHand(2);
    EXPECT_EQ(self.getCardOnHand(1), first);
    EXPECT_EQ(self.getCardOnHand(2), nullptr);
    EXPECT_EQ(self.getCardOnHand(3), third);

    // A draw into an occupied slot or without a record changes nothing.
    self.drawCard(1, {{"cardId", 99}});
    EXPECT_EQ(self.getCardOnHand(1), first);
    // A bare true is the form of a hidden card. The opponent's hand stores it, but the own hand
    // needs a record and leaves the slot empty.
    self.drawCard(2, true);
    EXPECT_FALSE(self.hasCardOnHand(2));
    self.drawCard(2, {{"cardId", 99}});
    EXPECT_EQ(self.getCardOnHand(2)->id, 99);

    // Play, then revert: the record goes back to its hand slot, the field is empty again.
    const auto record = first->data;
    // The arguments are the hand slot, the field and the card's record. Playing empties hand slot
    // 1, so the revert is handed the record again to refill it.
    self.playCard(1, 2, record);
    EXPECT_FALSE(self.hasCardOnHand(1));
    ASSERT_TRUE(self.getCardInSlot(2));
    self.revertPlayCard(1, 2, record);
    EXPECT_EQ(self.getCardOnHand(1)->data, record);
    EXPECT_EQ(self.getCardInSlot(2), nullptr);

    self.activateCards();
    EXPECT_TRUE(self.getCardInSlot(1)->ready.get());
    // The stun counts down from 2 to 1 to 0; the third call shows that it stops at 0 and does not
    // turn negative.
    self.decreaseStun();
    self.decreaseStun();
    self.decreaseStun();
    EXPECT_EQ(self.getCardInSlot(1)->stunned.get(), 0);
}

TEST_F(CombatModel, EmoteBlockFollowsTheCooldownAndClearEndsIt) {
    auto data = snapshot;
    data["characters"]["2"]["emoteBlocked"] = 2;
    combat.init(data);
    // The block is not on right after init but shows once the clock has moved. With a cooldown of
    // 2 it is on at 1200 ms and off again at 2200 ms.
    EXPECT_FALSE(combat.emoteBlocked.get());
    advance(1200);
    EXPECT_TRUE(combat.emoteBlocked.get());
    advance(1000);
    EXPECT_FALSE(combat.emoteBlocked.get());

    combat.startEmoteCooldown(5);
    advance(1200);
    EXPECT_TRUE(combat.emoteBlocked.get());
    // Clear lifts the block at once, although 3800 ms of the cooldown of 5 are still to run.
    combat.clear();
    EXPECT_FALSE(combat.emoteBlocked.get());
    EXPECT_EQ(combat.character(1), nullptr);
    // Runs past the end of the dropped cooldown, so a timer left over from it would show up as a
    // block.
    advance(6000);
    EXPECT_FALSE(combat.emoteBlocked.get());
}

TEST_F(CombatModel, ResultIsCompleteWithBothHalvesInEitherOrder) {
    combat.init(snapshot);
    // The reference stays in use after the clear below, so Combat has to reset this object in
    // place and not put another in its stead.
    auto& result = combat.getCombatResult();
    const nlohmann::json raw = {{"rewards", {{"gold", 10}}},
                                {"stats", {{"combat", {{"turns", 7}, {"length", 95}}},
                                           {"character", {{"cardsPlayed", 4}}},
                                           {"opponent", {{"cardsPlayed", 2}}}}},
                                {"campaign", {{"starsAwarded", 2}}}};
    // The winner is a server number, as text or as an integer: "2" is the own side and means a
    // win, the 1 further down is the opponent. This half alone does not complete the result.
    result.initWithWinnerId("2");
    EXPECT_FALSE(result.isInitialized());
    result.initWithRawData(raw);
    EXPECT_TRUE(result.isInitialized());
    EXPECT_TRUE(result.isWon());
    EXPECT_EQ(result.getNumTurns(), 7);
    EXPECT_EQ(result.getDuration(), 95);
    EXPECT_EQ(result.getAwardedStars(), 2);
    EXPECT_EQ(result.getPlayerStats()["cardsPlayed"], 4);
    // A second half before clear overwrites and stays complete.
    result.initWithWinnerId(1);
    EXPECT_TRUE(result.isInitialized());
    EXPECT_FALSE(result.isWon());

    // Clearing forgets both halves. The raw data then comes before the winner, the reverse of the
    // first pass.
    combat.clear();
    EXPECT_FALSE(result.isInitialized());
    result.initWithRawData(raw);
    result.initWithWinnerId(2);
    EXPECT_TRUE(result.isInitialized());
}

}  // namespace
