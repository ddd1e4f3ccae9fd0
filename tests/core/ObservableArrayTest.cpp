/*
 * Checks an observable array that keeps its elements in numbered slots, which may have holes.
 * Element callbacks for add, remove, replace and change run inside the modifying call, while value
 * subscribers hear of a set only after a timer delay. Most tests attach the recorder first, modify
 * the array, then compare the slots, the count and the recorded lines. The count covers the
 * unbroken run of slots from 1, and searching and appending both depend on it.
 */
#include <optional>
#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "core/ObservableArray.h"

namespace {

using Array = core::ObservableArray<std::string>;
using Slots = core::Slots<std::string>;

class ObservableArrayTest : public coretest::RuntimeTest {
protected:
    // Records every element callback as one line: "<kind> <element|-> <index>".
    void record(Array& a, const void* key = nullptr) {
        // The key is an address that serves as the subscriber's identity, so one unsubscribe call
        // can drop everything registered under it.
        a.subscribeAdd([this](const std::string& e, int i) { calls.push_back("add " + e + " " + std::to_string(i)); }, key);
        a.subscribeRemove([this](const std::optional<std::string>& e, int i) {
            // A removal from an empty slot passes no element, which is recorded as "-".
            calls.push_back("remove " + e.value_or("-") + " " + std::to_string(i));
        }, key);
        a.subscribeReplace([this](const std::string& o, const std::string& n, int i) {
            calls.push_back("replace " + o + ">" + n + " " + std::to_string(i));
        }, key);
        a.subscribeChange([this](const std::optional<std::string>& e, int i) {
            calls.push_back("change " + e.value_or("-") + " " + std::to_string(i));
        }, key);
    }
    std::vector<std::string> calls;
};

TEST_F(ObservableArrayTest, RemoveByIndexLeavesHoleOrFillsIt) {
    struct Case {
        bool fill;
        Slots after;
        int count;
    };
    // Removing slot 2 of a, b, c without filling leaves c in slot 3, and the count falls to 1
    // because it stops at the hole. With filling, c moves to slot 2 and the count is 2. The move
    // itself causes no callback, so both cases record the same two lines.
    const Case cases[] = {
        {false, {{1, "a"}, {3, "c"}}, 1},
        {true, {{1, "a"}, {2, "c"}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        calls.clear();
        Array a(Array::fromList({"a", "b", "c"}));
        record(a);
        a.removeByIndex(2, c.fill);
        EXPECT_EQ(a.get(), c.after);
        EXPECT_EQ(a.getCount(), c.count);
        EXPECT_EQ(calls, (std::vector<std::string>{"remove b 2", "change b 2"}));
    }
}

TEST_F(ObservableArrayTest, RemoveByIndexOfEmptyOrFarSlotReportsNone) {
    Array a(Array::fromList({"a", "b"}));
    record(a);
    // Slot 7 does not exist, yet both callbacks still run, without an element. The next call shows
    // that an index may also be given as a numeric string.
    a.removeByIndex(7, true);
    a.removeByIndex("1", false);
    EXPECT_EQ(a.get(), (Slots{{2, "b"}}));
    EXPECT_EQ(calls, (std::vector<std::string>{"remove - 7", "change - 7", "remove a 1", "change a 1"}));
}

TEST_F(ObservableArrayTest, InsertWritesAfterTheCountOrAtTheGivenKey) {
    Array a(Slots{{1, "a"}, {3, "c"}});
    record(a);
    // The hole at slot 2 makes the count 1, so the new element goes to slot 2. That joins slots 1
    // to 3, and the count jumps from 1 to 3.
    a.insert("x");
    EXPECT_EQ(a.get(), (Slots{{1, "a"}, {2, "x"}, {3, "c"}}));
    EXPECT_EQ(a.getCount(), 3);
    a.insert("y", "1");  // overwrites, nothing moves
    // Slot 0 can be written and read, but it lies outside the counted range, so the count stays 3.
    a.insert("zero", 0);
    EXPECT_EQ(a.getByIndex(0), "zero");
    EXPECT_EQ(a.getByIndex(1), "y");
    EXPECT_EQ(a.getCount(), 3);
    EXPECT_EQ(a.getByIndex(9), std::nullopt);
    EXPECT_EQ(calls, (std::vector<std::string>{"add x 2", "change x 2", "add y 1", "change y 1", "add zero 0",
                                               "change zero 0"}));
}

TEST_F(ObservableArrayTest, CountStopsAtFirstHoleAndIgnoresKeyZero) {
    struct Case {
        Slots slots;
        int count;
    };
    // Counting starts at slot 1: without it the result is 0 whatever else is filled. In the last
    // case slots 1 and 2 count, and the missing slot 3 hides slot 4.
    const Case cases[] = {
        {{}, 0},
        {{{0, "t"}}, 0},
        {{{2, "b"}}, 0},
        {{{0, "t"}, {1, "a"}, {2, "b"}, {4, "d"}}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Array(c.slots).getCount(), c.count);
}

TEST_F(ObservableArrayTest, RemoveFindsFirstSlotWithinCount) {
    Array a(Slots{{1, "a"}, {2, "b"}, {3, "a"}, {5, "z"}});
    record(a);
    // The first "a" is in slot 1, and its removal shifts each higher slot down by one: 2 to 1, 3
    // to 2 and 5 to 4. The old hole at 4 therefore becomes a hole at 3, and the second "a" stays.
    EXPECT_EQ(a.remove("a", true), 1);
    EXPECT_EQ(a.get(), (Slots{{1, "b"}, {2, "a"}, {4, "z"}}));
    EXPECT_EQ(calls, (std::vector<std::string>{"remove a 1", "change a 1"}));
}

TEST_F(ObservableArrayTest, RemoveOrReplaceOfMissingElementChangesNothing) {
    Array a(Slots{{1, "a"}, {3, "z"}});  // z lies beyond the count
    record(a);
    // The count is 1, so the search ends before slot 3 and "z" is not found. A failed search
    // returns 0, which no counted slot uses, and writes a debug line instead of calling
    // subscribers.
    EXPECT_EQ(a.remove("z"), 0);
    EXPECT_EQ(a.replace("q", "r"), 0);
    EXPECT_EQ(a.get(), (Slots{{1, "a"}, {3, "z"}}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(debugLines, (std::vector<std::string>{"ObservableArray.remove Error: Index of element not found:",
                                                    "ObservableArray.replace Error: Index of element not found:"}));
}

TEST_F(ObservableArrayTest, ReplacePutsNewElementInTheOldSlot) {
    Array a(Array::fromList({"a", "b"}));
    record(a);
    // A replacement runs the replace and change callbacks, but not those for add or remove.
    EXPECT_EQ(a.replace("b", "B"), 2);
    EXPECT_EQ(a.get(), (Slots{{1, "a"}, {2, "B"}}));
    EXPECT_EQ(calls, (std::vector<std::string>{"replace b>B 2", "change B 2"}));
}

TEST_F(ObservableArrayTest, RemovalDuringPassSkipsNoOtherEntry) {
    Array a;
    // Only the addresses of these integers matter, as subscriber keys. The second and fourth
    // callbacks share one key, so dropping the other keys must leave both in place.
    int self = 0, other = 0, last = 0;
    std::vector<std::string> order;
    a.subscribeAdd([&](const std::string&, int) {
        order.push_back("self");
        a.unsubscribe(&self);
    }, &self);
    a.subscribeAdd([&](const std::string&, int) {
        order.push_back("second");
        a.unsubscribe(&other);  // removes the third before its turn
    }, &last);
    a.subscribeAdd([&](const std::string&, int) { order.push_back("third"); }, &other);
    a.subscribeAdd([&](const std::string&, int) { order.push_back("fourth"); }, &last);
    a.insert("x");
    EXPECT_EQ(order, (std::vector<std::string>{"self", "second", "fourth"}));
    order.clear();
    // The second callback now unsubscribes a key that has no entries left, which must change
    // nothing.
    a.insert("y");
    EXPECT_EQ(order, (std::vector<std::string>{"second", "fourth"}));
}

TEST_F(ObservableArrayTest, UnsubscribeClearsAllFiveListsAndPendingNotices) {
    Array a;
    int key = 0;
    record(a, &key);
    int valueCalls = 0;
    a.subscribe([&](const Slots&, const Slots&) { ++valueCalls; }, &key, false);
    // This leaves a notice waiting for the value subscriber. Unsubscribing before it falls due
    // must also stop that notice, not just later ones.
    a.set(Array::fromList({"n"}));
    a.unsubscribe(&key);
    a.insert("x");
    a.remove("x");
    advance(20);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(valueCalls, 0);
}

TEST_F(ObservableArrayTest, SetNotifiesValueSubscribersOnly) {
    Array a;
    record(a);
    std::vector<std::pair<Slots, Slots>> seen;
    a.subscribe([&](const Slots& n, const Slots& o) { seen.emplace_back(n, o); }, nullptr, false);
    a.set(Array::fromList({"p", "q"}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(a.getCount(), 2);
    // The value notice is due 10 ms after the set and carries the new slots first, then the old
    // ones, which were empty here.
    advance(10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, (Slots{{1, "p"}, {2, "q"}}));
    EXPECT_TRUE(seen[0].second.empty());
}

}  // namespace
