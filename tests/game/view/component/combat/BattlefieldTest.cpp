// The battlefield rows on the manual clock: field geometry, card views following the model, field
// effects, highlights and the area-spell impact.
#include <gtest/gtest.h>

#include "CombatViewFixture.h"
#include "game/view/component/combat/Battlefield.h"

namespace combatviewtest {
namespace {

using game::model::card::combat::Active;
using game::view::component::combat::Battlefield;

// Exercises both rows of the battlefield against the model of the combat fixture. Card views
// follow changes to the model's card lists, while effects, highlights and impacts are started by
// direct calls. The tests then move the manual clock and check positions, transparency and
// callbacks. Fields are numbered from 1 to 5, and several tests rely on the snapshot having the
// player's cards on fields 1 and 4.
class BattlefieldTest : public CombatViewTest {
protected:
    // Puts a new battlefield on the stage without playing its appearing animation.
    std::shared_ptr<Battlefield> build() {
        auto b = Battlefield::create(*combat);
        stage()->insert(b);
        return b;
    }
    // Makes a card that is not in the snapshot, so its view can be told from the existing ones by
    // its model.
    static std::shared_ptr<Active> active(int id) { return std::make_shared<Active>(cardRecord(id, "water")); }
};

TEST_F(BattlefieldTest, FieldGeometry) {
    auto b = build();
    auto self = b->getAreaSelf();
    auto enemy = b->getAreaEnemy();
    // A field is 145 wide and the next begins 164 further right, which leaves the gap of 19. Field
    // 2 thus begins at 52 + 164 = 216 and field 5 at 52 + 4 * 164 = 708.
    struct Case {
        double x, y;
        std::optional<int> field;
    } cases[] = {
        {52, 344, 1},             {52 + 145, 344 + 189, 1},  // edges included
        {52 + 146, 400, std::nullopt}, {215, 400, std::nullopt},  // the 19-point gap
        {216, 400, 2},            {708 + 145, 344, 5},
        {60, 344 + 190, std::nullopt}, {60, 344 + 196, std::nullopt},  // below the drop rectangle
        {51, 344, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(self->getIndexOfFieldAt(c.x, c.y), c.field) << c.x << "," << c.y;
    EXPECT_EQ(enemy->getIndexOfFieldAt(380, 128), 3);
    // The point lies in the player's row, at y 344, so the enemy's row does not claim it.
    EXPECT_EQ(enemy->getIndexOfFieldAt(380, 344), std::nullopt);

    // An empty row spans 814 x 209 from field 1's position.
    auto emptyRow = std::make_shared<game::model::Combat>();
    emptyRow->ownedHero = nullptr;
    auto record = testsupport::modelFixture("combatInit");
    // Cards and the opponent's field effects are taken out before init(), so that the row is
    // measured empty.
    record["characters"]["1"].erase("cardsActive");
    record["characters"]["2"].erase("cardsActive");
    record["characters"]["2"].erase("fieldEffects");
    emptyRow->init(record);
    auto empty = Battlefield::create(*emptyRow);
    stage()->insert(empty);
    auto row = empty->getAreaSelf();
    // The far edges still count as on the battlefield: 814 to the right is inside, 815 is not.
    struct Point {
        double x, y;
        bool on;
    } points[] = {{52, 344, true}, {52 + 814, 344 + 209, true}, {52 + 815, 344, false}, {52, 344 + 210, false}, {51, 344, false}};
    for (const auto& p : points) EXPECT_EQ(row->isPointOnBattlefield(p.x, p.y), p.on) << p.x << "," << p.y;
    empty->removeSelf();
}

TEST_F(BattlefieldTest, FieldOneBeginsFourHundredSixtyPointsLeftOfTheCentreOnAnyWidth) {
    // The second width is wider than the design, which shows that the fields follow the centre and
    // not the left edge.
    for (int width : {1024, 1365}) {
        restart(width);
        auto b = build();
        // The two rows have different types, so they are cast to their common base to share one
        // loop.
        for (auto area : {std::static_pointer_cast<game::view::component::combat::battlefield::Abstract>(b->getAreaSelf()),
                          std::static_pointer_cast<game::view::component::combat::battlefield::Abstract>(b->getAreaEnemy())}) {
            const auto origin = area->field(1)->localToContent(0, 0);
            EXPECT_DOUBLE_EQ(origin.x, centreX() - 460) << width;
            // Field 5 begins four steps of 164 after field 1; at a width of 1024 that is 52 + 656
            // = 708.
            EXPECT_DOUBLE_EQ(area->field(5)->localToContent(0, 0).x, centreX() - 460 + 4 * 164) << width;
        }
        EXPECT_DOUBLE_EQ(b->getAreaSelf()->field(1)->localToContent(0, 0).y, 344);
        EXPECT_DOUBLE_EQ(b->getAreaEnemy()->field(1)->localToContent(0, 0).y, 128);
    }
}

TEST_F(BattlefieldTest, CardViewsFollowTheModel) {
    auto b = build();
    auto area = b->getAreaSelf();
    // A reference to the model's own list, so the changes below are the ones the views listen to.
    auto& cards = combat->character(1)->battlefieldArea.cards;
    // The snapshot's cards are shown.
    ASSERT_TRUE(area->cardView(1));
    EXPECT_EQ(area->cardView(1)->model(), cards.getByIndex(1).value());
    EXPECT_TRUE(area->cardView(4));
    EXPECT_FALSE(area->cardView(2));

    auto added = active(20);
    cards.insert(added, 2);
    // A single insert or removal shows at once, without moving the clock, unlike the replacement
    // of the whole list further down.
    ASSERT_TRUE(area->cardView(2));
    EXPECT_EQ(area->cardView(2)->model(), added);
    EXPECT_EQ(area->cardView(2)->_position, 2);

    // Kept so that the view can still be examined after the field has let go of it.
    auto shownOn4 = area->cardView(4);
    cards.removeByIndex(4);
    EXPECT_FALSE(area->cardView(4));
    EXPECT_TRUE(shownOn4->isRemoved());

    // A spawn over an occupied field keeps the old view beneath until removeOldCard.
    auto old = area->cardView(2);
    auto spawned = active(21);
    cards.insert(spawned, 2);
    auto field = area->field(2);
    EXPECT_EQ(field->cardView()->model(), spawned);
    EXPECT_EQ(field->getOldCard(), old);
    EXPECT_FALSE(old->isRemoved());
    // The old view stays a child of the field, so it can remain visible beneath the new card until
    // the caller removes it.
    EXPECT_EQ(old->parent(), field);
    field->removeOldCard();
    EXPECT_TRUE(old->isRemoved());
    EXPECT_FALSE(field->getOldCard());
    field->removeOldCard();  // nothing left: nothing happens

    // The whole array replaced: 10 ms later every field shows its slot; a view of a card that
    // stays is kept.
    auto keep = area->cardView(1);
    auto fresh = active(22);
    // A copy of the slots: editing it does not touch the model until set() hands it back as a
    // whole.
    auto slots = cards.get();
    slots.erase(2);
    slots[5] = fresh;
    cards.set(slots);
    advance(10);
    // The same view object has to survive, since a new one would lose the state of a card that did
    // not change.
    EXPECT_EQ(area->cardView(1), keep);
    EXPECT_FALSE(area->cardView(2));
    ASSERT_TRUE(area->cardView(5));
    EXPECT_EQ(area->cardView(5)->model(), fresh);
    // Replacing the list clears field 2 completely and keeps no old view, unlike a spawn over an
    // occupied field.
    EXPECT_FALSE(area->field(2)->getOldCard());
}

TEST_F(BattlefieldTest, FieldEffects) {
    auto b = build();
    // The snapshot's field effect is looping at once (the own row's field 3).
    auto field = b->getAreaSelf()->field(3);
    ASSERT_TRUE(field->getEffect());
    EXPECT_EQ(field->getEffect()->key(), "lavapools");
    EXPECT_FALSE(b->getAreaSelf()->field(2)->getEffect());

    // With the start animation the callback waits for "start" (30 frames in 1200 ms).
    auto target = b->getAreaEnemy()->field(4);
    double added = -1;
    const double start = now();
    // With false as the last argument the start animation is played, and the callback waits for
    // its end.
    target->addEffect("lavapools", [&] { added = now(); }, false);
    auto first = target->getEffect();
    advance(1100);
    EXPECT_LT(added, 0);
    advance(200);
    EXPECT_NEAR(added - start, 1200, 34);

    // A second effect replaces the first at once.
    target->addEffect("lavapools", nullptr, true);
    EXPECT_TRUE(first->isRemoved());
    EXPECT_NE(target->getEffect(), first);

    double removed = -1;
    const double removeStart = now();
    // Fetched before the removal, because afterwards the field no longer gives access to it.
    auto second = target->getEffect();
    target->removeEffect([&] { removed = now(); });
    advance(300);
    EXPECT_DOUBLE_EQ(removed - removeStart, 300);
    EXPECT_TRUE(second->isRemoved());
    // Without an effect the callback runs at once, so a caller waiting for the removal is not held
    // up.
    int none = 0;
    target->removeEffect([&] { ++none; });
    EXPECT_EQ(none, 1);
}

TEST_F(BattlefieldTest, Highlights) {
    auto b = build();
    auto enemy = b->getAreaEnemy();
    enemy->highlightSpellTargetArea(true, true);
    auto image = enemy->getAreaHighlight();
    ASSERT_TRUE(image);
    enemy->highlightSpellTargetArea(true, true);
    EXPECT_EQ(enemy->getAreaHighlight(), image) << "a second on shows one image";
    // The image begins 19 points left of field 1, at 33.
    EXPECT_DOUBLE_EQ(image->x, 52 - 19);
    EXPECT_GT(image->path.y1, 0) << "mirrored for the opponent's row";
    advance(200);
    EXPECT_DOUBLE_EQ(image->alpha, 1);
    enemy->highlightSpellTargetArea(false, true);
    // Switching off twice has to be harmless, even while the first fade-out is still running.
    enemy->highlightSpellTargetArea(false, true);
    advance(200);
    EXPECT_TRUE(image->isRemoved());
    EXPECT_FALSE(enemy->getAreaHighlight());

    // Empty fields light for a dragged card, except blocked ones and, in a tutorial, those the
    // tutorial refuses.
    auto self = b->getAreaSelf();
    self->field(3)->setBlocked(true);
    self->highlightEmptyFields(true, 1);
    advance(200);
    std::vector<double> lit;
    for (int i = 1; i <= 5; ++i) lit.push_back(self->field(i)->cardHighlight->alpha);
    // Fields 1 and 4 hold cards and 3 is blocked, which leaves 2 and 5.
    EXPECT_EQ(lit, (std::vector<double>{0, 1, 0, 0, 1}));
    // A card removed from the model leaves its field empty for the highlight.
    combat->character(1)->battlefieldArea.cards.removeByIndex(4);
    // Called again without switching off first, so a field that has become free has to join those
    // already lit.
    self->highlightEmptyFields(true, 1);
    advance(200);
    EXPECT_DOUBLE_EQ(self->field(4)->cardHighlight->alpha, 1);
    self->highlightEmptyFields(false, std::nullopt);
    advance(200);

    // In a tutorial only the fields it allows light, and switching off passes no hand slot.
    controller.tutorial = true;
    // Field 5 alone is allowed, so field 2 stays dark although it is empty and not blocked.
    controller.allowedFields = std::vector<int>{5};
    self->highlightEmptyFields(true, 2);
    advance(200);
    EXPECT_DOUBLE_EQ(self->field(2)->cardHighlight->alpha, 0);
    EXPECT_DOUBLE_EQ(self->field(5)->cardHighlight->alpha, 1);
    EXPECT_EQ(controller.askedSlots.back(), 2);
    self->highlightEmptyFields(false, std::nullopt);
    advance(200);
    EXPECT_DOUBLE_EQ(self->field(5)->cardHighlight->alpha, 0);
    // The tutorial controller is also asked when switching off, with no slot, so it has to accept
    // a missing value.
    EXPECT_EQ(controller.askedSlots.back(), std::nullopt);
}

TEST_F(BattlefieldTest, AreaSpellImpactsPlayOnlyRegisteredEffects) {
    auto b = build();
    // A name has to match a registered effect exactly, including its case; a prefix or a path in
    // front makes it unknown.
    struct Case {
        std::optional<std::string> effect;
        bool plays;
    } cases[] = {{"callOfTheSea", true},          {"inferno", true},       {std::nullopt, false}, {"", false},
                 {"noSuchSpell", false},          {"x.callOfTheSea", false}, {"../../callOfTheSea", false},
                 {"CallOfTheSea", false}};
    for (const auto& c : cases) {
        reports.clear();
        // An effect is added as a child of the battlefield, so this count shows whether one was
        // started and whether it has gone again.
        const int before = b->numChildren();
        int done = 0;
        b->animateImpact(c.effect, [&] { ++done; });
        if (!c.plays) {
            EXPECT_EQ(done, 1) << c.effect.value_or("none") << ": at once";
            EXPECT_EQ(b->numChildren(), before) << c.effect.value_or("none");
            // A missing or empty name is a normal case and is not checked for a report here; an
            // unknown name has to be reported once.
            if (c.effect && !c.effect->empty()) {
                EXPECT_EQ(reports.size(), 1u) << *c.effect;
            }
            continue;
        }
        // Even a registered effect must not call back inside the call itself.
        EXPECT_EQ(done, 0) << *c.effect;
        EXPECT_EQ(b->numChildren(), before + 1) << *c.effect;
        EXPECT_TRUE(reports.empty()) << *c.effect;
        advance(8000);
        EXPECT_EQ(done, 1) << *c.effect;
        EXPECT_EQ(b->numChildren(), before) << *c.effect << ": the effect is gone";
    }
}

TEST_F(BattlefieldTest, AppearingAndDropEffects) {
    auto b = build();
    // The rows start out transparent and stay so until the appearing animation has run.
    EXPECT_DOUBLE_EQ(b->getAreaSelf()->alpha, 0);
    double appeared = -1;
    const double start = now();
    b->startAppearAnimation([&] { appeared = now() - start; }, false);
    advance(450);
    EXPECT_NEAR(appeared, 400, 34);
    EXPECT_DOUBLE_EQ(b->getAreaSelf()->alpha, 1);

    auto area = b->getAreaSelf();
    const auto& drop = area->getDropEffect(2);
    ASSERT_TRUE(drop);
    // The effect begins 60 points left of its field: field 2 is at 216, so it lies at 156.
    EXPECT_DOUBLE_EQ(drop->x, 216 - 60);
    EXPECT_DOUBLE_EQ(drop->alpha, 0);
    int done = 0;
    area->showDropEffect(2, [&] { ++done; });
    // Visible at once, then faded out again by the time its callback has run.
    EXPECT_DOUBLE_EQ(drop->alpha, 1);
    advance(1100);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(drop->alpha, 0);
    // Projectiles aim at the middle of a field's own rectangle.
    const auto c = area->field(3)->getGlobalCenterCoords();
    // Field 3 begins at 380 and 72.5 is half its width of 145. The 512 is half the design width,
    // so the term before it shifts the point on wider stages. At a width of 1024 the result is
    // 452.5.
    EXPECT_DOUBLE_EQ(c.x, centreX() - 512 + 380 + 72.5);
    // Half of the field's full height of 196, not of the 189 that accept a drop.
    EXPECT_DOUBLE_EQ(c.y, 344 + 98);
}

TEST_F(BattlefieldTest, FieldsPassImpactsToTheirCards) {
    auto b = build();
    auto area = b->getAreaSelf();
    int empty = 0;
    area->field(2)->animateImpact("fire", [&] { ++empty; });
    EXPECT_EQ(empty, 1) << "an empty field calls back at once";
    int onCard = 0;
    area->field(1)->animateImpact("fire", [&] { ++onCard; });
    // With a card on the field the callback is passed on and comes after the card's own 300 ms.
    EXPECT_EQ(onCard, 0);
    advance(300);
    EXPECT_EQ(onCard, 1);
    // A number past the last field gives null and no error.
    EXPECT_EQ(area->getField(6), nullptr);
    // Tutorial paths reach the opponent's fields.
    EXPECT_EQ(b->getTutorialObject("areaEnemy.fields.2").object, b->getAreaEnemy()->field(2));
    // Text holding a number finds the same field as the number, which paths such as "fields.2"
    // need; other text gives null.
    EXPECT_EQ(area->field("2"), area->field(2));
    EXPECT_EQ(area->field("two"), nullptr);
}

}  // namespace
}  // namespace combatviewtest
