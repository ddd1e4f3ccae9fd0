// The spell bars on the manual clock: aiming a spell by dragging its targeting ring and the target
// each drop hands to the combat controller's cast, refusals, the opponent's flying ring and the
// reveal.
#include <gtest/gtest.h>

#include "CombatSidesFixture.h"
#include "game/view/component/combat/hand/Self.h"
#include "game/view/component/combat/hand/card/SelfCompact.h"
#include "game/view/component/combat/spellbar/Spell.h"
#include "game/view/component/combat/spellbar/spell/Arrow.h"
#include "game/view/component/combat/spellbar/spell/Targeting.h"

namespace combatviewtest {
namespace {

using game::view::component::combat::spellbar::spell::Targeting;

// Fixture with both sides built and a controller that records each cast. The tests go through real
// touch events at content coordinates, so hit testing, the drag and the choice of the target all
// take part, and then they read the recorded cast.
class SpellbarTest : public SideTest {
protected:
    void SetUp() override {
        SideTest::SetUp();
        setUpSides();
    }
    // The own side is character 1 in the combat model but number 2 for the server. With the two
    // numberings different, a cast that passed on the model's number would be noticed.
    void setUpSides() {
        build();
        // The local player is the server's number 2.
        controller.viewerNr = 2;
        controller.enemyNr = 1;
    }
    // The container is keyed by slot number, not by position, so a bar with gaps still answers to
    // the right number.
    std::shared_ptr<side::spellbar::Spell> slot(int index) { return own->getSpellbarView()->getSpells().at(index); }
    // Drags the ring of an own spell slot to the content point with moves 40 ms apart and drops it.
    void aim(int index, double toX, double toY, const std::function<void()>& whileAiming = {}) {
        auto ring = slot(index)->getTargeting();
        // The ring is gripped at its local point (50, 50), converted at the time of the call. The
        // ring therefore has to be at rest in its slot before another aim starts.
        const auto from = ring->localToContent(50, 50);
        input().injectTouch("began", from.x, from.y);
        advance(10);
        // One move for about every 40 points and at least two: a drag of 600 points makes 15 moves
        // and takes 600 ms, one of 50 points still makes two.
        const int steps = std::max(2, static_cast<int>(std::hypot(toX - from.x, toY - from.y) / 40));
        for (int i = 1; i <= steps; ++i) {
            // The last pass has i equal to steps and so lands on the target itself. Dropping there
            // needs no further move.
            input().injectTouch("moved", from.x + (toX - from.x) * i / steps, from.y + (toY - from.y) * i / steps);
            advance(40);
        }
        // The hook runs with the finger resting on the target and still down, the only moment at
        // which the aiming state can be examined.
        if (whileAiming) whileAiming();
        input().injectTouch("ended", toX, toY);
        advance(10);
    }
    static platform::Point pt(game::controller::combat::screen::Point p) { return {p.x, p.y}; }
    platform::Point fieldCentre(const std::shared_ptr<side::Character>& s, int field) {
        return pt(s->battlefieldArea()->getField(field)->getGlobalCenterCoords());
    }
};

// The field value is a code: 0 stands for a hero, 1 to 5 for the fields, and hand card 2 comes out
// as 7, which is 5 + 2. The player number tells apart equal codes on the two sides.
TEST_F(SpellbarTest, ASingleTargetDropNamesThePlayerAndTheSlotCodeUnderTheFinger) {
    auto ownHand = std::dynamic_pointer_cast<side::hand::Self>(own->getHand());
    auto handCard = ownHand->getSelfCard(2);
    ASSERT_NE(handCard, nullptr);
    const auto handPoint = handCard->localToContent(handCard->getWidth() / 2, handCard->getHeight() * 0.3);
    const auto ownHero = pt(own->getAvatar()->getGlobalCenterCoords());
    const auto enemyHero = pt(enemy->getAvatar()->getGlobalCenterCoords());
    const auto enemyField2 = fieldCentre(enemy, 2);
    const auto ownField4 = fieldCentre(own, 4);
    // The expected field is a JSON value because the cast reports either a number or, for an area
    // spell, the boolean false.
    struct Case {
        const char* label;
        platform::Point at;
        int characterNr;
        nlohmann::json field;
    };
    const Case cases[] = {{"the own hero", ownHero, 2, 0},
                          {"own hand card 2", handPoint, 2, 7},
                          {"an own field", ownField4, 2, 4},
                          {"the opponent's hero", enemyHero, 1, 0},
                          {"the opponent's field 2", enemyField2, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The record is emptied for each case, so the size check means one cast per drop and the
        // entry at index 0 belongs to this drop.
        controller.casts.clear();
        aim(1, c.at.x, c.at.y);
        ASSERT_EQ(controller.casts.size(), 1u);
        EXPECT_EQ(controller.casts[0].spellIndex, 1);
        EXPECT_EQ(controller.casts[0].characterNr, c.characterNr);
        EXPECT_EQ(controller.casts[0].field, c.field);
        // The ring needs this time to settle back into its slot. The next aim would otherwise grip
        // it at a place it is just leaving.
        advance(250);
    }
    controller.casts.clear();
    aim(1, centreX() + 600, 740);
    EXPECT_TRUE(controller.casts.empty()) << "nothing under the finger: no cast";
}

// The whole row of a side is one target for an area spell, and the test probes its ends. The row
// has to reach as far as field 5 on a wide display without also stretching to the left of field 1.
TEST_F(SpellbarTest, AnAreaSpellOnAWideScreenHitsTheRightMostVisibleOpponentFieldNotLeftOfField1) {
    // On a display 1024 points wide or narrower the case under test would not arise, so the test
    // stops instead of passing without meaning.
    ASSERT_GT(engine->display().contentWidth(), 1024);
    const auto right = fieldCentre(enemy, 5);
    const auto field1 = fieldCentre(enemy, 1);
    // The probe lies 145 / 2 + 30 = 102.5 points to the left of the middle of field 1, at the same
    // height, so only the horizontal limit can refuse it.
    const platform::Point left{field1.x - 145 / 2.0 - 30, field1.y};
    const auto ownRow = fieldCentre(own, 3);
    struct Case {
        const char* label;
        platform::Point at;
        // An empty value means that the drop must not cast at all, which is different from casting
        // at any player number.
        std::optional<int> characterNr;
    };
    const Case cases[] = {{"the opponent's right-most field", right, 1},
                          {"left of the opponent's field 1", left, std::nullopt},
                          {"the own row", ownRow, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        controller.casts.clear();
        aim(3, c.at.x, c.at.y);
        if (!c.characterNr) {
            EXPECT_TRUE(controller.casts.empty());
            continue;
        }
        ASSERT_EQ(controller.casts.size(), 1u);
        EXPECT_EQ(controller.casts[0].spellIndex, 3);
        EXPECT_EQ(controller.casts[0].characterNr, *c.characterNr);
        // JSON keeps booleans and numbers apart, so false does not compare equal to 0. An area
        // spell that named the hero's code by mistake would fail here.
        EXPECT_EQ(controller.casts[0].field, false) << "an area spell names no field";
        advance(250);
    }
}

// The ring changes its parent for the time of the drag and has to undo all of it at the drop: the
// parent and the tooltip at once, alpha and scale within the next 250 ms.
TEST_F(SpellbarTest, WhileAimingTheRingShowsTheLineAndTheTooltipIsSuppressed_AfterTheDropAllIsBack) {
    auto s = slot(1);
    auto ring = s->getTargeting();
    const auto hero = enemy->getAvatar()->getGlobalCenterCoords();
    // The flag proves that the hook really ran. An ASSERT inside the lambda leaves only the
    // lambda, and a hook that was never called would otherwise pass unnoticed.
    bool checked = false;
    aim(1, hero.x, hero.y, [&] {
        checked = true;
        EXPECT_TRUE(ring->isAiming());
        EXPECT_DOUBLE_EQ(ring->alpha, 1);
        EXPECT_NE(ring->parent(), s) << "out of its slot";
        ASSERT_NE(ring->arrow, nullptr);
        EXPECT_EQ(ring->arrow->parent(), animation) << "the line lies in the animation layer";
        EXPECT_FALSE(s->image->canShowTooltip);
        EXPECT_NE(s->image->getSelection(), nullptr) << "the aimed spell is selected";
    });
    ASSERT_TRUE(checked);
    EXPECT_FALSE(ring->isAiming());
    EXPECT_EQ(ring->parent(), s) << "back in its slot";
    EXPECT_TRUE(s->image->canShowTooltip);
    advance(250);
    EXPECT_NEAR(ring->alpha, Targeting::REST_ALPHA, 1e-9);
    EXPECT_NEAR(ring->xScale, Targeting::REST_SCALE, 1e-9);
    // The cast yields null for children of other types, so the loop allows anything else in the
    // layer and fails only if a line remains.
    for (const auto& child : animation->children())
        EXPECT_EQ(std::dynamic_pointer_cast<side::spellbar::spell::Arrow>(child), nullptr) << "the line is gone";
}

// The refusals come at different points: a spell that cannot be cast is never picked up, while the
// tutorial's rule depends on where the ring is dropped and on the kind of spell.
TEST_F(SpellbarTest, RefusedAimsCastNothing) {
    const auto enemyField2 = fieldCentre(enemy, 2);
    const auto enemyHero = pt(enemy->getAvatar()->getGlobalCenterCoords());
    struct Case {
        const char* label;
        bool castable, tutorial;
        // No value means no restriction. The braces with 2 build a list with the single entry 2,
        // not a list of two entries, so field 2 alone is allowed.
        std::optional<std::vector<std::optional<int>>> allowed;
        int spell;
        platform::Point at;
        bool casts;
    };
    const Case cases[] = {
        {"a spell that cannot be cast does not move", false, false, std::nullopt, 1, enemyField2, false},
        {"the tutorial allows the field", true, true, std::vector<std::optional<int>>{2}, 1, enemyField2, true},
        {"the tutorial refuses the hero", true, true, std::vector<std::optional<int>>{2}, 1, enemyHero, false},
        {"an area spell while the tutorial expects a field", true, true, std::vector<std::optional<int>>{2}, 3, enemyField2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        controller.casts.clear();
        // All three settings are written for each case, because the controller keeps them from one
        // pass to the next.
        controller.castable = c.castable;
        controller.tutorial = c.tutorial;
        controller.allowedSpellFields = c.allowed;
        auto ring = slot(c.spell)->getTargeting();
        aim(c.spell, c.at.x, c.at.y, [&] {
            if (!c.castable) {
                EXPECT_EQ(ring->parent(), slot(c.spell)) << "the ring stays";
            }
        });
        EXPECT_EQ(controller.casts.size(), c.casts ? 1u : 0u);
        advance(250);
    }
}

// The two bars differ in when they call back: the own one inside the call, the opponent's after
// 1000 ms of flight and 200 ms of fading, 1200 ms in all.
TEST_F(SpellbarTest, TheOwnCastGoesOnAtOnceTheOpponentsAfterItsRingFlewAndFaded) {
    int ownDone = 0;
    own->getSpellbarView()->animateCast(1, 500, 300, [&] { ++ownDone; });
    EXPECT_EQ(ownDone, 1);
    auto enemySpell = enemy->getSpellbarView()->getSpells().at(1)->getModel();
    ASSERT_FALSE(enemySpell->casted.get());
    const auto target = own->getAvatar()->getGlobalCenterCoords();
    std::vector<double> done;
    const double t0 = now();
    enemy->getSpellbarView()->animateCast(1, target.x, target.y, [&] { done.push_back(now() - t0); });
    // The check at 990 ms and the one at 1010 ms enclose the arrival. The spell counts as cast
    // from then on, although the completion has to wait for the fade.
    advance(990);
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(enemySpell->casted.get());
    advance(20);
    EXPECT_TRUE(enemySpell->casted.get()) << "marked cast when the ring arrived";
    advance(300);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0], 1200, 40);
    for (const auto& child : animation->children()) EXPECT_EQ(std::dynamic_pointer_cast<Targeting>(child), nullptr) << "the ring is gone";
}

// The two bars are revealed in opposite directions: the own one starts with slot 3 at 400 ms and
// ends with slot 1 at 1000 ms, the opponent's runs the other way.
TEST_F(SpellbarTest, TheRevealShowsSlotsAfterTheirDelaysAndEmptySlotsTooAndCancelForgetsThem) {
    struct Case {
        std::shared_ptr<side::Character> side;
        const char* label;
        double slot1, slot3;
    };
    for (const auto& c : {Case{own, "own bar", 1000, 400}, Case{enemy, "opponent's bar", 400, 1000}}) {
        SCOPED_TRACE(c.label);
        auto bar = c.side->getSpellbarView();
        // The slots are hidden by hand so that their later visibility can only come from the
        // reveal. This goes through the slot views, which also exist where no spell does.
        for (int i = 1; i <= 3; ++i) bar->getSlotView(i)->isVisible = false;
        bar->animateStart(false);
        // With 400 and 1000 the clock stops at 390, 410 and 1010 ms: before the first slot, just
        // after it, and just after the last.
        advance(std::min(c.slot1, c.slot3) - 10);
        EXPECT_FALSE(bar->getSlotView(1)->isVisible);
        EXPECT_FALSE(bar->getSlotView(3)->isVisible);
        advance(20);
        EXPECT_TRUE(bar->getSlotView(c.slot1 < c.slot3 ? 1 : 3)->isVisible);
        advance(std::max(c.slot1, c.slot3) - std::min(c.slot1, c.slot3));
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(bar->getSlotView(i)->isVisible) << "slot " << i;
    }
    // The opponent's hero has a spell in slot 1 only.
    auto enemyBar = enemy->getSpellbarView();
    EXPECT_EQ(enemyBar->getSpells().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<side::spellbar::Spell>(enemyBar->getSlotView(2)), nullptr) << "the empty-slot image";
    // Cancelling also clears the map of spells, so a later call with a slot number has to cope
    // with finding no entry.
    enemyBar->cancelAnimations();
    EXPECT_TRUE(enemyBar->getSpells().empty());
    enemyBar->selectSpell(1);  // forgotten slots: nothing happens
}

}  // namespace
}  // namespace combatviewtest
