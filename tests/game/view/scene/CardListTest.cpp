// The card lists' order and filters, on a small set of cards, and the card detail's callouts and
// its trigger to the tutorial.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/controller/Tutorial.h"
#include "game/view/element/card/CardFixture.h"
#include "game/view/element/card/Support.h"
#include "core/helper/errorReport.h"
#include "game/view/overlay/card/Detail.h"
#include "game/view/overlay/card/Upgrade.h"
#include "game/view/overlay/card/detail/DetailCallout.h"
#include "game/model/Inventory.h"
#include "game/view/element/scrollListVertical/HeroItem.h"
#include "game/view/element/scrollListVertical/cardItem/Deck.h"
#include "game/view/element/scrollListVertical/cardItem/Upgrade.h"
#include "game/view/scene/scrollListVertical/Card.h"
#include "game/view/scene/scrollListVertical/card/Upgrade.h"

namespace {

using game::view::scene::scrollListVertical::filterAndSort;
using game::view::scene::scrollListVertical::FilterOrder;
using CardPtr = std::shared_ptr<game::model::card::Inventory>;
using Options = game::view::component::pageview::card::FilterOptions;

// The maximum step and xp are the same for all cards made here, so two cards differ only in the
// values passed in.
CardPtr card(int id, const char* element, int level, int step, double xp, int mana) {
    return std::make_shared<game::model::card::Inventory>(nlohmann::json{
        {"cardId", id}, {"element", element}, {"level", level}, {"step", step}, {"stepMax", 5}, {"xp", xp}, {"xpMax", 100}, {"mana", mana}});
}

// Reduces a result to its ids in order, so one comparison checks both which cards are left and how
// they are sorted, and a failure prints a readable list.
std::vector<std::int64_t> ids(const std::vector<CardPtr>& cards) {
    std::vector<std::int64_t> out;
    for (const auto& c : cards) out.push_back(c->id);
    return out;
}

// Each pair differs in exactly the key that must decide between them.
const std::vector<CardPtr>& fixture() {
    // The tests below write their expected results as ids of these cards, so a card added here has
    // to be added to those lists as well.
    static const std::vector<CardPtr> cards = {
        card(1, "earth", 4, 5, 90, 4),  // level 4: after every level 5 card
        card(2, "fire", 5, 1, 0, 1),    // level 5, lowest step
        card(3, "earth", 5, 3, 10, 2),  // level 5, step 3: before step 1
        card(4, "air", 5, 3, 50, 2),    // level 5, step 3, more xp than 3
        card(5, "fire", 5, 3, 10, 2),   // as 3 but fire: fire before earth
        card(6, "water", 5, 3, 10, 2),  // as 3 but water
        card(7, "fire", 5, 3, 10, 3),   // as 5 with more mana: first among them
        card(9, "fire", 5, 3, 10, 2),   // as 5 with a higher id: after it
    };
    return cards;
}

TEST(CardListOrder, UpgradeAndDeckSelectionOrders) {
    // An entry gives the key, whether larger values come first, and for the element the order of
    // its values. A later entry counts only when the earlier ones tie: cards 5 and 9 are both fire
    // with mana 2 and level 5, so the id puts 5 first.
    const FilterOrder deckOrder = {{"element", false, {"fire", "air", "water", "earth"}},
                                   {"mana", true, {}},
                                   {"level", false, {}},
                                   {"id", false, {}}};
    struct Case {
        const char* screen;
        FilterOrder order;
        std::vector<std::int64_t> expected;
    };
    // In the upgrade order card 4 leads the step 3 cards with 50 xp against 10. Fire follows with
    // 7, 5 and 9, then water with 6 and earth with 3. Card 2 comes after them for its step 1, and
    // card 1 is last for its level 4.
    for (const auto& c : std::vector<Case>{
             {"card upgrade list", game::view::scene::scrollListVertical::card::Upgrade::sortOrder(), {4, 7, 5, 9, 6, 3, 2, 1}},
             // fire by mana down (7: 3, then 5 and 9 at 2 by id, then 2 at 1), air, water, earth by mana.
             {"deck card selection", deckOrder, {7, 5, 9, 2, 4, 6, 1, 3}},
         }) {
        SCOPED_TRACE(c.screen);
        // This is a copy, so reversing it leaves the shared fixture as it is. Sorting both the
        // reversed and the original list shows that the result does not depend on the order of the
        // input.
        auto shuffled = fixture();
        std::reverse(shuffled.begin(), shuffled.end());
        // Default filter options drop nothing, so all eight cards have to come back.
        EXPECT_EQ(ids(filterAndSort(shuffled, {}, c.order)), c.expected);
        EXPECT_EQ(ids(filterAndSort(fixture(), {}, c.order)), c.expected);
    }
}

// "all" and 0 each switch off their own filter, and a card must pass both. Mana 2 leaves 3, 4, 5,
// 6 and 9, and fire narrows that to 5 and 9. The one air card has mana 2, so air with mana 4 gives
// an empty list.
TEST(CardListOrder, ElementAndManaFiltersKeepOnlyMatchingCards) {
    // Sorting by id alone keeps the expected lists independent of the screens' own orders.
    const FilterOrder byId = {{"id", false, {}}};
    struct Case {
        Options filter;
        std::vector<std::int64_t> expected;
    };
    for (const auto& c : std::vector<Case>{{{"all", 0}, {1, 2, 3, 4, 5, 6, 7, 9}},
                                           {{"all", 2}, {3, 4, 5, 6, 9}},
                                           {{"all", 4}, {1}},
                                           {{"fire", 0}, {2, 5, 7, 9}},
                                           {{"fire", 2}, {5, 9}},
                                           {{"air", 4}, {}}}) {
        SCOPED_TRACE(c.filter.element + " " + std::to_string(c.filter.mana));
        EXPECT_EQ(ids(filterAndSort(fixture(), c.filter, byId)), c.expected);
    }
}

// Stands in for the tutorial controller and keeps the trigger names in the order they arrive. The
// data sent along with a trigger is dropped, and the base class's handling is not run.
class RecordingTutorial : public game::controller::Tutorial {
public:
    using game::controller::Tutorial::Tutorial;
    void customTrigger(const std::string& name, const nlohmann::json&) override { triggers.push_back(name); }
    std::vector<std::string> triggers;
};

class CardPanelsTest : public cardtest::ViewTest {
protected:
    // The base set-up comes first because the recorder is built from the application's model and
    // then put into its controller table. Panels that look up "tutorial" there reach the recorder.
    void SetUp() override {
        cardtest::ViewTest::SetUp();
        tutorial = std::make_shared<RecordingTutorial>(core::gameApplication()->model);
        core::gameApplication()->controller["tutorial"] = tutorial;
    }
    // The same object the application holds, so a test can read and clear the triggers directly.
    std::shared_ptr<RecordingTutorial> tutorial;
};

TEST_F(CardPanelsTest, TheManaChoiceShowsItsButtonAndRefreshesOnEveryChange) {
    // Counts the filter's change callback, which is how the filter tells its owner to build the
    // list again.
    int refreshes = 0;
    auto filter = game::view::component::pageview::card::Filter::create([&] { ++refreshes; });
    stage()->insert(filter);
    EXPECT_FALSE(filter->manaOnButton->isVisible);
    filter->applyMana(2);
    EXPECT_TRUE(filter->manaOnButton->isVisible);
    ASSERT_TRUE(filter->manaOnButton->getLabel());
    EXPECT_EQ(filter->manaOnButton->getLabel()->text, "2");
    EXPECT_EQ(filter->filterOptions.mana, 2);
    filter->applyMana(0);
    EXPECT_FALSE(filter->manaOnButton->isVisible);
    EXPECT_EQ(filter->filterOptions.mana, 0);
    // One refresh for each applyMana call: going back to 0 is a change like choosing a value.
    EXPECT_EQ(refreshes, 2);
    // The submenu lists 4, 3, 2, 1 and all; pressing "all" applies 0.
    ASSERT_EQ(filter->manaMenu->getItems().size(), 5u);
    filter->applyMana(3);
    // Goes through the menu item's own handler, so this covers the menu's wiring as well as
    // applyMana.
    filter->manaMenu->getItems().back()->onPress();
    EXPECT_EQ(filter->filterOptions.mana, 0);
    // Switching the element that is already on changes nothing.
    const int before = refreshes;
    auto all = filter->switchGroup->getGroup().at("all");
    all->getOnButton()->triggerPressEvent();
    EXPECT_EQ(refreshes, before);
    EXPECT_EQ(filter->filterOptions.element, "all");
    EXPECT_TRUE(all->getState());
    // Another element filters and refreshes.
    advance(500);
    // Water is not selected yet, so it is its off button that a player would press.
    filter->switchGroup->getGroup().at("water")->getOffButton()->triggerPressEvent();
    EXPECT_EQ(filter->filterOptions.element, "water");
    EXPECT_EQ(refreshes, before + 1);
}

TEST_F(CardPanelsTest, SevenSkillInfosGiveTheFirstSixCalloutsInOrder) {
    nlohmann::json record = cardtest::cardRecord(11);
    // One name more than the detail shows: "thorns" comes seventh and gets no callout.
    record["skillInfos"] = {"charge", "armorPiercing", "stunImmunity", "healResistPoison", "noAttack", "doubleAttack", "thorns"};
    auto model = std::make_shared<game::model::Card>(record);
    // The parameters are JSON, so the model travels as a reference made by modelRef and not as a
    // shared pointer.
    ASSERT_TRUE(game::view::element::card::showGameOverlay(
        "card.Detail", {{"model", game::view::element::card::modelRef(model)}, {"startX", 100}, {"startY", 100}}, false, 0));
    auto detail = std::dynamic_pointer_cast<game::view::overlay::card::Detail>(overlays()->getCurrentOverlay());
    ASSERT_TRUE(detail && detail->detailGroup);
    std::vector<std::string> shown;
    // Starts below zero so that a first callout at y 0 still passes the "further down than the
    // last" check.
    double lastY = -1;
    for (const auto& child : detail->detailGroup->children())
        if (auto callout = std::dynamic_pointer_cast<game::view::overlay::card::detail::DetailCallout>(child)) {
            shown.push_back(callout->abilityName);
            EXPECT_GT(callout->y, lastY);
            // The callouts share a right edge, 10 points to the left of the group's origin.
            // Checking x plus the width keeps this true if the box width changes.
            EXPECT_DOUBLE_EQ(callout->x + callout->BOX_WIDTH, -10);
            lastY = callout->y;
        }
    EXPECT_EQ(shown, (std::vector<std::string>{"charge", "armorPiercing", "stunImmunity", "healResistPoison", "noAttack", "doubleAttack"}));
}

// Both rounds open the same detail and wait equally long; they differ only in the tap. A tap
// during the growth closes the detail, and the tutorial must then not hear that it was shown.
TEST_F(CardPanelsTest, TheDetailReportsItselfShownOnlyWhenItsGrowthEndsUntapped) {
    auto model = std::make_shared<game::model::Card>(cardtest::cardRecord(11));
    for (const bool tapDuringGrowth : {true, false}) {
        SCOPED_TRACE(tapDuringGrowth ? "tapped while growing" : "left alone");
        // The recorder lives through both rounds, so the triggers of the round before have to go.
        tutorial->triggers.clear();
        ASSERT_TRUE(game::view::element::card::showGameOverlay(
            "card.Detail", {{"model", game::view::element::card::modelRef(model)}, {"startX", 100}, {"startY", 100}}, false, 0));
        // Long enough for the overlay to be there and short enough for it to be still growing when
        // the tap comes.
        advance(350);
        auto detail = std::dynamic_pointer_cast<game::view::overlay::card::Detail>(overlays()->getCurrentOverlay());
        ASSERT_TRUE(detail);
        if (tapDuringGrowth) detail->onTap({});
        advance(500);
        if (tapDuringGrowth) {
            EXPECT_TRUE(tutorial->triggers.empty());
            EXPECT_EQ(currentOverlay(), std::nullopt);
        } else {
            EXPECT_EQ(tutorial->triggers, std::vector<std::string>{"cardDetailsShown"});
            // Nothing has tapped the detail away in this round, so the test hides it itself.
            overlays()->hideOverlay({.time = 0});
            advance(50);
        }
    }
}

// The ability name becomes part of an image path. Names made of letters, digits and underscores,
// such as double_attack2, keep their own file. A slash, a dot or a blank leads to invalid.png, so
// even "charge.png" does not find the charge icon.
TEST_F(CardPanelsTest, AbilityNamesFromTheServerNameOnlyTheirOwnIcon) {
    struct Case {
        std::string ability, file;
    };
    for (const auto& c : std::vector<Case>{{"charge", "game/assets/img/ui/card/big/charge.png"},
                                           {"double_attack2", "game/assets/img/ui/card/big/double_attack2.png"},
                                           {"../../../secret", "game/assets/img/ui/card/big/invalid.png"},
                                           {"charge.png", "game/assets/img/ui/card/big/invalid.png"},
                                           {"", "game/assets/img/ui/card/big/invalid.png"},
                                           {"a b", "game/assets/img/ui/card/big/invalid.png"}}) {
        SCOPED_TRACE(c.ability);
        auto callout = game::view::overlay::card::detail::DetailCallout::create(c.ability);
        ASSERT_TRUE(callout->icon && callout->icon->image);
        EXPECT_EQ(callout->icon->image->filePath(), c.file);
    }
}

TEST_F(CardPanelsTest, TheUpgradeOverlayReportsItselfOpenedAndWithoutACharacterTreatsTheCardAsLockedByLevel) {
    std::vector<std::string> reports;
    // The callback writes into the local vector by reference, so the reporter must not stay set
    // once the test is over.
    core::helper::errorReport::setReporter(
        [&](core::helper::errorReport::Level, const std::string& title, const nlohmann::json&) { reports.push_back(title); });
    auto model = std::make_shared<game::model::card::Inventory>(nlohmann::json{
        {"cardId", 4}, {"element", "air"}, {"level", 2}, {"step", 1}, {"stepMax", 3}, {"xp", 0}, {"xpMax", 100}, {"upgradeCosts", 5},
        {"nextLevel", {{"cardId", 4}, {"element", "air"}, {"level", 3}}}});
    ASSERT_TRUE(game::view::element::card::showGameOverlay("card.Upgrade", {{"cardModel", game::view::element::card::modelRef(model)}},
                                                           false, 0));
    auto overlay = std::dynamic_pointer_cast<game::view::overlay::card::Upgrade>(overlays()->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    advance(400);
    EXPECT_EQ(tutorial->triggers, std::vector<std::string>{"cardUpgradeOpened"});
    // No character has been set up, so there is no player level to compare with. The overlay then
    // takes the card as locked by the player's level and also sends a report, which the next check
    // looks for.
    EXPECT_EQ(overlay->getAllUpgradesLockedReason(), std::optional<std::string>("maxLevelPlayer"));
    EXPECT_NE(std::find(reports.begin(), reports.end(), "Card Upgrade"), reports.end());
    EXPECT_TRUE(overlay->lockedMessage);
    EXPECT_FALSE(overlay->infoButton);
    // The button group exists even for a locked card and is only made transparent. The info
    // button, in contrast, is not there at all, and the locked message is shown.
    ASSERT_TRUE(overlay->upgradeButtonGroup);
    EXPECT_DOUBLE_EQ(overlay->upgradeButtonGroup->alpha, 0);
    // Both arrows of a one-card list show that card again.
    overlay->nextCardButton->triggerPressEvent();
    EXPECT_EQ(overlay->currentCard, model);
    core::helper::errorReport::resetReporter();
}

TEST_F(CardPanelsTest, AnUpgradeItemAtItsMaximumLevelIsBlackedOutAndTakesNoTaps) {
    using UpgradeItem = game::view::element::scrollListVertical::cardItem::Upgrade;
    for (const bool atMaximum : {false, true}) {
        SCOPED_TRACE(atMaximum ? "maximum level" : "upgradeable");
        nlohmann::json record = {{"cardId", 4}, {"element", "air"}, {"level", 5}, {"step", 1}, {"stepMax", 3}, {"xp", 0}};
        // The missing xpMax is what makes the card count as being at its maximum; level and step
        // are the same in both rounds.
        if (!atMaximum) record["xpMax"] = 100;
        auto model = std::make_shared<game::model::card::Inventory>(record);
        int taps = 0;
        auto item = UpgradeItem::create(model, [&](const auto&) { ++taps; });
        stage()->insert(item);
        // The item's content is looked at only after load, which is called here by hand because no
        // scroll list does it.
        item->load();
        ASSERT_TRUE(item->blackOut);
        // The black cover exists in both rounds and only its visibility changes, while the xp bar
        // is left out entirely at the maximum.
        EXPECT_EQ(item->blackOut->isVisible, atMaximum);
        EXPECT_EQ(item->xpBar != nullptr, !atMaximum);
        EXPECT_EQ(item->reactsToTaps(), !atMaximum);
        // A touch that begins and ends at the same point without time in between counts as a tap;
        // the hold further down uses the same point.
        input().injectTouch("began", 50, 50);
        input().injectTouch("ended", 50, 50);
        advance(50);
        EXPECT_EQ(taps, atMaximum ? 0 : 1);
        // A hold still opens the card's detail.
        hold(50, 50, 300);
        advance(50);
        EXPECT_EQ(currentOverlay(), std::optional<std::string>("card.Detail"));
        // The detail and the item both have to go, or they would take the touches of the next
        // round.
        overlays()->hideOverlay({.time = 0});
        advance(50);
        item->removeSelf();
    }
}

TEST_F(CardPanelsTest, DeckItemCountersFollowTheCopiesInTheEditedDeck) {
    auto inventory = std::make_shared<game::model::Inventory>();
    (*core::gameApplication()->model)["inventory"] = inventory;
    auto model = std::make_shared<game::model::card::Inventory>(
        nlohmann::json{{"cardId", 8}, {"element", "fire"}, {"level", 1}, {"maxInDeck", 2}, {"mana", 2}});
    // The edited deck is set before the item is created, since the item counts its copies in that
    // deck.
    inventory->decks->edit = inventory->decks->makeDeck({{"deckName", "Test"}});
    auto deck = inventory->decks->edit;
    auto item = game::view::element::scrollListVertical::cardItem::Deck::create(model, {});
    stage()->insert(item);
    item->load();
    // Reads the counters afresh on each call. An "on" symbol is a copy that may still be added:
    // with two allowed and one in the deck, the result is on, off. Children that are not images
    // are skipped.
    auto symbols = [&] {
        std::vector<std::string> out;
        for (const auto& c : item->counters->children())
            if (auto image = std::dynamic_pointer_cast<platform::Image>(c))
                out.push_back(image->filePath().find("counter_on") != std::string::npos ? "on" : "off");
        return out;
    };
    struct Step {
        int copies;
        std::vector<std::string> counters;
        bool glow, blackout;
    };
    // The steps build on each other, as copies are only added and never taken out in between, so
    // they must stay in rising order. The glow comes with the first copy, the black cover once
    // both allowed copies are in the deck.
    for (const auto& step : std::vector<Step>{{0, {"on", "on"}, false, false}, {1, {"on", "off"}, true, false}, {2, {"off", "off"}, true, true}}) {
        SCOPED_TRACE(step.copies);
        while (item->copiesInDeck() < step.copies) ASSERT_TRUE(deck->addCard(model));
        EXPECT_EQ(item->copiesInDeck(), step.copies);
        // No load and no waiting comes between adding a card and this check: the item follows the
        // deck's change at once.
        EXPECT_EQ(symbols(), step.counters);
        EXPECT_EQ(item->glow != nullptr, step.glow);
        EXPECT_EQ(item->blackOut != nullptr && item->blackOut->isVisible, step.blackout);
    }
    // One of the two copies is taken out, so a counter has to come back on without a new load.
    deck->removeCardByIndex(1);
    EXPECT_EQ(symbols(), (std::vector<std::string>{"on", "off"}));
    item->removeSelf();
    (*core::gameApplication()->model).erase("inventory");
}

TEST_F(CardPanelsTest, AHeroItemSelectedTwiceKeepsItsFirstPosition) {
    auto hero = std::make_shared<game::model::Hero>(nlohmann::json{{"heroId", 2}, {"level", 1}, {"spells", nlohmann::json::array()}});
    auto item = game::view::element::scrollListVertical::HeroItem::create(hero);
    item->x = 100;
    item->y = 40;
    stage()->insert(item);
    item->setSelected(true);
    advance(100);
    // The second call comes while the item is still growing and has moved from its place. If it
    // stored the position again, the item would later return to a point on the way and not to 100,
    // 40.
    item->setSelected(true);
    advance(300);
    EXPECT_DOUBLE_EQ(item->xScale, game::view::element::scrollListVertical::HeroItem::SELECTED_SCALE);
    ASSERT_TRUE(item->glow);
    // The glow's corner stands above and left of the item, so the glow lies around the whole item.
    const auto glow = item->glow->contentBounds();
    // The corners are converted to content coordinates because the glow's bounds are given in
    // them; the item is scaled at this point, so its own width and height would not fit.
    const auto topLeft = item->localToContent(0, 0), bottomRight = item->localToContent(item->WIDTH, item->HEIGHT);
    EXPECT_LT(glow.xMin, topLeft.x);
    EXPECT_LT(glow.yMin, topLeft.y);
    EXPECT_GT(glow.xMax, bottomRight.x);
    EXPECT_GT(glow.yMax, bottomRight.y);
    // Takes away the glow and runs back to the stored position and scale, which must be met
    // exactly.
    item->setSelected(false);
    advance(200);
    EXPECT_FALSE(item->glow);
    EXPECT_DOUBLE_EQ(item->xScale, 1);
    EXPECT_DOUBLE_EQ(item->x, 100);
    EXPECT_DOUBLE_EQ(item->y, 40);
}

}  // namespace
