// The hero elements: portraits and names, the big picture and its hold, the orb bar, the XP bars
// and the description with spells.
#include <gtest/gtest.h>

#include "game/model/Character.h"
#include "game/view/element/card/CardFixture.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/character/Big.h"
#include "game/view/element/character/Compact.h"
#include "game/view/element/character/DetailsSimple.h"
#include "game/view/element/character/OrbBar.h"
#include "game/view/element/character/Small.h"
#include "game/view/element/character/big/ImageWithoutCard.h"
#include "game/view/element/character/big/Level.h"
#include "game/view/element/character/xpbar/Big.h"
#include "game/view/element/character/xpbar/Middle.h"
#include "game/view/overlay/character/Detail.h"
#include "core/widget/Text.h"
#include "game/model/Translate.h"

namespace {

namespace character = game::view::element::character;

// Builds the hero elements from small JSON models and checks pictures, texts, layout and the
// detail overlay that a long press opens. The hero and player helpers supply the models, and
// elements built through an animator are looked up by name with getDisplayObject. HeroDetailTest
// adds the whole path: openedBy places a picture on the stage, holds a finger on it and returns
// the overlay. Touches and animations move on with advance, so the order of touch, wait and check
// matters.
std::shared_ptr<game::model::Hero> hero(int id, int spells = 3) {
    nlohmann::json list = nlohmann::json::array();
    // Spell ids start at 21 and the mana cost equals the position: hero(5, 2) has spell 21 for 1
    // mana and spell 22 for 2.
    for (int i = 1; i <= spells; ++i) list.push_back({{"spellId", 20 + i}, {"level", 1}, {"mana", i}});
    return std::make_shared<game::model::Hero>(nlohmann::json{{"heroId", id}, {"level", 4}, {"spells", list}});
}

// The orbs go in as raw JSON, so a test can leave out a key such as "nextLevel" and check the bar
// without it.
std::shared_ptr<game::model::Character> player(nlohmann::json orbs, double hp = 30) {
    auto c = std::make_shared<game::model::Character>();
    c->orbs.set(std::move(orbs));
    c->baseHp.set(hp);
    return c;
}

class HeroTest : public cardtest::ViewTest {};

TEST_F(HeroTest, PortraitsAndNameComeFromTheTypeAndId) {
    // Without options the portrait is that of hero 1 and has no level text.
    auto small = character::Small::create();
    EXPECT_EQ(small->getImage()->filePath(), "game/assets/img/character/hero/small/1.png");
    EXPECT_FALSE(small->getLevel());
    auto withLevel = character::Small::create({.id = 7, .type = "npc", .level = 5});
    EXPECT_EQ(withLevel->getImage()->filePath(), "game/assets/img/character/npc/small/7.png");
    ASSERT_TRUE(withLevel->getLevel());
    EXPECT_EQ(withLevel->getLevel()->text, "5");
    // A type that is neither hero nor npc names no folder of its own.
    EXPECT_EQ(character::Small::create({.id = 7, .type = "../../x"})->getImage()->filePath(),
              "game/assets/img/character/invalid/small/7.png");

    auto npc = hero(7);
    // The type is changed after construction. The elements read it from the model, except that
    // Compact is also given it as an argument.
    npc->type = "npc";
    EXPECT_EQ(character::Compact::create("npc", npc)->portrait->filePath(), "game/assets/img/character/npc/compact/7.jpg");
    EXPECT_EQ(character::big::Image::create(npc)->portrait->filePath(), "game/assets/img/character/npc/big/7.jpg");
    // Translation keys use the id padded to four digits, so 7 becomes "0007".
    EXPECT_EQ(character::big::Name::create(npc)->text->text, game::model::translate("npcName", "0007"));
    EXPECT_EQ(character::big::Level::create(npc)->text->text, "4");
}

TEST_F(HeroTest, LeftFacingImageMirrorsThePortraitInPlace) {
    auto right = character::big::Image::create(hero(2), "right");
    auto left = character::big::ImageWithoutCard::create(hero(2), "left");
    EXPECT_DOUBLE_EQ(right->portrait->xScale, 1);
    EXPECT_DOUBLE_EQ(left->portrait->xScale, -1);
    // A scale of -1 flips the picture about its anchor. Equal bounds show that the position makes
    // up for this, so that the portrait covers the same area as before.
    const auto a = right->portrait->boundsInParent(), b = left->portrait->boundsInParent();
    EXPECT_DOUBLE_EQ(a.xMin, b.xMin);
    EXPECT_DOUBLE_EQ(a.xMax, b.xMax);
    EXPECT_EQ(right->numChildren(), left->numChildren() + 1);  // the card background
}

TEST_F(HeroTest, BigHeroCentresImageAndNamePlate) {
    auto big = character::Big::create(hero(2));
    EXPECT_DOUBLE_EQ(big->image->x, -7);
    EXPECT_DOUBLE_EQ(big->name->y, 35);
}

TEST_F(HeroTest, AHoldOpensTheHeroDetailOnlyWithADetailView) {
    // The order matters: the pass with a detail view leaves its overlay open, so the check for no
    // overlay has to come first.
    for (bool detail : {false, true}) {
        SCOPED_TRACE(detail);
        auto image = character::big::Image::create(hero(2), "right", true, detail);
        // At half scale the picture covers 223.5 by 357 points from (100, 50), so the hold at
        // (200, 200) lies on it.
        image->xScale = image->yScale = 0.5;
        image->x = 100;
        image->y = 50;
        stage()->insert(image);
        hold(200, 200, 300);
        advance(20);
        if (!detail) {
            EXPECT_EQ(currentOverlay(), std::nullopt);
        } else {
            ASSERT_EQ(currentOverlay(), std::optional<std::string>("character.Detail"));
            const auto& entry = overlays()->shownOverlays().back();
            EXPECT_TRUE(entry.options.keepOverlays);
            // The overlay starts from the centre of the scaled picture: a quarter of the full size
            // from its corner, here x 211.75 and y 228.5. The place of the finger plays no part.
            EXPECT_DOUBLE_EQ(entry.options.params["startX"].get<double>(), 100 + 447 / 4.0);
            EXPECT_DOUBLE_EQ(entry.options.params["startY"].get<double>(), 50 + 714 / 4.0);
            auto overlay = std::dynamic_pointer_cast<game::view::overlay::character::Detail>(entry.instance);
            ASSERT_TRUE(overlay);
            EXPECT_EQ(overlay->spells.size(), 3u);
        }
        // Takes the picture off the stage so that the next pass holds on its own picture alone.
        image->removeSelf();
    }
}

TEST_F(HeroTest, OrbBarShowsFilledOrbsTheEmblemAndEmptyOrbs) {
    struct Row {
        int current;
        std::vector<std::string> slots;
    };
    // A row has eight slots: filled orbs from the highest number down, then the emblem, then empty
    // ones. With 3 orbs that is 3 + 1 + 4. With 8 orbs the emblem has no slot left.
    const std::vector<Row> rows = {
        {0, {"levelGroup", "orbEmpty1", "orbEmpty2", "orbEmpty3", "orbEmpty4", "orbEmpty5", "orbEmpty6", "orbEmpty7"}},
        {3, {"orb3", "orb2", "orb1", "levelGroup", "orbEmpty1", "orbEmpty2", "orbEmpty3", "orbEmpty4"}},
        {8, {"orb8", "orb7", "orb6", "orb5", "orb4", "orb3", "orb2", "orb1"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.current);
        auto bar = character::OrbBar::create(false, player({{"current", r.current}, {"nextLevel", 12}}));
        auto grid = std::dynamic_pointer_cast<platform::Group>(bar->animator->getDisplayObject("orbs"));
        ASSERT_TRUE(grid);
        std::vector<std::string> names;
        for (const auto& c : grid->children())
            if (!c->name.empty()) names.push_back(c->name);
        EXPECT_EQ(names, r.slots);
        // A full bar has no emblem and so no text for the next level to look up.
        if (r.current < 8) {
            auto text = std::dynamic_pointer_cast<core::widget::Text>(bar->animator->getDisplayObject("nextLevelText3"));
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text, "12");
        }
        // Each filled orb's effect group fades it in.
        if (r.current > 0) {
            // The orbs fade in, so the alpha is read only after a second has passed.
            advance(1000);
            EXPECT_DOUBLE_EQ(bar->animator->getDisplayObject("orb1")->alpha, 1);
        }
    }
}

TEST_F(HeroTest, OrbBarWithHealthAndWithoutANextLevel) {
    auto bar = character::OrbBar::create(true, player({{"current", 2}}, 45));
    auto grid = std::dynamic_pointer_cast<platform::Group>(bar->animator->getDisplayObject("orbs"));
    std::vector<std::string> names;
    for (const auto& c : grid->children())
        if (!c->name.empty()) names.push_back(c->name);
    ASSERT_FALSE(names.empty());
    // With health switched on, its slot comes before the orbs.
    EXPECT_EQ(names.front(), "health");
    EXPECT_EQ(std::dynamic_pointer_cast<core::widget::Text>(bar->animator->getDisplayObject("health"))->text, "45");
    // The orbs have no "nextLevel" here. The text object is still there, but stays empty.
    EXPECT_EQ(std::dynamic_pointer_cast<core::widget::Text>(bar->animator->getDisplayObject("nextLevelText3"))->text, "");
    // The global player character is read when none is given.
    core::gameApplication()->model->emplace("character", player({{"current", 8}}));
    auto global = character::OrbBar::create();
    EXPECT_TRUE(global->animator->getDisplayObject("orb8"));
    // The global character has eight orbs, which leaves no room for the emblem. This shows that
    // its values were used.
    EXPECT_FALSE(global->animator->getDisplayObject("levelGroup"));
}

TEST_F(HeroTest, XpBarFillFollowsThePercentage) {
    auto c = std::make_shared<game::model::Character>();
    c->updateLevelXp(3, 50, 100);
    auto big = character::xpbar::Big::create(c, true);
    // Half of the XP gives 215 points, so a full bar is 430 wide.
    EXPECT_DOUBLE_EQ(big->fillContainer->width(), 215);
    EXPECT_DOUBLE_EQ(big->fillContainer->x, 8);
    ASSERT_TRUE(big->label);
    EXPECT_EQ(big->label->text, "50 / 100");
    // The fill starts at the container's left edge.
    EXPECT_NEAR(big->fill->boundsInParent().xMin, -215 / 2.0, 1e-9);
    c->updateLevelXp(3, 0, 100);
    auto middle = character::xpbar::Middle::create(c, false);
    // No XP gives a width of exactly zero. The second argument of create decides on the label,
    // which is why there is none here.
    EXPECT_DOUBLE_EQ(middle->fillContainer->width(), 0);
    EXPECT_FALSE(middle->label);
}

TEST_F(HeroTest, DetailsSimpleShowsTheDescriptionAndOneBlockPerSpell) {
    auto d = character::DetailsSimple::create(hero(5, 2));
    auto text = std::dynamic_pointer_cast<core::widget::Text>(d->animator->getDisplayObject("descriptionText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, game::model::translate("legendDescription", "0005"));
    EXPECT_TRUE(d->animator->getDisplayObject("spellDetails1"));
    EXPECT_TRUE(d->animator->getDisplayObject("spellDetails2"));
    // The number of blocks follows the hero's spell list, so two spells make no third block.
    EXPECT_FALSE(d->animator->getDisplayObject("spellDetails3"));
}

}  // namespace

namespace {

// Holds the shared way into the detail overlay, so that its tests differ just in how long the
// finger stays down and in the hero shown.
class HeroDetailTest : public cardtest::ViewTest {
protected:
    // Returns the overlay that the hold opened, or null if there is none, so callers assert on it
    // first. holdMs is the whole time the finger is down and must be at least 260, because the
    // first 260 ms are spent before the overlay is read. The type is written into the hero passed
    // in.
    std::shared_ptr<game::view::overlay::character::Detail> openedBy(double holdMs, const std::string& type = "hero",
                                                                     std::shared_ptr<game::model::Hero> h = nullptr) {
        if (!h) h = hero(2);
        h->type = type;
        auto image = character::big::Image::create(h, "right", false, true);
        image->xScale = image->yScale = 0.5;
        stage()->insert(image);
        // The half-size picture stands at the stage's origin and covers 223.5 by 357 points, so
        // the touch lands on it.
        input().injectTouch("began", 100, 100);
        advance(260);
        auto overlay =
            std::dynamic_pointer_cast<game::view::overlay::character::Detail>(overlays()->getCurrentOverlay());
        // The overlay was fetched while the finger was still down. Lifting it can start the
        // closing, after which the overlay may no longer be the current one.
        advance(holdMs - 260);
        input().injectTouch("ended", 100, 100);
        return overlay;
    }
};

TEST_F(HeroDetailTest, LiftingTheFingerDuringTheOpeningClosesItAndAfterwardsItStays) {
    // The finger lifts at 300 ms, while the overlay is still opening, so the overlay turns round
    // and is gone 400 ms later.
    auto early = openedBy(300);
    ASSERT_TRUE(early);
    EXPECT_TRUE(early->hiding);
    advance(400);
    EXPECT_EQ(currentOverlay(), std::nullopt);

    // Here the finger stays down until the opening is over. Lifting it then changes nothing, and
    // it takes a tap to close the overlay.
    auto late = openedBy(900);
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->opened);
    EXPECT_FALSE(late->hiding);
    advance(400);
    EXPECT_EQ(currentOverlay(), std::optional<std::string>("character.Detail"));
    EXPECT_EQ(late->getTutorialObject("spells").list->size(), 3u);
    ASSERT_TRUE(late->animator->getDisplayObject("orbsGroup"));
    late->onTap({});
    advance(400);
    EXPECT_EQ(currentOverlay(), std::nullopt);
}

TEST_F(HeroDetailTest, ACampaignOpponentGetsNoOrbGroupAndNoUnlockLines) {
    auto npc = openedBy(900, "npc");
    ASSERT_TRUE(npc);
    EXPECT_FALSE(npc->animator->getDisplayObject("orbsGroup"));
    EXPECT_FALSE(npc->animator->getDisplayObject("unlockFirstLineTextGroup1"));
    // The hero's frame is there, so the missing groups are left out on purpose and not for want of
    // a finished overlay.
    EXPECT_TRUE(npc->animator->getDisplayObject("character"));
}

}  // namespace

namespace {

TEST_F(HeroDetailTest, TwoComingUnlocksGiveTheFirstLineAndOneFurtherLine) {
    // The additional braces around the spell and unlock entries make them JSON arrays of objects.
    // With one level less, a single spell would become an object instead of a list.
    auto h = std::make_shared<game::model::Hero>(nlohmann::json{
        {"heroId", 2},
        {"level", 3},
        {"spells", {{{"spellId", 1}, {"level", 1}}}},
        {"nextSpellUnlocks", {{{"id", 4}, {"level", 5}}, {{"id", 6}, {"level", 8}}}}});
    auto d = openedBy(900, "hero", h);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->animator->getDisplayObject("unlockFirstLineTextGroup1"));
    // The first unlock has a group name of its own, and further ones are numbered from 2. Two
    // unlocks therefore end at group 2.
    EXPECT_TRUE(d->animator->getDisplayObject("unlockTextGroup2"));
    EXPECT_FALSE(d->animator->getDisplayObject("unlockTextGroup3"));
    auto spell2 = std::dynamic_pointer_cast<core::widget::Text>(d->animator->getDisplayObject("unlockSpellText2"));
    ASSERT_TRUE(spell2);
    EXPECT_EQ(spell2->text, game::model::translate("spellName", "0006"));
    auto rank2 = std::dynamic_pointer_cast<core::widget::Text>(d->animator->getDisplayObject("unlockRankText2"));
    ASSERT_TRUE(rank2);
    // The rank text is translated, so the check looks just for the level 8 within it.
    EXPECT_NE(rank2->text.find("8"), std::string::npos);
}

// The orbs and the unlock lines stand beside the hero's frame, under the spells, and grow and
// shrink with the rest of the detail.
TEST_F(HeroDetailTest, TheOrbsAndUnlockLinesStandBesideTheHeroUnderTheSpells) {
    // Three spells put the last description at number 3, which marks the lower edge that the orbs
    // and unlock lines must stay below.
    auto h = std::make_shared<game::model::Hero>(nlohmann::json{
        {"heroId", 2},
        {"level", 3},
        {"spells", {{{"spellId", 1}, {"level", 1}}, {{"spellId", 2}, {"level", 1}}, {{"spellId", 3}, {"level", 1}}}},
        {"nextSpellUnlocks", {{{"id", 4}, {"level", 5}}, {{"id", 6}, {"level", 8}}}}});
    auto d = openedBy(900, "hero", h);
    ASSERT_TRUE(d && d->opened);
    // Content bounds are in screen coordinates, so objects from different groups can be compared.
    // A missing object is reported by name and gives default bounds instead of a null access.
    auto bounds = [&](const std::string& name) {
        auto o = d->animator->getDisplayObject(name);
        EXPECT_TRUE(o) << name;
        return o ? o->contentBounds() : platform::Bounds{};
    };
    const auto frame = bounds("character");
    const auto lastSpell = bounds("spellDescriptionText3");
    // An empty frame would make the comparisons below meaningless, so the test stops here in that
    // case.
    ASSERT_FALSE(frame.empty);
    for (const char* name : {"orbsGroup", "unlockLevelText1", "unlockSpellText1", "unlockRankText1", "unlockSpellText2", "unlockRankText2"}) {
        SCOPED_TRACE(name);
        const auto b = bounds(name);
        EXPECT_GE(b.xMin, frame.xMax);
        EXPECT_GE(b.yMin, lastSpell.yMax);
        // Besides standing beside the hero, the lines must not run off the right or lower edge of
        // the screen.
        EXPECT_LE(b.xMax, engine->display().contentWidth());
        EXPECT_LE(b.yMax, engine->display().contentHeight());
    }
    // Closing shrinks them towards the start point with the hero (after the swell of its easing).
    const double before = bounds("unlockSpellText1").width();
    d->onTap({});
    // 280 ms is partway through the closing, which other tests give 400 ms to finish. The objects
    // can still be measured then, and d keeps the overlay alive.
    advance(280);
    EXPECT_LT(bounds("unlockSpellText1").width(), before);
    EXPECT_LT(bounds("orbsGroup").width(), 40);
}

}  // namespace
