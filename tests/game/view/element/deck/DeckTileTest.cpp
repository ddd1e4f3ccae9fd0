// The deck tile and its element counts.
#include <gtest/gtest.h>

#include "game/view/element/card/CardFixture.h"
#include "game/view/element/deck/Big.h"

namespace {

using game::view::element::deck::Big;

// Builds deck tiles from a name, a hero and counts per element, and checks the numbers, the
// picture chosen by the hero's id and the place of the name.
class DeckTileTest : public cardtest::ViewTest {};

TEST_F(DeckTileTest, CountsNameAndHeroPicture) {
    auto hero = std::make_shared<game::model::Hero>(nlohmann::json{{"heroId", 3}, {"level", 1}});
    auto tile = Big::create("Fire deck", hero, {{"fire", 10}, {"air", 0}, {"water", 0}, {"earth", 0}});
    const auto& n = tile->elementCount->numbers;
    ASSERT_EQ(n.size(), 4u);
    // The numbers have a fixed order: fire comes first and water stands at index 2, as the partial
    // tile below shows.
    const std::vector<std::string> shown = {n[0]->text, n[1]->text, n[2]->text, n[3]->text};
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "0", "0", "0"}));
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(n[i]->x, i * 35);
    EXPECT_DOUBLE_EQ(tile->elementCount->x, 23);
    EXPECT_DOUBLE_EQ(tile->elementCount->y, 165);
    EXPECT_EQ(tile->image->filePath(), "game/assets/img/ui/deck/cards/3.png");
    EXPECT_EQ(tile->getDeckName(), "Fire deck");
    // The name field is 140 wide on a tile of 177, so it starts at 18.5.
    EXPECT_DOUBLE_EQ(tile->getNamePosition().x, (177 - 140) / 2.0);
    EXPECT_DOUBLE_EQ(tile->getNamePosition().y, 187);
    auto o = Big::getNameOptions();
    EXPECT_EQ(o.fontSize, std::optional<std::string>("scaling_header3"));
    EXPECT_EQ(o.width, std::optional<double>(140));

    auto partial = Big::create("x", hero, {{"water", 4}});
    // Elements missing from the counts show "0".
    EXPECT_EQ(partial->elementCount->numbers[2]->text, "4");
    EXPECT_EQ(partial->elementCount->numbers[0]->text, "0");
    // A tile needs a hero: null throws instead of giving an empty tile.
    EXPECT_THROW(Big::create("x", nullptr, {}), core::ProgrammingError);
}

}  // namespace
