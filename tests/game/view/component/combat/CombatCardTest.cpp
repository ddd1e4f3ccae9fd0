// The battlefield card on the manual clock: badge colours, armour and thorns badges, the lock chain,
// deaths, impacts and numbers, and the file names made from server fields.
#include <gtest/gtest.h>

#include "CombatViewFixture.h"
#include "game/view/element/card/Combat.h"
#include "game/view/element/card/component/AbilityIcon.h"

namespace combatviewtest {
namespace {

using game::model::card::combat::Active;
using game::view::element::card::Combat;

// The tests here build their cards through card(), which keeps the model of the newest one in the
// model member; a test then changes that model and watches the view follow as the clock moves. A
// second card() call replaces the model, so an earlier card can no longer be changed through it.
class CombatCardTest : public CombatViewTest {
protected:
    std::shared_ptr<Combat> card(nlohmann::json record) {
        model = std::make_shared<Active>(std::move(record));
        auto c = Combat::create(model);
        stage()->insert(c);
        return c;
    }
    std::shared_ptr<Active> model;
};

// Health is compared with the maximum first and with the base second: 5 of 6 is red although the
// base is 5, while 6 of 6 over a base of 5 is green. Damage is compared with its base alone: 5
// over 3 is green, 1 under 3 is red and 3 on 3 is white.
TEST_F(CombatCardTest, BadgeColoursCompareWithBaseAndMaximum) {
    struct Case {
        const char* what;
        nlohmann::json values;
        const char* badge;
        const char* color;
    } cases[] = {
        {"wounded", {{"hp", 3}, {"hpMax", 5}, {"hpBase", 5}}, "health", "lightRed"},
        {"extra healthy", {{"hp", 6}, {"hpMax", 6}, {"hpBase", 5}}, "health", "lightGreen"},
        {"full health", {{"hp", 5}, {"hpMax", 5}, {"hpBase", 5}}, "health", "white"},
        {"raised above its maximum base", {{"hp", 5}, {"hpMax", 6}, {"hpBase", 5}}, "health", "lightRed"},
        {"damage above base", {{"damage", 5}, {"damageBase", 3}}, "damage", "lightGreen"},
        {"damage below base", {{"damage", 1}, {"damageBase", 3}}, "damage", "lightRed"},
        {"damage at base", {{"damage", 3}, {"damageBase", 3}}, "damage", "white"},
        {"armour above base", {{"armor", 3}, {"armorBase", 1}}, "armor", "lightGreen"},
        {"thorns below base", {{"thorns", 1}, {"thornsBase", 2}}, "thorns", "lightRed"},
    };
    for (const auto& c : cases) {
        // The row's values replace the defaults of cardRecord. Armour and thorns have no default
        // there, so those badges exist only in the rows that set them.
        auto view = card(cardRecord(5, "fire", c.values));
        auto b = view->badge(c.badge);
        ASSERT_TRUE(b) << c.what;
        EXPECT_EQ(b->getColor(), c.color) << c.what;
        view->removeSelf();
    }
}

// A card without an attack still has the badge object, which is merely invisible, so both the
// pointer and the flag are checked. The second card shows that the badge is visible by default.
TEST_F(CombatCardTest, NoAttackHidesTheDamageBadge) {
    auto view = card(cardRecord(5, "fire", {{"noAttack", true}}));
    ASSERT_TRUE(view->badge("damage"));
    EXPECT_FALSE(view->badge("damage")->isVisible);
    auto other = card(cardRecord(6, "fire"));
    EXPECT_TRUE(other->badge("damage")->isVisible);
}

TEST_F(CombatCardTest, ArmourAndThornsBadgesComeAndGo) {
    auto view = card(cardRecord(5, "fire"));
    for (const char* kind : {"armor", "thorns"}) {
        // kind becomes a std::string because == on two const char* would compare addresses. The
        // reference lets one loop body drive either value of the live model.
        auto& value = std::string(kind) == "armor" ? model->current.armor : model->current.thorns;
        EXPECT_FALSE(view->badge(kind)) << kind;
        value.set(2);
        advance(10);
        // The pointer is kept because the card drops the badge from its lookup soon after the
        // value falls to 0, while the object itself stays on for its fade.
        auto b = view->badge(kind);
        advance(350);  // the pop
        ASSERT_TRUE(b) << kind;
        // Above its partner badge, centred on y = 130.
        EXPECT_NEAR(b->y + b->badgeHeight() / 2, 130, 0.01) << kind;
        EXPECT_EQ(b->parent(), view->layer.values) << kind;
        value.set(0);
        advance(10);
        EXPECT_FALSE(view->badge(kind)) << kind;
        EXPECT_FALSE(b->isRemoved()) << kind << ": fades first";
        advance(400);
        EXPECT_TRUE(b->isRemoved()) << kind;
    }
}

// The chain pointer is taken early because view->chain() is already empty 10 ms after the card
// becomes ready. Counted from that change, the chain is partly faded at 260 ms and removed by 510
// ms, and the frame is opaque by 610 ms.
TEST_F(CombatCardTest, TheLockChainFadesOutWhenTheCardBecomesReady) {
    auto view = card(cardRecord(5, "fire", {{"ready", false}}));
    auto chain = view->chain();
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->parent(), view->layer.effect);
    // The chain starts almost transparent and is fully visible 500 ms later.
    EXPECT_NEAR(chain->alpha, 0.01, 1e-9);
    advance(500);
    EXPECT_DOUBLE_EQ(chain->alpha, 1);

    model->ready.set(true);
    advance(10);
    EXPECT_FALSE(view->chain());
    EXPECT_DOUBLE_EQ(view->border->alpha, 0) << "the frame fades in";
    advance(250);
    EXPECT_GT(chain->alpha, 0);
    EXPECT_LT(chain->alpha, 1);
    advance(250);
    EXPECT_TRUE(chain->isRemoved());
    advance(100);
    EXPECT_DOUBLE_EQ(view->border->alpha, 1);

    // Ready again: nothing changes.
    model->ready.set(true);
    // If setting an unchanged value restarted the transition, the frame would be back near alpha 0
    // here, as it was 10 ms after the first change.
    advance(10);
    EXPECT_FALSE(view->chain());
    EXPECT_DOUBLE_EQ(view->border->alpha, 1);
    // Not ready: the chain comes back.
    model->ready.set(false);
    advance(10);
    EXPECT_TRUE(view->chain());
}

// Covers an effect with a mask, one without, and an unknown name, which behaves like "default".
// Halfway through the effect, at 400 + 1000 = 1400 ms for "air" and 400 + 500 = 900 ms for the
// other two, the callback must not have run yet.
TEST_F(CombatCardTest, ADeathCompletesAfterTheShakeAndTheEffectsDuration) {
    struct Case {
        const char* effect;
        bool masked;
        double duration;  // after the 400 ms shake
    } cases[] = {{"air", true, 2000}, {"default", false, 1000}, {"unknownDeath", false, 1000}};
    for (const auto& c : cases) {
        auto view = card(cardRecord(5, "fire", {{"decorations", {"freeze"}}}));
        auto decoration = view->decoration("freeze");
        ASSERT_TRUE(decoration);
        // -1 stands for "not called yet"; the callback overwrites it with the clock time.
        double doneAt = -1;
        const double start = now();
        view->animateDeath(c.effect, [&] { doneAt = now(); });
        advance(400 + c.duration / 2);
        EXPECT_LT(doneAt, 0) << c.effect;
        if (c.masked) {
            EXPECT_DOUBLE_EQ(view->layer.card->alpha, 1) << c.effect << ": the mask dissolves the art";
        } else {
            // Without a mask the art fades by its alpha, so about 0.5 is due halfway; the wide
            // range leaves room for the frame on which the fade starts.
            EXPECT_GT(view->layer.card->alpha, 0.3) << c.effect;
            EXPECT_LT(view->layer.card->alpha, 0.7) << c.effect;
        }
        // Decorations have a layer of their own, so neither that layer nor the decoration itself
        // may fade along with the art.
        EXPECT_DOUBLE_EQ(view->layer.decoration->alpha, 1) << c.effect;
        EXPECT_DOUBLE_EQ(decoration->alpha, 1) << c.effect;
        // The extra 100 ms exceed the 70 ms of lateness accepted below, so a callback within the
        // tolerance has run before it is checked.
        advance(c.duration / 2 + 100);
        EXPECT_NEAR(doneAt - start, 400 + c.duration, 70) << c.effect;
        if (!c.masked) {
            EXPECT_DOUBLE_EQ(view->layer.card->alpha, 0) << c.effect;
            EXPECT_DOUBLE_EQ(view->layer.values->alpha, 0) << c.effect;
        }
        EXPECT_DOUBLE_EQ(view->layer.decoration->alpha, 1) << c.effect << ": decorations stay";
        view->removeSelf();
    }
}

// The callback of an impact is exact to the millisecond: "fire" must still be silent at 299 ms and
// done at 300. Without an effect the callback comes while the clock is still at the start time,
// and an unknown name takes 300 ms like "fire".
TEST_F(CombatCardTest, ImpactsCallBackAfterThePresetsDurationAndNumbersAfterAboutASecond) {
    struct Case {
        std::optional<std::string> effect;
        double doneAfter;
    } cases[] = {{std::nullopt, 0}, {"orderToDefend", 1000}, {"fire", 300}, {"notAnImpact", 300}};
    auto view = card(cardRecord(5, "fire"));
    for (const auto& c : cases) {
        double doneAt = -1;
        const double start = now();
        view->animateImpact(c.effect, [&] { doneAt = now(); });
        // Stops 1 ms short of the due time, which the advance(1) below then reaches. A due time of
        // 0 is kept apart so that the clock is not asked to go back by 1.
        advance(c.doneAfter > 0 ? c.doneAfter - 1 : 0);
        if (c.doneAfter > 0) {
            EXPECT_LT(doneAt, 0) << c.effect.value_or("none");
        }
        advance(1);
        EXPECT_DOUBLE_EQ(doneAt - start, c.doneAfter) << c.effect.value_or("none");
        // Lets whatever the impact still shows run out before the next one starts on the same
        // card.
        advance(3000);
    }
    for (bool damage : {true, false}) {
        double doneAt = -1;
        const double start = now();
        if (damage) view->animateDamage(2, [&] { doneAt = now(); });
        else view->animateHeal(2, [&] { doneAt = now(); });
        // Tweens start on the next frame (33 ms).
        advance(960);
        // Together with the tolerance of 40 below, this brackets the callback between 960 and 1040
        // ms.
        EXPECT_LT(doneAt, 0);
        advance(80);
        EXPECT_NEAR(doneAt - start, 1000, 40);
        advance(100);
    }
}

// A card id may be the number 5 or the text "17", but 2.5, -3, null and other text lead to the
// "invalid" picture. The element has to match exactly: "Water" fails for its capital, and
// "earth/../fire" fails although it begins and ends with an element's name.
TEST_F(CombatCardTest, OnlyWholeNumberIdsAndTheFourElementsNameFiles) {
    struct Case {
        nlohmann::json cardId;
        nlohmann::json element;
        const char* art;
        const char* frame;
    } cases[] = {
        {5, "fire", "game/assets/img/card/compact/5.jpg", "game/assets/img/ui/card/combat/fire.png"},
        {"17", "air", "game/assets/img/card/compact/17.jpg", "game/assets/img/ui/card/combat/air.png"},
        {2.5, "Water", "game/assets/img/card/compact/invalid.jpg", "game/assets/img/ui/card/combat/invalid.png"},
        {"../../x", "../../../etc/passwd", "game/assets/img/card/compact/invalid.jpg", "game/assets/img/ui/card/combat/invalid.png"},
        {-3, "earth/../fire", "game/assets/img/card/compact/invalid.jpg", "game/assets/img/ui/card/combat/invalid.png"},
        {nullptr, 7, "game/assets/img/card/compact/invalid.jpg", "game/assets/img/ui/card/combat/invalid.png"},
    };
    for (const auto& c : cases) {
        // The 1 and "fire" are placeholders: the extra record replaces both with the row's values,
        // whatever their JSON type.
        auto view = card(cardRecord(1, "fire", {{"cardId", c.cardId}, {"element", c.element}}));
        EXPECT_EQ(view->image->filePath(), c.art) << c.cardId.dump();
        EXPECT_EQ(view->border->filePath(), c.frame) << c.element.dump();
        view->removeSelf();
    }
}

TEST_F(CombatCardTest, StateEffectsFollowTheModel) {
    auto view = card(cardRecord(5, "fire", {{"stunned", 2}}));
    auto stun = view->stateEffect("stun");
    ASSERT_TRUE(stun);
    // Going from 2 to 1 must keep the same effect object. The 410 ms are as long as the removal
    // below is given, so a fade started by mistake would show.
    model->stunned.set(1);
    advance(410);
    EXPECT_EQ(view->stateEffect("stun"), stun) << "still stunned";
    model->stunned.set(0);
    advance(10);
    EXPECT_FALSE(view->stateEffect("stun"));
    advance(400);
    EXPECT_TRUE(stun->isRemoved());

    // Poison puts its effect under the health badge, which dims to 0.8 meanwhile.
    model->poisoned.set(true);
    advance(410);
    auto poison = view->stateEffect("poisoned");
    ASSERT_TRUE(poison);
    EXPECT_EQ(poison->parent(), view->layer.values);
    EXPECT_DOUBLE_EQ(view->badge("health")->alpha, 0.8);
    model->poisoned.set(false);
    advance(410);
    EXPECT_TRUE(poison->isRemoved());
    EXPECT_DOUBLE_EQ(view->badge("health")->alpha, 1);

    // The aura lies behind everything of the card.
    model->aura.set(true);
    advance(10);
    // Children are numbered from 1 at the back, so child(1) is the one drawn beneath the others.
    EXPECT_EQ(view->child(1), view->stateEffect("aura"));
}

TEST_F(CombatCardTest, AbilityIconsAreInactiveOnALockedCardWhenTheCombatSaysSo) {
    // Set before the card is made, so its icons are chosen under this setting from the start.
    controller.abilityIconsAlwaysActive = false;
    auto view = card(cardRecord(5, "fire", {{"ready", false}, {"charge", true}, {"armorPiercing", true}}));
    auto row = view->abilities();
    ASSERT_TRUE(row);
    ASSERT_EQ(row->numChildren(), 2);
    auto first = std::dynamic_pointer_cast<game::view::element::card::component::AbilityIcon>(row->child(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->image->filePath(), "game/assets/img/ui/card/compact/charge_inactive.png");
    // For two icons the added part is 13 + 17 = 30, so row->x has to be 49.
    EXPECT_DOUBLE_EQ(row->x + (2 - 1) * 26.0 / 2 + 17, 79) << "centred on x = 79";
    EXPECT_DOUBLE_EQ(row->y, 166);
    EXPECT_EQ(view->getTutorialObject("abilities.1").object, first);
    model->ready.set(true);
    advance(10);
    // The row is fetched again, so the check holds whether the icon was changed in place or the
    // row was built anew.
    first = std::dynamic_pointer_cast<game::view::element::card::component::AbilityIcon>(view->abilities()->child(1));
    EXPECT_EQ(first->image->filePath(), "game/assets/img/ui/card/compact/charge.png");
}

// Adding takes exactly 600 ms and removing exactly 400. Adding a type that is already shown, or
// removing one that is absent, calls back within the call itself, with no clock step, so a caller
// waiting for the callback still goes on.
TEST_F(CombatCardTest, DecorationsStackByLayerAndCallBack) {
    auto view = card(cardRecord(5, "fire"));
    double added = -1;
    const double start = now();
    view->addDecoration("immunity", [&] { added = now(); }, false);
    EXPECT_LT(added, 0) << "waits for the start sequence";
    advance(600);
    EXPECT_DOUBLE_EQ(added - start, 600);
    int again = 0;
    view->addDecoration("immunity", [&] { ++again; }, false);
    EXPECT_EQ(again, 1) << "a shown type only calls back";
    view->addDecoration("freeze", nullptr, true);
    // "immunity" (layer 99) stays above "freeze" (layer 1).
    const auto& deco = view->layer.decoration;
    // The last child is drawn on top; "freeze" was added later and must nevertheless be placed
    // below.
    EXPECT_EQ(deco->child(deco->numChildren()), view->decoration("immunity"));
    double removed = -1;
    const double removeStart = now();
    view->removeDecoration("freeze", [&] { removed = now(); });
    advance(400);
    EXPECT_DOUBLE_EQ(removed - removeStart, 400);
    EXPECT_FALSE(view->decoration("freeze"));
    int absent = 0;
    view->removeDecoration("freeze", [&] { ++absent; });
    EXPECT_EQ(absent, 1);
}

}  // namespace
}  // namespace combatviewtest
