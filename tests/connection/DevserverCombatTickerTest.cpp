// The devserver's combat snapshot tells how long the current turn has run, as a server does: a
// rejoining client shows the time that is really left.
#include <gtest/gtest.h>

#include "CombatRules.h"

namespace {

using devserver::CombatRules;
using namespace std::chrono_literals;

TEST(DevserverCombatTicker, TheSnapshotCountsTheSecondsOfTheRunningTurnFromOne) {
    std::vector<CombatRules::Card> deck(6);
    CombatRules rules(deck, deck, false, 30);
    auto now = std::chrono::steady_clock::time_point{} + 1000s;
    rules.setClock([&] { return now; });

    auto snapshot = rules.snapshot(1);
    EXPECT_EQ(snapshot["round"], 0);
    EXPECT_EQ(snapshot["turnForceTicker"], 1);  // nothing started: a new combat
    now += 5s;
    EXPECT_EQ(rules.snapshot(1)["turnForceTicker"], 1);

    rules.clientReady();
    const int first = rules.turn();
    EXPECT_EQ(rules.snapshot(1)["turnForceTicker"], 1);
    now += 12s + 400ms;
    snapshot = rules.snapshot(2);
    EXPECT_EQ(snapshot["round"], 1);
    EXPECT_EQ(snapshot["turnForceTicker"], 13);

    // The next turn counts afresh.
    ASSERT_TRUE(rules.endTurn(first).error.empty());
    EXPECT_NE(rules.turn(), first);
    EXPECT_EQ(rules.snapshot(1)["turnForceTicker"], 1);
    now += 29s;
    EXPECT_EQ(rules.snapshot(1)["turnForceTicker"], 30);
}

}  // namespace
