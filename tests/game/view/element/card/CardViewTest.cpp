// The card views: flips, tilts, the hold that opens the card detail, highlights and the banner.
#include <gtest/gtest.h>

#include <vector>

#include "game/view/element/card/Big.h"
#include "game/view/element/card/CardFixture.h"
#include "game/view/element/card/Compact.h"
#include "game/view/element/card/Support.h"
#include "game/view/overlay/card/Detail.h"

namespace {

using game::view::element::card::Abstract;
using game::view::element::card::Big;
using game::view::element::card::Compact;
using cardtest::cardRecord;

class CardViewTest : public cardtest::ViewTest {
protected:
    // The card goes on the stage, so it is drawn and can be touched. Its position is left for the
    // test to set.
    std::shared_ptr<Compact> compact(int id = 11) {
        auto card = Compact::create(std::make_shared<game::model::Card>(cardRecord(id)));
        stage()->insert(card);
        return card;
    }
};

TEST_F(CardViewTest, FlipReportsBackAtOnceAndASecondFlipTurnsTheCardBack) {
    auto card = compact();
    std::vector<std::string> finished;
    // The callback records the side at the moment it runs, so the list shows both the order of the
    // calls and the state each one saw.
    card->flip(400, "fromLeft", [&] { finished.push_back(card->side); });
    EXPECT_EQ(card->side, "back");
    EXPECT_TRUE(card->front->isVisible);
    advance(100);
    // Asked for at 100 ms, while the first flip of 400 ms is still running. Both callbacks must
    // still run, the first one seeing "back".
    card->flip(400, "fromLeft", [&] { finished.push_back(card->side); });
    // A flip from the back keeps "back" until it ends.
    EXPECT_EQ(card->side, "back");
    advance(600);
    EXPECT_EQ(card->side, "front");
    EXPECT_TRUE(card->front->isVisible);
    EXPECT_FALSE(card->back->isVisible);
    EXPECT_EQ(finished, (std::vector<std::string>{"back", "front"}));
    // No distortion may remain on the front once the flips are over.
    EXPECT_TRUE(card->front->snapshot()->path.isZero());
}

// The faces swap at 200 ms, half of the 400: the checks at 150 and 250 ms lie on either side. The
// revealed face then opens up and is flat by 450 ms.
TEST_F(CardViewTest, HalfwayTheFacesSwapAndTheRevealedFaceStartsCollapsed) {
    auto card = compact();
    card->flip(400, "fromBottom");
    // The face to reveal takes its collapsed corners at once.
    EXPECT_EQ(card->back->snapshot()->path, Abstract::collapsedCorners("fromBottom", 166, 219));
    advance(150);
    EXPECT_TRUE(card->front->isVisible);
    EXPECT_FALSE(card->back->isVisible);
    advance(100);
    EXPECT_FALSE(card->front->isVisible);
    EXPECT_TRUE(card->back->isVisible);
    EXPECT_FALSE(card->back->snapshot()->path.isZero());
    advance(200);
    EXPECT_TRUE(card->back->snapshot()->path.isZero());
    // With the back on show there is nothing to tap for the detail.
    EXPECT_FALSE(card->getTapForDetail());
}

TEST_F(CardViewTest, ZeroTimeAndUnknownDirectionFlipsSwapWithoutDistortion) {
    for (const auto& [duration, direction] : std::vector<std::pair<double, std::string>>{{0, "fromLeft"}, {400, "sideways"}}) {
        SCOPED_TRACE(direction);
        auto card = compact();
        int calls = 0;
        std::string sideAtFinish;
        card->flip(duration, direction, [&] {
            ++calls;
            sideAtFinish = card->side;
            EXPECT_TRUE(card->back->isVisible);
        });
        // Stops 1 ms before the swap: 199 ms for the flip of 400. The flip of 0 gives a negative
        // time, which is replaced by 0.
        advance(duration / 2 - 1 > 0 ? duration / 2 - 1 : 0);
        if (duration > 0) {
            EXPECT_TRUE(card->front->isVisible);
            // An unknown direction keeps the timing of the flip and only leaves out the
            // distortion.
            EXPECT_TRUE(card->front->snapshot()->path.isZero());
            EXPECT_EQ(calls, 0);
        }
        advance(duration / 2 + 70);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(sideAtFinish, "back");
        EXPECT_TRUE(card->front->snapshot()->path.isZero());
        EXPECT_TRUE(card->back->snapshot()->path.isZero());
    }
}

TEST_F(CardViewTest, RemovalMidFlipCallsNoFinish) {
    auto card = compact();
    int calls = 0;
    card->flip(400, "fromRight", [&] { ++calls; });
    // Past the swap at 200 ms but before the end, so the finish is still pending when the card
    // goes.
    advance(250);
    card->removeSelf();
    advance(1000);
    EXPECT_EQ(calls, 0);
}

// Needs no engine, as the corners are computed from the direction and the size alone. The values
// are offsets of the four corners in the order top left, bottom left, bottom right, top right. For
// "fromLeft" the left corners move by 83 and the right ones by -83, so both edges of a face 166
// wide meet on its centre line. An unknown direction gives no offsets.
TEST(CardCornersTest, CollapsedCornersOfEachDirection) {
    const double w = 166, h = 219;
    struct Row {
        const char* direction;
        platform::QuadPath expected;
    };
    const std::vector<Row> rows = {
        {"fromLeft", {w / 2, 20, w / 2, -20, -w / 2, 20, -w / 2, -20}},
        {"fromRight", {w / 2, -20, w / 2, 20, -w / 2, -20, -w / 2, 20}},
        {"fromTop", {50, h / 2, -50, -h / 2, 50, -h / 2, -50, h / 2}},
        {"fromBottom", {-50, h / 2, 50, -h / 2, -50, -h / 2, 50, h / 2}},
        {"diagonal", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.direction);
        EXPECT_EQ(Abstract::collapsedCorners(r.direction, w, h), r.expected);
    }
    EXPECT_EQ(Abstract::oppositeDirection("fromTop"), "fromBottom");
    EXPECT_EQ(Abstract::oppositeDirection("fromLeft"), "fromRight");
}

TEST_F(CardViewTest, TiltMovesTheFrontsCornersAndTiltZeroFlattensIt) {
    auto card = compact();
    // A reference, so each row reads the corners as the latest tilt left them.
    const auto& path = card->front->snapshot()->path;
    struct Row {
        double h, v;
        platform::QuadPath expected;
    };
    // The order of the rows matters. Each tilt replaces the one before: -1 after 1 gives the full
    // opposite offsets and not zero. The last row has a tilt to flatten. In the third row x1 is
    // 14.13 - 30 = -15.87 and y1 is 19.71 - 12 = 7.71.
    const std::vector<Row> rows = {
        {1, 0, {0, -12, 0, 12, 0, 12, 0, 12}},
        {-1, 0, {0, 12, 0, -12, 0, -12, 0, -12}},
        // Both directions: W = 157 * 0.09, H = 219 * 0.09, X = 30, Y = 12.
        {1, 1, {157 * 0.09 - 30, 219 * 0.09 - 12, 157 * 0.09 + 30, -219 * 0.09 + 12, -157 * 0.09 + 30,
                -219 * 0.09 + 12, -157 * 0.09 - 30, 219 * 0.09 + 12}},
        {0, 0, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.h << ", " << r.v);
        card->tilt(r.h, r.v);
        for (auto [got, want] : std::vector<std::pair<double, double>>{{path.x1, r.expected.x1}, {path.y1, r.expected.y1},
                                                                      {path.x2, r.expected.x2}, {path.y2, r.expected.y2},
                                                                      {path.x3, r.expected.x3}, {path.y3, r.expected.y3},
                                                                      {path.x4, r.expected.x4}, {path.y4, r.expected.y4}})
            EXPECT_NEAR(got, want, 1e-9);
    }
    // The back is never tilted.
    card->tilt(1, 1);
    EXPECT_TRUE(card->back->snapshot()->path.isZero());
}

TEST_F(CardViewTest, HoldOnTheBackOpensNothingAndOnTheFrontOpensTheDetailAtTheCentre) {
    auto card = compact();
    card->x = 300;
    card->y = 200;
    card->showBack();
    // The point lies inside the card, which covers 157 by 219 from 300, 200. The missing overlay
    // is thus due to the side on show and not to a miss.
    hold(360, 300, 300);
    advance(50);
    EXPECT_EQ(currentOverlay(), std::nullopt);

    card->flip(0, "fromLeft");
    // Even a flip of zero time ends on a later timer pass, so the side is checked only after some
    // time.
    advance(70);
    ASSERT_EQ(card->side, "front");
    hold(360, 300, 300);
    advance(50);
    ASSERT_EQ(currentOverlay(), std::optional<std::string>("card.Detail"));
    auto detail = std::dynamic_pointer_cast<game::view::overlay::card::Detail>(overlays()->getCurrentOverlay());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->model, card->model);
    // The detail grows out of the card's centre, here 378.5 across and 309.5 down, and not out of
    // the touched point.
    EXPECT_DOUBLE_EQ(detail->startX, 300 + 157 / 2.0);
    EXPECT_DOUBLE_EQ(detail->startY, 200 + 219 / 2.0);
    ASSERT_TRUE(detail->bigCard);
    EXPECT_EQ(detail->bigCard->model, card->model);
    // Lifting the finger leaves it open; it grows out and reports itself shown.
    advance(500);
    EXPECT_TRUE(detail->detailsShown);
    EXPECT_EQ(currentOverlay(), std::optional<std::string>("card.Detail"));
}

// Opens the overlay directly, without a card on the stage. The tap at 150 ms comes before the
// detail has finished growing, so it must turn the growth round and must not mark the details as
// shown.
TEST_F(CardViewTest, ATapDuringTheDetailsGrowthShrinksItAndClosesIt) {
    auto model = std::make_shared<game::model::Card>(cardRecord(11));
    ASSERT_TRUE(game::view::element::card::showGameOverlay(
        "card.Detail", {{"model", game::view::element::card::modelRef(model)}, {"startX", 100}, {"startY", 100}}, false, 0));
    advance(150);
    auto detail = std::dynamic_pointer_cast<game::view::overlay::card::Detail>(overlays()->getCurrentOverlay());
    ASSERT_TRUE(detail);
    detail->onTap({});
    advance(400);
    EXPECT_FALSE(detail->detailsShown);
    EXPECT_EQ(currentOverlay(), std::nullopt);
}

// The effect object and its sprite end at different times: after 720 ms the sprite is gone, but
// the card still holds the effect. Switching on again then does nothing. Only switching off drops
// the effect and lets the next call start a new one.
TEST_F(CardViewTest, HighlightIsKeptOnceAndShowsAgainOnlyAfterBeingSwitchedOff) {
    auto card = compact();
    card->setHighlight(true);
    auto first = card->getHighlight();
    ASSERT_TRUE(first);
    card->setHighlight(true);
    EXPECT_EQ(card->getHighlight(), first);
    advance(360);
    EXPECT_TRUE(first->sprite());
    advance(360);
    EXPECT_FALSE(first->sprite());  // faded in and out: the effect is empty
    card->setHighlight(true);
    EXPECT_FALSE(first->sprite());
    card->setHighlight(false);
    EXPECT_TRUE(first->isRemoved());
    card->setHighlight(true);
    ASSERT_TRUE(card->getHighlight());
    EXPECT_TRUE(card->getHighlight()->sprite());
    // Behind the card.
    EXPECT_EQ(card->indexOf(card->getHighlight().get()), std::optional<int>(1));
}

// The border and the ordinary highlight are not shown together: marking the target drops the
// highlight at once.
TEST_F(CardViewTest, SpellTargetBorderReplacesTheHighlightAndFadesOut) {
    auto card = compact();
    card->setHighlight(true);
    card->highlightSpellTarget(true);
    EXPECT_FALSE(card->getHighlight());
    auto border = card->getSpellHighlight();
    ASSERT_TRUE(border);
    advance(210);
    EXPECT_DOUBLE_EQ(border->alpha, 1);
    // Starts the fade only; the border stays on the card until the fade is over, within 210 ms.
    card->highlightSpellTarget(false);
    EXPECT_FALSE(border->isRemoved());
    advance(210);
    EXPECT_TRUE(border->isRemoved());
}

TEST_F(CardViewTest, BannerKeepsTheFirstText) {
    auto card = Big::create(std::make_shared<game::model::Card>(cardRecord(3)), true);
    card->showBanner("new");
    // A second call neither replaces the text nor adds another banner.
    card->showBanner("other");
    ASSERT_TRUE(card->getBannerText());
    EXPECT_EQ(card->getBannerText()->text, "new");
    EXPECT_DOUBLE_EQ(card->getBannerText()->rotation, 45);
    advance(450);
    EXPECT_DOUBLE_EQ(card->getBannerText()->alpha, 1);
}

// The snapshot front is asked for with the second argument and is off by default. The flip
// distorts a face through its snapshot corners.
TEST_F(CardViewTest, ABigCardWithASnapshotFrontFlipsAndAPlainOneHasNoSnapshot) {
    auto model = std::make_shared<game::model::Card>(cardRecord(3));
    auto plain = Big::create(model);
    EXPECT_FALSE(plain->front->isSnapshot());
    auto card = Big::create(model, true);
    ASSERT_TRUE(card->front->isSnapshot());
    EXPECT_DOUBLE_EQ(card->getWidth(), 447);
    card->showBack();
    // Starting from the back, the side reads "front" only once the 800 ms are over.
    card->flip(800, "fromRight");
    advance(900);
    EXPECT_EQ(card->side, "front");
    EXPECT_EQ(card->getTutorialObject("front").object, card->front);
}

}  // namespace
