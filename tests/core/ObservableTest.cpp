/*
 * Checks the delayed notices of an observable value against a manual clock. Setting a value
 * changes it at once and schedules a notice on the core timer for 10 ms later, so each test must
 * advance the clock before it can see the result. A notice keeps the new and old values of its own
 * set. It goes to subscribers that were present at the set and have not been removed before it
 * falls due.
 */
#include <optional>
#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "core/Observable.h"

namespace {

using coretest::RuntimeTest;

// The time is recorded as well, so a comparison also proves when a notice was delivered.
struct Notice {
    int newValue, oldValue;
    double at;
    bool operator==(const Notice&) const = default;
};

class ObservableTest : public RuntimeTest {
protected:
    // The callback holds a reference to the given vector, so that vector must outlive any notice
    // that can still reach it.
    core::Observable<int>::Callback recorder(std::vector<Notice>& into) {
        return [this, &into](const int& n, const int& o) { into.push_back({n, o, rt->nowMs()}); };
    }
};

TEST_F(ObservableTest, SubscribeCallsAtOnceUnlessToldNot) {
    core::Observable<int> value(7);
    std::vector<Notice> a, b;
    int keyA = 0, keyB = 0;
    value.subscribe(recorder(a), &keyA);
    value.subscribe(recorder(b), &keyB, false);
    // The call made on subscribing has no earlier value to report, so it passes the current 7 as
    // both new and old, at time 0.
    EXPECT_EQ(a, (std::vector<Notice>{{7, 7, 0}}));
    EXPECT_TRUE(b.empty());
    value.set(8);
    advance(20);
    // Although the clock advances by 20 in one step, the notice is stamped 10: timers run at their
    // due time, not at the end of the step.
    EXPECT_EQ(b, (std::vector<Notice>{{8, 7, 10}}));
}

TEST_F(ObservableTest, NoticeComesTenMillisecondsAfterSetNeverInsideIt) {
    core::Observable<int> value(0);
    std::vector<Notice> seen;
    value.subscribe(recorder(seen), nullptr, false);
    value.set(3);
    EXPECT_EQ(value.get(), 3);
    EXPECT_TRUE(seen.empty());
    advance(9);
    EXPECT_TRUE(seen.empty());
    advance(1);
    EXPECT_EQ(seen, (std::vector<Notice>{{3, 0, 10}}));
}

TEST_F(ObservableTest, SameValueRules) {
    struct Case {
        const char* name;
        int initial, next;
        std::optional<bool> trigger;
        bool notified;
    };
    // An equal value is held back only when the flag is explicitly false. An absent flag notifies
    // just as true does, and a changed value notifies even with false.
    const Case cases[] = {
        {"same value, flag absent", 5, 5, std::nullopt, true},
        {"same value, flag false", 5, 5, false, false},
        {"same value, flag true", 5, 5, true, true},
        {"new value, flag false", 5, 6, false, true},
        {"new value, flag absent", 5, 6, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::Observable<int> value(c.initial);
        std::vector<Notice> seen;
        value.subscribe(recorder(seen), nullptr, false);
        value.set(c.next, c.trigger);
        advance(10);
        // The clock runs on from case to case, so the expected time is read from the runtime.
        // Advancing by exactly 10 makes it equal to the due time.
        if (c.notified)
            EXPECT_EQ(seen, (std::vector<Notice>{{c.next, c.initial, rt->nowMs()}}));
        else
            EXPECT_TRUE(seen.empty());
    }
}

TEST_F(ObservableTest, EverySetGivesItsOwnNoticeInOrderWithItsOwnValues) {
    core::Observable<int> value(0);
    std::vector<std::string> order;
    int first = 0, second = 0;
    value.subscribe([&](const int& n, const int& o) { order.push_back("A" + std::to_string(n) + std::to_string(o)); },
                    &first, false);
    value.subscribe([&](const int& n, const int& o) { order.push_back("B" + std::to_string(n) + std::to_string(o)); },
                    &second, false);
    // The two notices fall due at 10 and 15 ms and are not merged. The first still reports 1 and 0
    // although the value is already 2 by then, which gives "A10" and later "A21".
    value.set(1);
    advance(5);
    value.set(2);
    advance(20);
    EXPECT_EQ(order, (std::vector<std::string>{"A10", "B10", "A21", "B21"}));
}

TEST_F(ObservableTest, SubscriberAddedAfterSetGetsNoNoticeOfIt) {
    core::Observable<int> value(0);
    value.set(1);
    std::vector<Notice> seen;
    // The notice for the earlier set is still pending, but its receivers were settled when the
    // value was set.
    value.subscribe(recorder(seen), nullptr, false);
    advance(20);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ObservableTest, UnsubscribeBetweenSetAndNoticeDropsOnlyThatSubscriber) {
    core::Observable<int> value(0);
    std::vector<Notice> gone, kept, anonymous;
    int leaver = 0, stayer = 0;
    value.subscribe(recorder(gone), &leaver, false);
    // With neighbouring entries under one key, a removal loop that steps over the next entry after
    // erasing would leave the second one behind.
    value.subscribe(recorder(gone), &leaver, false);  // two in a row of one object
    value.subscribe(recorder(kept), &stayer, false);
    value.subscribe(recorder(anonymous), nullptr, false);
    value.set(4);
    advance(5);
    value.unsubscribe(&leaver);
    advance(10);
    EXPECT_TRUE(gone.empty());
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(anonymous.size(), 1u);
    // The two that remain are the keyed stayer and the subscription without a key.
    EXPECT_EQ(value.subscriptionCount(), 2u);

    value.set(5);
    // Without an argument this drops the entries that have a null key. It comes after the set, so
    // their second notice is lost while the keyed subscriber still gets its own.
    value.unsubscribe();  // the subscriptions without an object
    advance(10);
    EXPECT_EQ(anonymous.size(), 1u);
    EXPECT_EQ(kept.size(), 2u);
}

TEST_F(ObservableTest, RestartCancelAllDropsPendingNotices) {
    core::Observable<int> value(0);
    std::vector<Notice> seen;
    int key = 0;
    value.subscribe(recorder(seen), &key, false);
    value.set(1);
    // Cancelling removes the scheduled notice but not the subscription, so the next set is
    // delivered as usual.
    core::timer().cancelAll();
    advance(20);
    EXPECT_TRUE(seen.empty());
    value.set(2);
    advance(20);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ObservableTest, SharedPointersCompareByIdentity) {
    auto a = std::make_shared<std::string>("x");
    auto b = std::make_shared<std::string>("x");
    core::Observable<std::shared_ptr<std::string>> value(a);
    int calls = 0;
    value.subscribe([&](const auto&, const auto&) { ++calls; }, nullptr, false);
    // The flag is false so that equality decides. The same pointer counts as unchanged, while b
    // below counts as new although its text is equal.
    value.set(a, false);
    advance(10);
    EXPECT_EQ(calls, 0);
    value.set(b, false);  // equal content, other object
    advance(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(ObservableTest, ThrowingCallbackDoesNotStopOtherNotices) {
    core::Observable<int> value(0);
    int calls = 0;
    // The throwing subscriber comes first, so the counter below can reach 1 only if the exception
    // is contained for each callback.
    value.subscribe([](const int&, const int&) { throw std::runtime_error("boom"); }, nullptr, false);
    value.subscribe([&](const int&, const int&) { ++calls; }, nullptr, false);
    value.set(1);
    advance(10);
    EXPECT_EQ(calls, 1);
}

}  // namespace
