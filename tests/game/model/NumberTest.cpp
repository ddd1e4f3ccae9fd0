// Numbers in server records: the one accessor layer and the values read through it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "game/model/Number.h"
#include "game/model/card/Inventory.h"

namespace {

using game::model::toInteger;
using game::model::toNumber;

// Both accessors answer with an empty optional for a value they refuse, so a caller can tell a bad
// value from a real 0.
TEST(ServerNumbers, OnlyDecimalValuesInRangeGiveAValue) {
    struct Case {
        nlohmann::json value;
        std::optional<double> number;
        std::optional<std::int64_t> integer;
    };
    const double big = 1e30;
    // Text may have blanks around it, a sign, an exponent, or no digits on one side of the point,
    // but the whole of it must be a number: "12abc" and "1e" give nothing. toInteger cuts toward
    // zero, so -3.75 becomes -3 and ".5" becomes 0. The largest unsigned 64-bit value is too big
    // for the signed integer, while the lowest signed value still fits.
    const Case cases[] = {
        {12, 12, 12},
        {-3.75, -3.75, -3},
        {" 42 ", 42, 42},
        {"-0.5e1", -5, -5},
        {".5", 0.5, 0},
        {"7.", 7, 7},
        {"+8", 8, 8},
        {"0x10", std::nullopt, std::nullopt},
        {"0X1p3", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {true, std::nullopt, std::nullopt},
        {nullptr, std::nullopt, std::nullopt},
        {nlohmann::json::object(), std::nullopt, std::nullopt},
        // In range of a double, not of the 64-bit integer an id is kept in.
        {big, big, std::nullopt},
        {"1e30", big, std::nullopt},
        {-1e19, -1e19, std::nullopt},
        {std::numeric_limits<std::uint64_t>::max(), double(std::numeric_limits<std::uint64_t>::max()), std::nullopt},
        {std::numeric_limits<std::int64_t>::min(), double(std::numeric_limits<std::int64_t>::min()),
         std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(toNumber(c.value), c.number);
        EXPECT_EQ(toInteger(c.value), c.integer);
    }
}

TEST(ServerNumbers, CardIdsAndFillsFromOutOfRangeRecords) {
    struct Case {
        nlohmann::json record;
        std::int64_t id;
        int percent;
    };
    // An id that is out of range or unreadable becomes 0. The percentage is held between 0 and
    // 100: 500 of 100 shows 100, -20 of 100 shows 0, and a maximum of -50 gives 0.
    const Case cases[] = {
        {{{"cardId", 1e30}, {"xp", 10}, {"xpMax", 100}}, 0, 10},
        {{{"cardId", "0x10"}, {"xp", 30}, {"xpMax", -50}}, 0, 0},
        {{{"cardId", "16"}, {"xp", 500}, {"xpMax", 100}}, 16, 100},
        {{{"cardId", 3}, {"xp", -20}, {"xpMax", 100}}, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        game::model::card::Inventory card(c.record);
        EXPECT_EQ(card.id, c.id);
        EXPECT_EQ(card.getXpPercent(), c.percent);
    }
}

TEST(ServerNumbers, NestedNextLevelsAreReadLevelByLevelUpToABound) {
    const int depth = 2000;
    nlohmann::json record = {{"cardId", 5}, {"level", depth + 1}, {"damageBase", depth + 1}};
    // Builds the record from the inside out: level 2001 is innermost, and each pass wraps it in
    // the next lower level until level 1 is outside.
    for (int level = depth; level >= 1; --level)
        record = {{"cardId", 5}, {"level", level}, {"damageBase", level}, {"nextLevel", std::move(record)}};
    game::model::card::Inventory card(record);

    int chain = 0;
    const game::model::card::Inventory* at = &card;
    while (at->nextLevel) {
        at = at->nextLevel.get();
        ++chain;
        // One step down from the card is level 2, so after chain steps the level is chain + 1. A
        // skipped or repeated level stops the test here.
        ASSERT_EQ(at->base.level.get(), chain + 1);
        ASSERT_EQ(at->base.damage.get(), chain + 1);
    }
    EXPECT_EQ(chain, game::model::card::Inventory::MAX_NEXT_LEVELS);

    // The copy of the current data carries the levels that were read.
    auto copy = card.getCopyOfCurrentData();
    EXPECT_EQ(copy["nextLevel"]["nextLevel"]["level"], 3);

    // A new record replaces the chain.
    card.updateValues({{"cardId", 5}, {"level", 1}, {"nextLevel", {{"cardId", 5}, {"level", 9}}}});
    ASSERT_TRUE(card.nextLevel);
    EXPECT_EQ(card.nextLevel->base.level.get(), 9);
    // Nothing of the old, longer chain may hang on below the new next level.
    EXPECT_EQ(card.nextLevel->nextLevel, nullptr);
}

}  // namespace
