/*
 * Checks the table and list helpers that work on JSON values: merging defaults, comparing,
 * sorting, removing, numbering and counting. Null stands for an empty table in the merge, compare
 * and count cases. Unsuitable input is handled in two ways: mergeInto reports it and carries on or
 * returns false, while comparing and sorting throw a ProgrammingError.
 */
#include <string>
#include <vector>

#include "../RuntimeFixture.h"
#include "core/ProgrammingError.h"
#include "core/helper.h"

namespace {

namespace box = core::helper::container;
using nlohmann::json;

class ContainerHelperTest : public coretest::RuntimeTest {};

TEST_F(ContainerHelperTest, MergeFillsMissingKeysAtEveryDepth) {
    struct Case {
        json given, defaults;
        bool overwrite;
        json result;
    };
    // In the nested case p keeps 1 and q is filled in with 3, so tables under the same key are
    // merged rather than replaced. A false counts as present and is not overridden by a default.
    const Case cases[] = {
        {{{"a", 1}}, {{"a", 2}, {"b", 3}}, false, {{"a", 1}, {"b", 3}}},
        {{{"a", 1}}, {{"a", 2}, {"b", 3}}, true, {{"a", 2}, {"b", 3}}},
        {{{"x", {{"p", 1}}}}, {{"x", {{"p", 2}, {"q", 3}}}}, false, {{"x", {{"p", 1}, {"q", 3}}}}},
        {{{"f", false}}, {{"f", true}, {"g", false}}, false, {{"f", false}, {"g", false}}},
        {nullptr, {{"a", 1}}, false, {{"a", 1}}},
        {{{"a", 1}}, nullptr, false, {{"a", 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(box::merge(c.given, c.defaults, c.overwrite), c.result) << c.given;
}

TEST_F(ContainerHelperTest, MergeResultSharesNoNestedTable) {
    json given{{"x", {{"p", 1}}}};
    json defaults{{"y", {{"q", 2}}}};
    json result = box::merge(given, defaults);
    // Writes into both nested tables of the result; the inputs must not change, whichever of them
    // a table came from.
    result["x"]["p"] = 9;
    result["y"]["q"] = 9;
    EXPECT_EQ(given, (json{{"x", {{"p", 1}}}}));
    EXPECT_EQ(defaults, (json{{"y", {{"q", 2}}}}));
}

TEST_F(ContainerHelperTest, MergeIntoKeepsAValueThatIsNotATableAndGoesOn) {
    json t1{{"style", "bold"}, {"a", 1}};
    json t2{{"style", {{"size", 3}}}, {"b", 2}};
    // Under "style" a text meets a table. The text stays, one report is made, b is still merged
    // and the call succeeds.
    EXPECT_TRUE(box::mergeInto(t1, t2));
    EXPECT_EQ(t1, (json{{"style", "bold"}, {"a", 1}, {"b", 2}}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].title, "t1 must be a table in helper.container.mergeInto!");
    EXPECT_EQ(reports[0].content, "bold");

    json notATable = 5;
    // Here the target itself is no table: the call returns false, leaves the 5 alone and adds a
    // second report.
    EXPECT_FALSE(box::mergeInto(notATable, t2));
    EXPECT_EQ(notATable, 5);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ContainerHelperTest, IsEqualComparesByContent) {
    struct Case {
        const char* name;
        json lhs, rhs;
        bool equal;
    };
    // Null equals an empty table, and the order of a list matters. Lists are spelt json::array
    // because braces holding pairs that begin with a text become an object.
    const Case cases[] = {
        {"both absent", nullptr, nullptr, true},
        {"absent and empty", nullptr, json::object(), true},
        {"equal nested", {{"a", {{"b", 1}}}}, {{"a", {{"b", 1}}}}, true},
        {"nested value differs", {{"a", {{"b", 1}}}}, {{"a", {{"b", 2}}}}, false},
        {"extra key right", {{"a", 1}}, {{"a", 1}, {"b", 2}}, false},
        {"extra key left", {{"a", 1}, {"b", 2}}, {{"a", 1}}, false},
        {"same count other key", {{"a", 1}}, {{"b", 1}}, false},
        {"lists", json::array({1, 2}), json::array({1, 2}), true},
        {"lists differ", json::array({1, 2}), json::array({2, 1}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(box::isEqual(c.lhs, c.rhs), c.equal) << c.name;
    EXPECT_THROW(box::isEqual(3, json::object()), core::ProgrammingError);
}

TEST_F(ContainerHelperTest, ListOperations) {
    // The value occurs in neighbouring places and at the end, where a removal loop that skips an
    // item after erasing would leave one behind.
    json list = json::array({1, 2, 2, 3, 2});
    box::removeFromArrayByValue(list, 2);
    EXPECT_EQ(list, json::array({1, 3}));

    json a = json::array({1});
    box::appendArray(a, json::array({2, 3}));
    EXPECT_EQ(a, json::array({1, 2, 3}));

    json items = json::array({{{"n", 3}}, {{"n", 1}}, {{"n", 2}}});
    box::sortByField(items, "n");
    EXPECT_EQ(items, json::array({{{"n", 1}}, {{"n", 2}}, {{"n", 3}}}));
    // A number cannot be ordered against a text, and an item may not lack the field; both throw.
    json mixed = json::array({{{"n", 3}}, {{"n", "x"}}});
    EXPECT_THROW(box::sortByField(mixed, "n"), core::ProgrammingError);
    json missing = json::array({{{"n", 3}}, {{"m", 1}}});
    EXPECT_THROW(box::sortByField(missing, "n"), core::ProgrammingError);

    // Numbers start at 0 and follow the order of the list.
    EXPECT_EQ(box::makeEnum(json::array({"IN_PROGRESS", "PAUSED", "DONE", "ERROR"})),
              (json{{"IN_PROGRESS", 0}, {"PAUSED", 1}, {"DONE", 2}, {"ERROR", 3}}));
    EXPECT_EQ(box::swapKeysAndValues(json{{"a", "x"}}), (json{{"x", "a"}}));

    EXPECT_EQ(box::getTableCount(nullptr), 0);
    EXPECT_TRUE(box::isTableEmpty(nullptr));
    EXPECT_EQ(box::getTableCount(json{{"a", 1}, {"b", 2}}), 2);
    EXPECT_FALSE(box::isTableEmpty(json::array({0})));
}

}  // namespace
