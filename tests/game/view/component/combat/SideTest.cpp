// The combat sides on the manual clock: plays, refused plays, attacks, draws and the opponent's
// positioning, each flight with its own completion; and the combat scene's projectile and music
// rules.
#include <gtest/gtest.h>

#include "CombatSidesFixture.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Enemy.h"
#include "game/view/component/combat/Self.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/scene/Combat.h"

namespace combatviewtest {
namespace {

using game::view::scene::Combat;
namespace side = game::view::component::combat;

TEST(CombatSceneRules, ProjectileFlightTimeAndRotation) {
    struct Case {
        const char* label;
        double dx, dy, speed, ms, rotation;
    };
    const Case cases[] = {
        {"600 points at speed 1", 600, 0, 1, 600, 90},
        {"600.9 points are cut to 600", 600.9, 0, 1, 600, 90},
        {"a barrel at 0.4", 0, -600, 0.4, 1500, 0},
        {"straight down", 0, 300, 1, 300, 180},
        {"no distance", 0, 0, 1, 0, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto f = Combat::projectileFlight({100, 200}, {100 + c.dx, 200 + c.dy}, c.speed);
        EXPECT_DOUBLE_EQ(f.ms, c.ms);
        EXPECT_NEAR(f.rotation, c.rotation, 1e-9);
    }
}

TEST(CombatSceneRules, MusicIntensityByTheLowerHealthShare) {
    struct Case {
        double own, enemy;
        int level;
    };
    const Case cases[] = {{39, 100, 3}, {40, 100, 2}, {100, 39, 3}, {79, 100, 2}, {80, 100, 1}, {100, 100, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + " / " + std::to_string(c.enemy));
        EXPECT_EQ(Combat::musicIntensity(c.own, 100, c.enemy, 100), c.level);
    }
}


TEST_F(SideTest, AnOwnPlayLandsAfter400msAndARefusedOneInFlightGoesBackAlone) {
    build();
    std::vector<std::string> done;
    auto card1 = own->getHand()->getCard(1), card2 = own->getHand()->getCard(2);
    ASSERT_TRUE(card1 && card2);
    const double startX = card1->x, startY = card1->y;
    own->animatePlayCard(1, 3, [&] { done.push_back("play1"); });
    own->animatePlayCard(2, 5, [&] { done.push_back("play2"); });
    advance(300);
    EXPECT_TRUE(done.empty());
    // The first play is refused mid-flight: the other lands, the refused one goes back and never
    // calls back.
    bool modelChanged = false;
    own->revertPlayCard(1, 3, [&] { modelChanged = true; });
    advance(110);
    EXPECT_EQ(done, (std::vector<std::string>{"play2"}));
    advance(300);
    EXPECT_EQ(done, (std::vector<std::string>{"play2"}));
    EXPECT_FALSE(modelChanged) << "the model never changed for a play in flight";
    EXPECT_DOUBLE_EQ(card1->x, startX);
    EXPECT_DOUBLE_EQ(card1->y, startY);
    EXPECT_EQ(own->flights(), 0u);
}

TEST_F(SideTest, ARefusedPlayThatHadLandedGoesToThePileAndTheModelRevertRuns) {
    build();
    // Field 4 holds the own card: a landed play's revert turns it into a compact copy that grows,
    // flips and shrinks into the pile (900 ms), then the model is told and the card is drawn again
    // from the pile into its hand slot.
    auto self = std::dynamic_pointer_cast<game::model::combat::character::Self>(combat->character(1));
    auto hand = own->getHand();
    self->hand.removeByIndex(1);
    advance(20);
    ASSERT_EQ(hand->getCard(1), nullptr);
    ASSERT_NE(battlefield->getAreaSelf()->cardView(4), nullptr);
    const auto cardData = battlefield->getAreaSelf()->cardView(4)->model()->data;
    int modelChanged = 0;
    const double t0 = now();
    own->revertPlayCard(1, 4, [&] {
        ++modelChanged;
        self->revertPlayCard(1, 4, cardData);
    });
    EXPECT_EQ(battlefield->getAreaSelf()->cardView(4), nullptr) << "the field card made way for its copy";
    advance(880);
    EXPECT_EQ(modelChanged, 0);
    advance(60);
    EXPECT_EQ(modelChanged, 1);
    EXPECT_GE(now() - t0, 900);
    auto drawn = hand->getCard(1);
    ASSERT_NE(drawn, nullptr) << "back in the hand";
    const auto place = hand->slotPlace(1);
    EXPECT_NE(drawn->x, place.x) << "flying from the pile";
    advance(340);
    EXPECT_NEAR(drawn->x, place.x, 1e-6);
    EXPECT_NEAR(drawn->y, place.y, 1e-6);
    advance(1000);
    EXPECT_EQ(modelChanged, 1);
}

TEST_F(SideTest, AnAttackCallsBackAtTheImpactAndClearsIsAttackingWhenBack) {
    build();
    auto card = battlefield->getAreaSelf()->cardView(1);
    ASSERT_TRUE(card);
    const double x0 = card->x, y0 = card->y;
    int impacts = 0;
    own->animateAttack(1, 0, [&] { ++impacts; });
    EXPECT_TRUE(card->isAttacking());
    advance(390);
    EXPECT_EQ(impacts, 0);
    advance(20);
    EXPECT_EQ(impacts, 1);
    EXPECT_TRUE(card->isAttacking());
    advance(400);
    EXPECT_FALSE(card->isAttacking());
    EXPECT_DOUBLE_EQ(card->x, x0);
    EXPECT_DOUBLE_EQ(card->y, y0);
    EXPECT_EQ(impacts, 1);
}

TEST_F(SideTest, DrawsCallBackOnArrivalOwnAndHalfASecondLaterForTheOpponent) {
    build();
    std::vector<std::pair<std::string, double>> done;
    own->animateDraw(1, [&] { done.emplace_back("own", now()); });
    enemy->animateDraw(1, [&] { done.emplace_back("enemy", now()); });
    const double t0 = now();
    advance(1000);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].first, "own");
    EXPECT_NEAR(done[0].second - t0, 300, 20);
    EXPECT_EQ(done[1].first, "enemy");
    EXPECT_NEAR(done[1].second - t0, 800, 20);
}

TEST_F(SideTest, TheOpponentsPositioningCompletesAlsoWithoutACard) {
    build();
    struct Case {
        const char* label;
        int field;
        bool reported;
    };
    // The opponent holds a card on field 2 only.
    const Case cases[] = {{"a card on the field", 2, false}, {"an empty field", 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        reports.clear();
        int calls = 0;
        enemy->animatePlayCard(1, c.field, [&] { ++calls; });
        EXPECT_EQ(calls, 1) << "the opponent's play calls back at once";
        enemy->animatePositionCard(c.field, [&] { ++calls; });
        advance(3000);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(!reports.empty(), c.reported);
    }
}

TEST_F(SideTest, RemovingASideDropsItsFlightsCompletions) {
    build();
    int calls = 0;
    own->animatePlayCard(1, 3, [&] { ++calls; });
    own->animateAttack(1, 0, [&] { ++calls; });
    own->removeSelf();
    advance(1000);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace combatviewtest

