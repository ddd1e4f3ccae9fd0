/*
 * Checks how an EventDispatcher walks its listeners: in the order of their addition, up to the
 * first one that returns true, and with the list changing in the middle of a pass. Most listeners
 * write a label into a shared list of calls, which the tests compare with the expected order after
 * a dispatch. The dispatcher under test is separate from the runtime's own, but an exception
 * thrown by one of its listeners surfaces on the runtime's dispatcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

class EventsTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeOptions{.manualClock = true}};
    EventDispatcher d;
    std::vector<std::string> calls;

    // The listener writes into the fixture's list through this, and its result is the stop flag:
    // true ends the pass after it.
    EventDispatcher::Listener note(std::string who, bool stop = false) {
        return [this, who, stop](const Event&) {
            calls.push_back(who);
            return stop;
        };
    }
};

TEST_F(EventsTest, ListenersRunInOrderOfAdditionForTheirNameOnly) {
    d.addEventListener("tap", note("a"));
    d.addEventListener("other", note("x"));
    d.addEventListener("tap", note("b"));
    EXPECT_FALSE(d.dispatchEvent(Event{"tap"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(d.hasListeners("other"));
    EXPECT_FALSE(d.hasListeners("none"));
}

TEST_F(EventsTest, ATrueResultStopsTheDispatch) {
    d.addEventListener("tap", note("a"));
    d.addEventListener("tap", note("b", true));
    d.addEventListener("tap", note("c"));
    EXPECT_TRUE(d.dispatchEvent(Event{"tap"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventsTest, RemovalDuringDispatch) {
    // Who removes whom, from which listener, and who is called in that pass.
    struct Case { const char* name; int remover; int removed; std::vector<std::string> expected; };
    const Case cases[] = {
        {"itself", 1, 1, {"0", "1", "2", "3"}},
        {"an earlier one", 2, 0, {"0", "1", "2", "3"}},
        {"a later one", 1, 2, {"0", "1", "3"}},
        {"the next one", 0, 1, {"0", "2", "3"}},
        {"the last one", 0, 3, {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        EventDispatcher local;
        calls.clear();
        // Sized before the listeners are added, because they hold it by reference and look up the
        // id to remove when they run.
        std::vector<EventDispatcher::ListenerId> ids(4);
        for (int i = 0; i < 4; ++i) {
            ids[i] = local.addEventListener("tap", [&, i](const Event&) {
                calls.push_back(std::to_string(i));
                if (i == c.remover) local.removeEventListener(ids[c.removed]);
                return false;
            });
        }
        local.dispatchEvent(Event{"tap"});
        EXPECT_EQ(calls, c.expected) << c.name;
        calls.clear();
        // In this second pass a remover that is still listed removes the same id again; that must
        // leave the other three untouched.
        local.dispatchEvent(Event{"tap"});
        std::vector<std::string> after;
        for (int i = 0; i < 4; ++i)
            if (i != c.removed) after.push_back(std::to_string(i));
        EXPECT_EQ(calls, after) << c.name << ", next pass";
    }
}

TEST_F(EventsTest, RemoveAllDuringDispatchAndAdditionWaitsForTheNextPass) {
    d.addEventListener("tap", [&](const Event&) {
        calls.push_back("first");
        d.addEventListener("tap", note("added"));
        return false;
    });
    d.addEventListener("tap", note("second"));
    d.dispatchEvent(Event{"tap"});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Drops "first", "second" and the "added" listener that the pass above put in, so the next
    // part starts from an empty name.
    d.removeAllListeners("tap");
    d.addEventListener("tap", [&](const Event&) {
        calls.push_back("clearer");
        d.removeAllListeners("tap");
        return false;
    });
    d.addEventListener("tap", note("late"));
    d.dispatchEvent(Event{"tap"});
    EXPECT_EQ(calls, (std::vector<std::string>{"clearer"}));
    EXPECT_FALSE(d.hasListeners("tap"));
}

TEST_F(EventsTest, AThrowingListenerDoesNotStopTheOthers) {
    std::string reported;
    // Returning true marks the error as handled, which keeps it from being printed to stderr as
    // well.
    rt.events().addEventListener(event::UNHANDLED_ERROR, [&](const Event& e) {
        reported = e.data["errorMessage"].get<std::string>();
        return true;
    });
    d.addEventListener("tap", [](const Event&) -> bool { throw std::runtime_error("bad listener"); });
    d.addEventListener("tap", note("after"));
    // A throw does not count as a true result, so the pass goes on to "after" and ends unstopped.
    EXPECT_FALSE(d.dispatchEvent(Event{"tap"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_EQ(reported, "bad listener");
}

TEST_F(EventsTest, PayloadReachesTheListener) {
    double seen = 0;
    d.addEventListener("mouseWheel", [&](const Event& e) {
        seen = e.data.value("scrollY", 0.0);
        return false;
    });
    d.dispatchEvent(Event{"mouseWheel", {{"scrollY", -3.5}}});
    EXPECT_EQ(seen, -3.5);
}

}  // namespace
