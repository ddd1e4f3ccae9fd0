// The player models read from recorded server records (fixtures beside this file).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RuntimeFixture.h"
#include "support/ModelFixture.h"
#include "game/model/Card.h"
#include "game/model/Character.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"

namespace {

using game::model::Character;
using game::model::Inventory;

using testsupport::modelFixture;

class PlayerModels : public coretest::RuntimeTest {
protected:
    // The inventory filled in snapshot order: resources, cards, heroes, decks.
    std::shared_ptr<Inventory> loadedInventory() {
        auto inv = std::make_shared<Inventory>();
        inv->resources->init(modelFixture("resources"));
        inv->cards->init(modelFixture("cards"));
        inv->heroes->init(modelFixture("heroes"));
        // Decks look up their cards and hero among those already loaded, so they come last. Loaded
        // earlier, their card ids would be reported as not found.
        inv->decks->init(modelFixture("decks"));
        return inv;
    }
};

TEST_F(PlayerModels, CardValuesFlagsAndAbilitiesFromTheRecord) {
    auto inv = loadedInventory();
    auto five = inv->cards->getCardById(5);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->element, "fire");
    EXPECT_EQ(five->values, nlohmann::json({{"dmg", 2}}));
    EXPECT_EQ(five->getSkillInfos().size(), 1u);
    // Only exact true values count, in the fixed order.
    EXPECT_EQ(five->getAbilities(), (std::vector<std::string>{"charge", "poison"}));
    EXPECT_TRUE(five->charge.get());
    EXPECT_FALSE(five->doubleAttack.get());

    // The value is held by reference, so a row reads the live member of a card; the card pointers
    // must outlive the table.
    struct Row {
        std::int64_t card;
        const char* what;
        const game::model::Card::Value& value;
        std::optional<double> expected;
    };
    auto six = inv->cards->getCardById(6);
    auto seven = inv->cards->getCardById(7);
    // Missing and unreadable values differ: absent armour reads as 0, while damage that is not a
    // number leaves the value empty. A missing maximum level falls back to the card's level, here
    // 2.
    const Row rows[] = {
        {5, "hp from numeric text", five->base.hp, 4},
        {5, "absent armour", five->base.armor, 0},
        {5, "absent max thorns", five->max.thorns, 0},
        {5, "max level from level", five->max.level, 2},
        {6, "armour", six->base.armor, 1},
        {6, "max armour", six->max.armor, 2},
        {7, "non-numeric damage", seven->base.damage, std::nullopt},
        {7, "mana", seven->base.mana, 2},
    };
    for (const auto& r : rows) EXPECT_EQ(r.value.get(), r.expected) << "card " << r.card << ": " << r.what;
    EXPECT_TRUE(six->noAttack.get());

    // New values and flags, but the ability list stays that of the first record.
    five->updateValues({{"cardId", 5}, {"element", "fire"}, {"damageBase", 9}, {"doubleAttack", true}, {"level", 3}});
    EXPECT_EQ(five->getAbilities(), (std::vector<std::string>{"charge", "poison"}));
    EXPECT_TRUE(five->doubleAttack.get());
    // The new record has no charge key, so the flag drops to false although the ability list still
    // names it. A caller that needs the current state has to read the flag and not the list.
    EXPECT_FALSE(five->charge.get());
    EXPECT_EQ(five->base.damage.get(), 9);
    // An absent hp leaves the value empty, whereas absent armour becomes 0. An update does not
    // keep the old number for a key that the record lacks.
    EXPECT_EQ(five->base.hp.get(), std::nullopt);
    EXPECT_EQ(five->base.armor.get(), 0);
    // The record has no next level, so the one read before is dropped and the card can no longer
    // be upgraded.
    EXPECT_EQ(five->nextLevel, nullptr);
    EXPECT_FALSE(five->canUpgrade());
    EXPECT_EQ(five->values, nlohmann::json({{"dmg", 2}}));  // kept as built
}

// The abilities come in their fixed order, whatever order the record's keys have, and only for
// values that are exactly true.
TEST(CardAbilities, FixedOrderAndExactlyTrueValues) {
    struct Case {
        const char* what;
        nlohmann::json record;
        std::vector<std::string> expected;
    };
    // The first row lists the keys in exactly the reverse of the expected order. In the second row
    // the alphabet would put genericTrigger before onPlay and poison, so a list built by walking
    // the sorted keys of the JSON object would fail.
    const Case cases[] = {
        {"all of them",
         {{"genericHealing", true}, {"genericTrigger", true}, {"onDeath", true}, {"onPlay", true}, {"hasAura", true},
          {"stunImmunity", true}, {"multipleTargets", true}, {"poison", true}, {"doubleAttack", true},
          {"armorPiercing", true}, {"charge", true}},
         {"charge", "armorPiercing", "doubleAttack", "poison", "multipleTargets", "stunImmunity", "hasAura", "onPlay",
          "onDeath", "genericTrigger", "genericHealing"}},
        {"order differs from the alphabet",
         {{"poison", true}, {"onPlay", true}, {"genericTrigger", true}, {"armorPiercing", true}},
         {"armorPiercing", "poison", "onPlay", "genericTrigger"}},
        {"truthy values that are not true",
         {{"charge", 1}, {"poison", "true"}, {"onDeath", false}, {"hasAura", nullptr}, {"onPlay", true}},
         {"onPlay"}},
        {"names that are not abilities", {{"armor", true}, {"thorns", true}, {"noAttack", true}}, {}},
        {"no abilities", nlohmann::json::object(), {}},
    };
    for (const auto& c : cases) {
        // The table rows are const, so the id is added to a copy.
        nlohmann::json record = c.record;
        record["cardId"] = 1;
        EXPECT_EQ(game::model::Card(record).getAbilities(), c.expected) << c.what;
    }
}

TEST_F(PlayerModels, OwnedCardUpgradeStateAndCopyOfCurrentData) {
    auto inv = loadedInventory();
    // The lookup takes the id as text as well as a number.
    auto five = inv->cards->getCardById("5");
    ASSERT_TRUE(five && five->nextLevel);
    EXPECT_EQ(five->nextLevel->base.damage.get(), 4);
    EXPECT_EQ(five->getXpPercent(), 25);
    EXPECT_TRUE(five->canUpgrade());
    EXPECT_EQ(five->maxInDeck, 2);
    EXPECT_EQ(five->premiumUpgradeCost.get(), 0);

    // At its highest level (no xpMax) a card cannot be upgraded and shows 0 %.
    auto eight = inv->cards->getCardById(8);
    EXPECT_FALSE(eight->canUpgrade());
    EXPECT_EQ(eight->getXpPercent(), 0);
    EXPECT_EQ(eight->nextLevel, nullptr);

    // These changes go to the live values and not to the record. The copy must show them, while
    // fields that were not touched still come through from the record.
    five->base.damage.set(10);
    five->charge.set(false);
    five->xp.set(60);
    auto copy = five->getCopyOfCurrentData();
    EXPECT_EQ(copy["damageBase"], 10);
    EXPECT_EQ(copy["charge"], false);
    EXPECT_EQ(copy["xp"], 60);
    EXPECT_EQ(copy["hpBase"], 4);  // converted from the record's text
    EXPECT_EQ(copy["element"], "fire");
    EXPECT_EQ(five->data["damageBase"], 3);  // the record itself is untouched
}

TEST_F(PlayerModels, UpdateCardOfAnUnownedCardReturnsANewCardAndLeavesTheList) {
    auto inv = loadedInventory();
    const int before = inv->cards->list.getCount();
    // The returned card is usable but belongs to no list, so a caller that wants to keep it must
    // hold the pointer.
    auto fresh = inv->cards->updateCard({{"cardId", 99}, {"element", "earth"}, {"level", 1}});
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->id, 99);
    EXPECT_EQ(inv->cards->list.getCount(), before);
    EXPECT_EQ(inv->cards->getCardById(99), nullptr);

    auto seven = inv->cards->getCardById(7);
    // The text "7" finds the owned card 7, which is updated in place. The same object comes back,
    // so pointers held elsewhere, for example in a deck, see the new values.
    EXPECT_EQ(inv->cards->updateCard({{"cardId", "7"}, {"element", "water"}, {"xp", 20}, {"xpMax", 40}}), seven);
    // 20 of 40 is 50 %.
    EXPECT_EQ(seven->getXpPercent(), 50);
    EXPECT_EQ(inv->cards->getDefaultInfoCard(), inv->cards->getCardById(5));
}

TEST_F(PlayerModels, HeroSpellsInRecordOrder) {
    auto inv = loadedInventory();
    auto hero = inv->heroes->getHeroById("1");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->type, "hero");
    EXPECT_EQ(hero->level.get(), 4);
    ASSERT_EQ(hero->spells.getCount(), 3);
    // The list counts from 1, and getByIndex wraps the spell pointer in an optional, hence the
    // value() before the member access.
    EXPECT_EQ(hero->spells.getByIndex(1).value()->id, 11);
    EXPECT_EQ(hero->spells.getByIndex(2).value()->id, 12);
    EXPECT_EQ(hero->getSpellById("12"), hero->spells.getByIndex(2).value());
    EXPECT_EQ(hero->getSpellById(99), nullptr);
    EXPECT_EQ(hero->spells.getByIndex(1).value()->values.get(), nlohmann::json({{"dmg", 3}}));
    EXPECT_FALSE(hero->spells.getByIndex(3).value()->locked.get());
    EXPECT_EQ(hero->nextSpellUnlocks.getCount(), 1);
    EXPECT_EQ(inv->heroes->getHeroById(2)->nextSpellUnlocks.getCount(), 0);
    EXPECT_EQ(inv->heroes->getHeroById(3), nullptr);
}

TEST_F(PlayerModels, DeckFromItsRecordSkipsAndReportsCardsNotOwned) {
    auto inv = loadedInventory();
    auto fire = inv->decks->getDeckById(21);
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->name.get(), "Fire");
    EXPECT_EQ(fire->getHeroId(), 1);
    // Id 9 in the record belongs to no owned card. It is left out of the deck and reported once
    // below, and the cards that were found still make up the deck.
    EXPECT_EQ(fire->getCardIds(), (std::vector<std::int64_t>{5, 5}));
    EXPECT_EQ(fire->getCardCount(5), 2);
    // The same card object stands once per copy.
    EXPECT_EQ(fire->cards.getByIndex(1).value(), inv->cards->getCardById(5));
    EXPECT_EQ(fire->cards.getByIndex(2).value(), fire->cards.getByIndex(1).value());
    // The four elements are present even at 0, so a reader need not test for a missing key.
    EXPECT_EQ(fire->elementCount, (std::map<std::string, int>{{"fire", 2}, {"earth", 0}, {"water", 0}, {"air", 0}}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].title, "Card not found");
    EXPECT_EQ(reports[0].content, 9);

    // A hero the player does not own leaves the deck without one.
    auto tide = inv->decks->getDeckById(22);
    EXPECT_EQ(tide->hero.get(), nullptr);
    // Without a hero the id reads as 0 and not as the id that the record asked for.
    EXPECT_EQ(tide->getHeroId(), 0);
    EXPECT_EQ(tide->getCardIds(), (std::vector<std::int64_t>{7, 8, 6}));
}

// The decks of a snapshot find their cards as a look-up by id does: an id as a number or as
// numeric text, the first of two owned cards with one id, and no card for a fraction, a text or a
// flag, each of those reported.
TEST_F(PlayerModels, DecksOfASnapshotFindTheirCardsAsALookUpByIdDoes) {
    auto inv = std::make_shared<Inventory>();
    // Two owned cards share id 5, one given as a number and one as text. The element tells them
    // apart: fire is the first and must win in both lookups.
    inv->cards->init({{"cards",
                       {{{"cardId", 5}, {"element", "fire"}}, {{"cardId", "5"}, {"element", "water"}}, {{"cardId", 7}, {"element", "air"}}}}});
    // The first three forms mean card 5, and " 7 " with its blanks means card 7. The last four
    // name no card: 7.5 is not cut down to 7, and true does not count as 1.
    const nlohmann::json ids = {5, "5", 5.0, " 7 ", 7.5, "seven", true, nullptr};
    inv->decks->init({{"decks", {{{"deckId", 1}, {"cards", ids}}, {{"deckId", 2}, {"cards", {7, 5}}}}}});
    auto first = inv->cards->getCardById(5);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->element, "fire");

    auto deck = inv->decks->getDeckById(1);
    ASSERT_TRUE(deck);
    // Eight ids go in: four become cards in their order, four become reports below.
    EXPECT_EQ(deck->getCardIds(), (std::vector<std::int64_t>{5, 5, 5, 7}));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(deck->cards.getByIndex(i).value(), first) << i;
    EXPECT_EQ(deck->elementCount, (std::map<std::string, int>{{"fire", 3}, {"earth", 0}, {"water", 0}, {"air", 1}}));
    EXPECT_EQ(inv->decks->getDeckById(2)->cards.getByIndex(2).value(), first);
    ASSERT_EQ(reports.size(), 4u);
    // The reports come in the order of the ids and carry the value as it stood in the record, not
    // a converted one.
    const nlohmann::json missing[] = {7.5, "seven", true, nullptr};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reports[i].title, "Card not found");
        EXPECT_EQ(reports[i].content, missing[i]);
    }
}

TEST_F(PlayerModels, DeckHoldsAtMostTenCardsAndCountsElementsBothWays) {
    auto inv = loadedInventory();
    // A record without a deckId gives the id 0.
    auto deck = inv->decks->makeDeck({{"deckName", "New"}});
    EXPECT_EQ(deck->id, 0);
    auto fire = inv->cards->getCardById(5);
    auto water = inv->cards->getCardById(7);

    std::vector<std::pair<int, std::int64_t>> added, removed;
    deck->cards.subscribeAdd([&](const auto& card, int index) { added.push_back({index, card->id}); });
    // The remove callback gets a pointer to the stored card pointer, hence the extra dereference
    // compared with the add callback.
    deck->cards.subscribeRemove([&](const auto& card, int index) { removed.push_back({index, (*card)->id}); });

    EXPECT_TRUE(deck->addCard(fire));
    EXPECT_TRUE(deck->addCard(water));
    EXPECT_TRUE(deck->addCard(fire));
    EXPECT_EQ(added, (std::vector<std::pair<int, std::int64_t>>{{1, 5}, {2, 7}, {3, 5}}));
    // Removing position 1 takes out one copy of card 5 and moves the rest up, leaving 7 and 5. The
    // second copy stays, so fire drops from 2 to 1.
    deck->removeCardByIndex(1);
    EXPECT_EQ(removed, (std::vector<std::pair<int, std::int64_t>>{{1, 5}}));
    EXPECT_EQ(deck->getCardIds(), (std::vector<std::int64_t>{7, 5}));
    EXPECT_EQ(deck->elementCount["fire"], 1);
    EXPECT_EQ(deck->elementCount["water"], 1);

    // Two cards are left, so eight more fill the deck to its limit of ten.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(deck->addCard(water));
    EXPECT_EQ(deck->cards.getCount(), 10);
    // A refused card must leave the element counts alone: 1 fire and 9 water still add up to the
    // 10 cards.
    EXPECT_FALSE(deck->addCard(fire));
    EXPECT_EQ(deck->cards.getCount(), 10);
    EXPECT_EQ(deck->elementCount["fire"], 1);
    EXPECT_EQ(deck->elementCount["water"], 9);
}

TEST_F(PlayerModels, DeckSelectionPerModeAndDeletion) {
    auto inv = loadedInventory();
    auto& decks = *inv->decks;
    EXPECT_EQ(decks.limit, 5);
    EXPECT_EQ(decks.getCount(), 3);
    EXPECT_EQ(decks.getSelectedDeck("PvE")->id, 22);
    EXPECT_EQ(decks.getSelectedDeckId("PvP"), 23);

    std::vector<std::pair<std::string, std::int64_t>> sent;
    // Setting the selection reports mode and deck id through this hook; the test records the call
    // in place of a sender.
    decks.sendSelectedDeck = [&](const std::string& mode, std::int64_t id) { sent.push_back({mode, id}); };
    decks.setSelectedDeckId("PvE", 23);
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::int64_t>>{{"PvE", 23}}));
    EXPECT_EQ(decks.getSelectedDeck("PvE")->id, 23);

    // Deleting the deck selected for both modes clears both selections; the first deck stands in.
    decks.deleteDeck(23);
    EXPECT_EQ(decks.getCount(), 2);
    // Deck 21 is the first one left and serves both modes, although no selection was set to it.
    EXPECT_EQ(decks.getSelectedDeck("PvE")->id, 21);
    EXPECT_EQ(decks.getSelectedDeckId("PvE"), 21);
    EXPECT_EQ(decks.getSelectedDeckId("PvP"), 21);

    // An editing copy carries the deck's current state but is a new object.
    auto tide = decks.getDeckById(22);
    // The name is changed on the live deck after loading, so a clone made from the original record
    // would still have the old name.
    tide->name.set("Tide II");
    auto copy = decks.cloneDeck(*tide);
    EXPECT_NE(copy, tide);
    EXPECT_EQ(copy->id, 22);
    EXPECT_EQ(copy->name.get(), "Tide II");
    EXPECT_EQ(copy->getCardIds(), tide->getCardIds());

    std::vector<int> replaced;
    decks.list.subscribeReplace([&](const auto&, const auto& now, int index) {
        EXPECT_EQ(now, copy);
        replaced.push_back(index);
    });
    // Decks 21 and 22 are left, so the replaced deck stands at position 2. The copy takes that
    // place and is neither appended nor inserted beside the old one.
    decks.updateDeck(22, copy);
    EXPECT_EQ(replaced, std::vector<int>{2});
    EXPECT_EQ(decks.getDeckById(22), copy);

    Inventory empty;
    // With no deck at all there is nothing to stand in: the id is an empty optional and the deck
    // pointer null.
    EXPECT_EQ(empty.decks->getSelectedDeckId("PvE"), std::nullopt);
    EXPECT_EQ(empty.decks->getSelectedDeck("PvE"), nullptr);
}

TEST_F(PlayerModels, ResourcesUpdateOnlyWhatTheRecordChanges) {
    auto inv = loadedInventory();
    auto& res = *inv->resources;
    EXPECT_EQ(res.gold.get(), 1500);
    EXPECT_EQ(res.premium.get(), 40);  // numeric text
    EXPECT_EQ(res.air.get(), 3);

    std::vector<std::string> notified;
    // The callback captures kind by value because it runs long after the loop variable is gone;
    // the list of names is shared by reference.
    for (const auto& kind : game::model::inventory::Resources::kinds())
        res.get(kind)->subscribe([&notified, kind](const double&, const double&) { notified.push_back(kind); },
                                 nullptr, false);
    res.updateResources({{"gold", 1500}});
    // Notices arrive with a delay, so without moving the clock the list would be empty whether or
    // not a value had changed.
    advance(20);
    EXPECT_TRUE(notified.empty());
    res.updateResources({{"gold", 1600}, {"bogus", 3}});
    advance(20);
    EXPECT_EQ(notified, std::vector<std::string>{"gold"});
    // The update did not mention water, so it keeps its amount and is not reset to 0.
    EXPECT_EQ(res.water.get(), 7);
    EXPECT_EQ(res.get("bogus"), nullptr);
}

TEST_F(PlayerModels, CharacterFromItsRecord) {
    Character c;
    EXPECT_EQ(c.xpMax.get(), 1);
    EXPECT_EQ(c.orbs.get(), 0);
    // Decides in place of the real progress data whether the player has chosen a name. The next
    // test leaves it unset and so sees the default name.
    c.hasReachedCheckpoint = [](const std::string& group, int id) { return group == "app_start" && id == 1; };
    c.init(modelFixture("character"));
    EXPECT_EQ(c.id, 4711);
    EXPECT_EQ(c.name.get(), "Mira");
    EXPECT_EQ(c.rating.get(), 1250);
    EXPECT_EQ(c.baseHp.get(), 30);
    EXPECT_EQ(c.orbs.get()["current"], 2);
    EXPECT_EQ(c.getMaxCardLevel(), 4);
    EXPECT_EQ(c.getNextCardLevel(), 0);
    // Raises the level held in the model, here from 4 to 6, without a new record.
    c.increaseMaxCardLevelBy(2);
    EXPECT_EQ(c.getMaxCardLevel(), 6);
    EXPECT_EQ(c.level.get(), 3);
    EXPECT_EQ(c.getXpPercent(), 80);
    // The first fill records the new values as the old ones with a gain of 0.
    EXPECT_EQ(c.levelXpBeforeUpdate, (Character::LevelXp{3, 100, 80, 0}));
    EXPECT_TRUE(c.getHasOwnName());
    EXPECT_EQ(c.getName(), "Mira");
}

TEST_F(PlayerModels, CharacterNameBeforeTheOwnName) {
    Character c;
    c.init(modelFixture("character"));
    EXPECT_FALSE(c.getHasOwnName());
    EXPECT_EQ(c.getName(), game::model::translate("character", "defaultName"));
    EXPECT_NE(c.getName(), "Mira");
    // Passing true asks for the stored name even though the player has not yet chosen one.
    EXPECT_EQ(c.getName(true), "Mira");
    c.setHasOwnName();
    EXPECT_EQ(c.getName(), "Mira");
}

TEST_F(PlayerModels, UpdateLevelXpKeepsTheStateBeforeTheUpdate) {
    struct Case {
        const char* what;
        double level, xp, xpMax;
        Character::LevelXp before;
    };
    // On the same level the gain is the difference, 70 - 20 = 50. Over a level-up it is the rest
    // of the old level plus the new points: (100 - 20) + 30 = 110.
    const Case cases[] = {
        {"same level", 3, 70, 100, {3, 100, 20, 50}},
        {"level-up", 4, 30, 150, {3, 100, 20, 110}},
    };
    for (const auto& k : cases) {
        Character c;
        // The first call sets the starting state, and the second is the update whose earlier state
        // is checked.
        c.updateLevelXp(3, 20, 100);
        c.updateLevelXp(k.level, k.xp, k.xpMax);
        EXPECT_EQ(c.levelXpBeforeUpdate, k.before) << k.what;
        EXPECT_EQ(c.level.get(), k.level) << k.what;
        EXPECT_EQ(c.xp.get(), k.xp) << k.what;
    }
    // From 80 of 100 on level 3 to 30 of 150 on level 4 the gain is 50.
    Character c;
    c.updateLevelXp(3, 80, 100);
    std::vector<std::string> order;
    c.level.subscribe([&](const double&, const double&) { order.push_back("level"); }, nullptr, false);
    c.xp.subscribe([&](const double&, const double&) { order.push_back("xp"); }, nullptr, false);
    c.xpMax.subscribe([&](const double&, const double&) { order.push_back("xpMax"); }, nullptr, false);
    c.updateLevelXp(4, 30, 150);
    EXPECT_EQ(c.levelXpBeforeUpdate->xpGained, 50);
    advance(20);
    // The maximum is told before the points although xp was subscribed first, so the order comes
    // from the update and not from the subscriptions. A listener to xp thus finds the new level
    // and maximum already set.
    EXPECT_EQ(order, (std::vector<std::string>{"level", "xpMax", "xp"}));
    // The same state again changes nothing and notifies nobody.
    order.clear();
    c.updateLevelXp(4, 30, 150);
    advance(20);
    EXPECT_TRUE(order.empty());
    // A repeated state must not overwrite the kept one: the gain stays 50 and does not fall to 0.
    EXPECT_EQ(c.levelXpBeforeUpdate->xpGained, 50);
}

}  // namespace
