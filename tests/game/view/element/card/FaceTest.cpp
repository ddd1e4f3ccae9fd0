// The card faces: file names, badges, the ability row, the level badge, dimming and subscriptions.
#include <gtest/gtest.h>

#include <vector>

#include "game/view/element/card/CardFixture.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/card/big/Front.h"
#include "game/view/element/card/compact/Front.h"

namespace {

using game::view::element::card::idImagePath;
namespace compact = game::view::element::card::compact;
namespace big = game::view::element::card::big;
using cardtest::cardRecord;

// Builds compact and big card faces from JSON records and checks the display tree that results. A
// record becomes a Card or Inventory model, the front's create turns that into badges, images and
// an ability row, and collectImages with has look up the loaded file paths. Tests of model changes
// set a value, move time with the fixture's advance and then read the badges again. The path
// helpers are tested as plain functions, without the fixture.
class FaceTest : public cardtest::ViewTest {};

// Every image under a group, snapshots' content included.
void collectImages(const platform::DisplayObjectPtr& o, std::vector<std::string>& out) {
    // Visits depth first and adds an object before its children, so the collected order follows
    // the child order. The ability row test compares the whole list and depends on that.
    if (auto img = std::dynamic_pointer_cast<platform::Image>(o)) out.push_back(img->filePath());
    // A snapshot's content is reached through its own group. Without this step the pictures of a
    // default compact front, which has a snapshot, would not be found.
    if (auto s = std::dynamic_pointer_cast<platform::Snapshot>(o)) collectImages(s->group(), out);
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
        for (const auto& c : g->children()) collectImages(c, out);
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(CardImagePathTest, OnlyWholeNumberIdsNameAFile) {
    struct Row {
        nlohmann::json id;
        std::string expected;
    };
    // Integers from zero up and strings made of digits name a file: 11 and "42" pass. A sign, a
    // fraction, a space, an exponent or a path part gives "invalid", so "1e3" fails although it
    // reads as a number.
    const std::vector<Row> rows = {
        {11, "f/11.jpg"},        {0, "f/0.jpg"},           {"42", "f/42.jpg"},     {2.5, "f/invalid.jpg"},
        {-3, "f/invalid.jpg"},   {"../../x", "f/invalid.jpg"}, {"7/..", "f/invalid.jpg"}, {"1e3", "f/invalid.jpg"},
        {nullptr, "f/invalid.jpg"}, {" 5", "f/invalid.jpg"},
    };
    for (const auto& r : rows) {
        // dump() keeps the quotes of string ids, so a failure tells the text "42" from the number
        // 42.
        SCOPED_TRACE(r.id.dump());
        EXPECT_EQ(idImagePath("f/", r.id, "jpg"), r.expected);
    }
    // The element helper returns a bare file name without a folder, and falls back to a name with
    // its extension too.
    EXPECT_EQ(game::view::element::card::elementImageName("../fire"), "invalid.png");
}

TEST_F(FaceTest, CardElevenOfFireLoadsItsPicturesFramesAndName) {
    auto model = std::make_shared<game::model::Card>(cardRecord(11, "fire"));
    std::vector<std::string> compactImages, bigImages;
    // The fronts are temporaries. That works because collectImages stores the paths as strings and
    // keeps no pointer to the images.
    collectImages(compact::Front::create(model), compactImages);
    collectImages(big::Front::create(model, true), bigImages);
    EXPECT_TRUE(has(compactImages, "game/assets/img/card/compact/11.jpg"));
    EXPECT_TRUE(has(compactImages, "game/assets/img/ui/card/compact/fire.png"));
    EXPECT_TRUE(has(bigImages, "game/assets/img/card/big/11.jpg"));
    EXPECT_TRUE(has(bigImages, "game/assets/img/ui/card/big/fire.png"));
    // An id that is no whole number, or an element that is no element name, names no file.
    auto fraction = std::make_shared<game::model::Card>(nlohmann::json{{"cardId", 2.5}, {"element", "air"}});
    // The element here is a valid name, so the fallback must come from the fractional id alone.
    std::vector<std::string> fractionImages;
    collectImages(big::Front::create(fraction, false), fractionImages);
    EXPECT_TRUE(has(fractionImages, "game/assets/img/card/big/invalid.jpg"));
    // An element from a record that is no element name names no file.
    auto odd = std::make_shared<game::model::Card>(nlohmann::json{{"cardId", 11}, {"element", "../../etc"}});
    // Here the id is valid and the element is not, the reverse of the case above. The frame falls
    // back by itself.
    std::vector<std::string> oddImages;
    collectImages(compact::Front::create(odd), oddImages);
    EXPECT_TRUE(has(oddImages, "game/assets/img/ui/card/compact/invalid.png"));
}

TEST_F(FaceTest, ArmourAndThornsShowOnlyAboveZero) {
    auto record = cardRecord(5);
    auto none = std::make_shared<game::model::Card>(record);
    auto front = compact::Front::create(none);
    EXPECT_FALSE(front->badge("armor"));
    EXPECT_FALSE(front->badge("thorns"));
    EXPECT_FALSE(big::Front::create(none, false)->armor);
    // The faces without armour are checked before the record gains these keys, so one record
    // serves both halves of the test.
    record["armorBase"] = 1;
    record["thornsBase"] = 2;
    auto some = std::make_shared<game::model::Card>(record);
    auto bigFront = big::Front::create(some, false);
    ASSERT_TRUE(bigFront->armor);
    EXPECT_TRUE(bigFront->thorns);
    auto c = compact::Front::create(some);
    ASSERT_TRUE(c->badge("armor"));
    EXPECT_EQ(c->badge("armor")->getValue(), std::optional<double>(1));
    // Centred on the health badge, its centre at y 120.
    EXPECT_DOUBLE_EQ(c->badge("armor")->x + 24, c->badge("health")->x + 27.5);
    // With half a height of 25 the badge's top edge stands at y 95.
    EXPECT_DOUBLE_EQ(c->badge("armor")->y + 25, 120);
}

TEST_F(FaceTest, MaxInDeckShowsForOwnedCardsOnly) {
    auto combat = std::make_shared<game::model::Card>(cardRecord(5));
    EXPECT_FALSE(big::Front::create(combat, false)->maxInDeck);
    auto record = cardRecord(5);
    // Zero is a deliberate value here: the badge depends on the model being an Inventory, not on
    // the number being positive, unlike armour and thorns.
    record["maxInDeck"] = 0;
    auto owned = std::make_shared<game::model::card::Inventory>(record);
    auto front = big::Front::create(owned, false);
    ASSERT_TRUE(front->maxInDeck);
    // The right edge stands 4 points inside the card's width of 447, so x is 447 - 4 - 86 = 357.
    EXPECT_DOUBLE_EQ(front->maxInDeck->x + 86, 447 - 4);
}

TEST_F(FaceTest, SubscribedFrontAddsTheArmourBadgeAndRemovesItSilently) {
    auto model = std::make_shared<game::model::Card>(cardRecord(5));
    std::vector<std::string> changes;
    compact::FrontOptions o;
    o.createSnapshot = false;
    o.subscribeToModel = true;
    // The callback captures changes by reference. The vector is declared before the front and so
    // outlives it.
    o.onStatChanged = [&](const std::string& stat) { changes.push_back(stat); };
    auto front = compact::Front::create(model, o);
    EXPECT_TRUE(changes.empty());  // nothing while building
    model->base.armor.set(2);
    // A model change reaches the face with a delay: 5 ms after the set there is no badge yet,
    // after 15 ms there is one.
    advance(5);
    EXPECT_FALSE(front->badge("armor"));
    advance(10);
    ASSERT_TRUE(front->badge("armor"));
    EXPECT_EQ(front->badge("armor")->getValue(), std::optional<double>(2));
    EXPECT_EQ(changes, std::vector<std::string>{"armor"});
    // Falling back to zero takes the badge away without calling onStatChanged, so the list still
    // holds the single entry from the increase.
    model->base.armor.set(0);
    advance(15);
    EXPECT_FALSE(front->badge("armor"));
    EXPECT_EQ(changes, std::vector<std::string>{"armor"});
    // A removed face follows the model no more.
    model->base.mana.set(9);
    // The mana change is still waiting when the face is removed. If the delayed update ran all the
    // same, "mana" would be added to the list.
    front->removeSelf();
    advance(15);
    EXPECT_EQ(changes, std::vector<std::string>{"armor"});
    EXPECT_EQ(model->base.mana.subscriptionCount(), 0u);
}

TEST_F(FaceTest, UnsubscribedSnapshotFrontKeepsItsBadges) {
    auto model = std::make_shared<game::model::Card>(cardRecord(5));
    auto front = compact::Front::create(model);
    auto mana = front->badge("mana");
    model->base.mana.set(9);
    advance(20);
    // Compares pointers: the badge must be the same object, not a rebuilt one with equal content.
    // Its value stays at the 4 from the record although the model now says 9.
    EXPECT_EQ(front->badge("mana"), mana);
    EXPECT_EQ(mana->getValue(), std::optional<double>(4));
}

TEST_F(FaceTest, LevelBadgeAndSnapshotWidth) {
    auto model = std::make_shared<game::model::Card>(cardRecord(5));
    for (bool showLevel : {true, false}) {
        SCOPED_TRACE(showLevel);
        compact::FrontOptions o;
        o.showLevel = showLevel;
        auto front = compact::Front::create(model, o);
        ASSERT_TRUE(front->snapshot());
        // The level badge ends at 158, one point beyond the face's width of 157, so the snapshot
        // grows to 162 to hold it. The reported face width stays 157 in both cases.
        EXPECT_DOUBLE_EQ(front->snapshot()->width(), showLevel ? 162 : 157);
        EXPECT_DOUBLE_EQ(front->getWidth(), 157);
        EXPECT_DOUBLE_EQ(front->getHeight(), 219);
        EXPECT_EQ(static_cast<bool>(front->badge("level")), showLevel);
        if (showLevel) {
            EXPECT_DOUBLE_EQ(front->badge("level")->x + 58, 158);
            EXPECT_EQ(front->badge("level")->getColor(), "yellow");
        }
    }
}

TEST_F(FaceTest, AbilityRowHoldsOneIconPerAbility26PointsApart) {
    auto record = cardRecord(5);
    // The abilities are set in a different order from the one expected below: the row puts charge
    // before poison.
    record["poison"] = true;
    record["charge"] = true;
    record["onDeath"] = true;
    auto front = compact::Front::create(std::make_shared<game::model::Card>(record));
    const auto& row = front->abilities();
    ASSERT_EQ(row->numChildren(), 3);
    // child() counts from 1, so the three icons stand at x 0, 26 and 52.
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(row->child(i)->x, (i - 1) * 26);
    std::vector<std::string> images;
    collectImages(row, images);
    EXPECT_EQ(images, (std::vector<std::string>{"game/assets/img/ui/card/compact/charge.png",
                                                "game/assets/img/ui/card/compact/poison.png",
                                                "game/assets/img/ui/card/compact/onDeath.png"}));
    // Three icons span 2 * 26 + 34 = 86 points, which centres the row at x 35.5. Vertically it
    // ends 10 points above the lower edge, at y 175.
    EXPECT_DOUBLE_EQ(row->x, (157 - 86) / 2.0);
    EXPECT_DOUBLE_EQ(row->y, 219 - 10 - 34);
    // The number in the tutorial path counts from 1 as child() does.
    EXPECT_EQ(front->getTutorialObject("abilities.1").object, row->child(1));
    auto empty = compact::Front::create(std::make_shared<game::model::Card>(cardRecord(6)));
    EXPECT_EQ(empty->abilities()->numChildren(), 0);
}

TEST_F(FaceTest, DimmingAndUndimmingASnapshotFront) {
    auto front = compact::Front::create(std::make_shared<game::model::Card>(cardRecord(5)));
    // An object without a filter counts as intensity 0, so the checks after undimming hold whether
    // the filter is removed or set to zero.
    auto intensity = [](const platform::DisplayObjectPtr& o) {
        const auto& f = o->filter();
        return f ? f->params.at("intensity") : 0.0f;
    };
    front->setDimming(true);
    EXPECT_FLOAT_EQ(intensity(front->snapshot()), 0.5f);
    EXPECT_TRUE(front->badge("mana")->isDimmed());
    EXPECT_FLOAT_EQ(intensity(front->badge("mana")->background), 0.8f);
    // Dimming has to leave the snapshot marked invalid, so that its content is drawn again.
    EXPECT_TRUE(front->snapshot()->isInvalid());
    front->setDimming(false);
    EXPECT_FLOAT_EQ(intensity(front->snapshot()), 0.0f);
    // The badges are dereferenced without a check, so a default front must have these four kinds,
    // the level badge included.
    for (const char* kind : {"mana", "damage", "health", "level"}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(front->badge(kind)->isDimmed());
        EXPECT_FLOAT_EQ(intensity(front->badge(kind)->background), 0.0f);
        EXPECT_DOUBLE_EQ(front->badge(kind)->text->alpha, 1);
    }
}

}  // namespace
