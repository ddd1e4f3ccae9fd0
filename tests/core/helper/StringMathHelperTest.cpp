/*
 * Checks the plain value helpers: number and time formatting, zero padding, capitalising, range
 * tests and id generation. They need no runtime or display, so the tests call them directly and
 * compare results, mostly at limits and with odd input. Input that cannot be formatted is expected
 * to throw in some helpers and to count as zero in others.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ProgrammingError.h"
#include "core/helper.h"

namespace {

namespace str = core::helper::string;
namespace math = core::helper::math;

// Only the first run of digits is grouped, counted from its right end. Signs, surrounding text and
// decimals stay as they are, so "1234.5678" becomes "1.234.5678".
TEST(StringHelper, FormatNumberGroupsDigitsByThree) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"999", "999"},         {"1000", "1.000"},       {"1234567", "1.234.567"}, {"-1234", "-1.234"},
        {"-1234567", "-1.234.567"}, {"0", "0"},          {"1234.5678", "1.234.5678"}, {"+12345", "+12.345"},
        {"ab12345cd", "ab12.345cd"},
    };
    for (const auto& c : cases) EXPECT_EQ(str::formatNumber(std::string_view(c.in)), c.out) << c.in;
    EXPECT_EQ(str::formatNumber(1234567), "1.234.567");
    EXPECT_EQ(str::formatNumber(-1234.0), "-1.234");
    EXPECT_EQ(str::formatNumber(1234.5), "1.234.5");
    EXPECT_THROW(str::formatNumber(std::string_view("no digits")), core::ProgrammingError);
}

// Hiding the hours folds them into the minutes: 3700 s is 61 * 60 + 40, so "61:40". Hours above 99
// simply take a third digit.
TEST(StringHelper, FormatTime) {
    struct Case {
        std::int64_t seconds;
        bool hideHours;
        std::string out;
    };
    const Case cases[] = {
        {3661, false, "01:01:01"}, {59, true, "00:59"},     {3700, true, "61:40"},
        {360000, false, "100:00:00"}, {0, false, "00:00:00"}, {86399, false, "23:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(str::formatTime(c.seconds, {c.hideHours}), c.out) << c.seconds;
}

// The default width is 4 and longer numbers are not cut. Fractions are dropped, and text, objects
// or null without a number count as 0.
TEST(StringHelper, FillZero) {
    EXPECT_EQ(str::fillZero(7), "0007");
    EXPECT_EQ(str::fillZero(12345), "12345");
    EXPECT_EQ(str::fillZero(5, 3), "005");
    EXPECT_EQ(str::fillZero("abc"), "0000");
    EXPECT_EQ(str::fillZero("42"), "0042");
    EXPECT_EQ(str::fillZero(42.9), "0042");
    EXPECT_EQ(str::fillZero(nlohmann::json(42)), "0042");
    EXPECT_EQ(str::fillZero(nlohmann::json("17")), "0017");
    EXPECT_EQ(str::fillZero(nlohmann::json::object()), "0000");
    EXPECT_EQ(str::fillZero(nlohmann::json(nullptr), 3), "000");
}

TEST(StringHelper, FirstCharacterToUpper) {
    EXPECT_EQ(str::firstCharacterToUpper(std::string_view("pvp")), "Pvp");
    EXPECT_EQ(str::firstCharacterToUpper(std::string_view("")), "");
    EXPECT_EQ(str::firstCharacterToUpper(nlohmann::json("gold")), "Gold");
    // A JSON value that is not a string throws; it is not converted to text.
    EXPECT_THROW(str::firstCharacterToUpper(nlohmann::json(3)), core::ProgrammingError);
}

TEST(MathHelper, RectEdgesRangeAndClamp) {
    // The rectangle covers x 10 to 40 and y 20 to 70, with all four edges included.
    for (auto [x, y] : {std::pair{10.0, 20.0}, {40.0, 20.0}, {10.0, 70.0}, {40.0, 70.0}, {25.0, 20.0}})
        EXPECT_TRUE(math::isPointInRect(x, y, 10, 20, 30, 50)) << x << "," << y;
    EXPECT_FALSE(math::isPointInRect(9.9, 30, 10, 20, 30, 50));
    EXPECT_FALSE(math::isPointInRect(20, 70.1, 10, 20, 30, 50));
    EXPECT_TRUE(math::isValueInRange(3, 3, 3));
    EXPECT_FALSE(math::isValueInRange(4, 1, 3));
    // With the limits crossed the upper one wins: 5 is below the minimum of 10, yet the result is
    // 0.
    EXPECT_EQ(math::clamp(5, 10, 0), 0);
    EXPECT_EQ(math::clamp(-1, 0, 10), 0);
    EXPECT_EQ(math::clamp(11, 0, 10), 10);
    EXPECT_DOUBLE_EQ(math::distance(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(math::TWO_PI, 4 * math::HALF_PI);
}

TEST(Helper, GenerateIdIsFourteenLowerCaseLetters) {
    std::set<std::string> ids;
    for (int i = 0; i < 20; ++i) {
        std::string id = core::helper::generateId();
        ASSERT_EQ(id.size(), 14u);
        for (char c : id) EXPECT_TRUE(c >= 'a' && c <= 'z') << id;
        ids.insert(id);
    }
    // With 26^14 possible ids a chance duplicate among twenty is practically ruled out, so a
    // repeat means the generator is at fault.
    EXPECT_EQ(ids.size(), 20u);
}

}  // namespace
