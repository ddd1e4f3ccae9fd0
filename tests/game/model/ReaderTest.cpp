// Reading server records: every look-up gives its default instead of throwing, and the first
// member of the wrong kind is what the reader reports.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "game/model/Reader.h"

namespace {

using game::model::Reader;
using nlohmann::json;

TEST(ServerReader, LookUpsOfEveryKindGiveTheValueOrTheDefault) {
    const json record = {{"name", "Bea"},      {"level", "7"},       {"gold", 2.5},  {"on", true},
                         {"reload", 1},        {"off", 0},           {"list", {1, 2}}, {"info", {{"x", 3}}},
                         {"huge", 1e300},      {"negative", -4},     {"none", nullptr}};
    const Reader read(record);
    EXPECT_EQ(read.text("name"), "Bea");
    EXPECT_EQ(read.text("missing", "fallback"), "fallback");
    EXPECT_EQ(read.number("level"), 7);
    EXPECT_EQ(read.number("gold"), 2.5);
    // The fraction is cut off, so 2.5 gives 2, while number() above keeps 2.5 for the same member.
    EXPECT_EQ(read.integer("gold"), 2);
    EXPECT_EQ(read.integer("huge"), std::nullopt) << "out of the 64-bit range";
    EXPECT_EQ(read.number("huge"), 1e300);
    EXPECT_TRUE(read.boolean("on"));
    EXPECT_TRUE(read.flag("on"));
    EXPECT_TRUE(read.flag("reload")) << "a set flag may come as 1";
    EXPECT_FALSE(read.flag("off"));
    EXPECT_FALSE(read.flag("missing"));
    EXPECT_EQ(read.list("list").size(), 2u);
    EXPECT_EQ(read.record("info"), json({{"x", 3}}));
    EXPECT_EQ(read["info"].number("x"), 3);
    EXPECT_EQ(read["list"].at(1).number(), 2);
    // Going past the end of a list, or through a missing member, gives a reader over null. Chained
    // look-ups therefore need no check between their steps.
    EXPECT_TRUE(read["list"].at(5).json().is_null());
    EXPECT_TRUE(read["missing"]["deeper"].json().is_null());
    // A duration cannot be negative, so -4 gives nothing; 2.5 is cut to 2 as with integer().
    EXPECT_EQ(read.duration("negative"), std::nullopt);
    EXPECT_EQ(read.duration("huge"), std::nullopt);
    EXPECT_EQ(read.duration("gold"), 2);
    // Absent and null members are no fault.
    EXPECT_EQ(Reader(record).number("none"), std::nullopt);
    // A fresh reader is needed here: the one above has already met a value that counts as a fault,
    // such as the duration of 1e300.
    Reader quiet(record);
    quiet.text("missing");
    quiet.number("none");
    quiet.list("none");
    EXPECT_EQ(quiet.wrongField(), std::nullopt);
}

TEST(ServerReader, TheFirstMemberOfTheWrongKindIsReportedByItsPath) {
    struct Case {
        const char* what;
        json answer;
        // The value read is thrown away; what counts is the fault the look-up leaves behind.
        std::function<void(const Reader&)> read;
        // Path from the root name down to the faulty member, or nullopt when nothing is wrong.
        std::optional<std::string> wrong;
    };
    // Paths grow with the chain of look-ups: "result", then ".cards", "[0]" and ".cardId". When a
    // parent is itself of the wrong kind the path stops there, so reading "url" below the number 5
    // reports "result.socket".
    const Case cases[] = {
        {"text for a number", {{"cards", {{{"cardId", "x"}}}}}, [](const Reader& r) { r["cards"].at(0).number("cardId"); },
         "result.cards[0].cardId"},
        {"number for text", {{"action", 3}}, [](const Reader& r) { r.text("action"); }, "result.action"},
        {"list for a record", {{"cardResult", json::array()}}, [](const Reader& r) { r.record("cardResult"); }, "result.cardResult"},
        {"record for a list", {{"cards", json::object()}}, [](const Reader& r) { r.list("cards"); }, "result.cards"},
        {"text for a flag", {{"reload", "yes"}}, [](const Reader& r) { r.flag("reload"); }, "result.reload"},
        {"a number for a boolean", {{"isHealthy", 1}}, [](const Reader& r) { r.boolean("isHealthy"); }, "result.isHealthy"},
        {"the answer itself", json::array(), [](const Reader& r) { r.text("action"); }, "result"},
        {"a member below a number", {{"socket", 5}}, [](const Reader& r) { r["socket"].text("url"); }, "result.socket"},
        {"the first of two", {{"a", "x"}, {"b", "y"}},
         [](const Reader& r) {
             // Reading "b" before "a" shows that "first" means the order of the look-ups, not the
             // order of the members in the record.
             r.number("b");
             r.number("a");
         },
         "result.b"},
        {"a countdown out of range", {{"next", 1e300}}, [](const Reader& r) { r.duration("next"); }, "result.next"},
        {"all well", {{"a", 1}}, [](const Reader& r) { r.number("a"); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reader is const and the lambdas often read through readers made from it, yet the
        // fault must still show up on this root object.
        const Reader read(c.answer, "result");
        c.read(read);
        EXPECT_EQ(read.wrongField(), c.wrong);
    }
}

}  // namespace
