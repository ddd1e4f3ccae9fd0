// The devserver's player state per character, the sessions it lets go, and its new player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameWorld.h"

namespace {

TEST(DevserverWorld, ForgettingSessionsKeepsTheNamedOneAndSeedsTheOthersAnew) {
    devserver::GameWorld world;
    const double seedGold = world.snapshotOf("never-seen")["resources"]["resources"]["gold"].get<double>();
    world.addGold("old", 50);
    world.addGold("current", 70);
    world.editSession("current", [](nlohmann::json& s) { s["character"]["characterName"] = "Ada"; });

    EXPECT_EQ(world.forgetSessionsBut("current"), 1u);
    EXPECT_EQ(world.snapshotOf("current")["resources"]["resources"]["gold"].get<double>(), seedGold + 70);
    EXPECT_EQ(world.sessionNamed("Ada"), "current");
    // A forgotten session starts from the seed again when it comes back.
    EXPECT_EQ(world.snapshotOf("old")["resources"]["resources"]["gold"].get<double>(), seedGold);
    EXPECT_EQ(world.addGold("old", 5), seedGold + 5);

    // Keeping a session that was never seen forgets all.
    EXPECT_EQ(world.forgetSessionsBut("nobody"), 2u);
    EXPECT_EQ(world.sessionNamed("Ada"), "");
}

// The lobby binds every session it hands out to its character: a later login plays on the same
// state, forgetting sessions keeps it, and characters apart stay apart.
TEST(DevserverWorld, StateBelongsToTheCharacterNotToItsSession) {
    devserver::GameWorld world;
    const double seedGold = world.snapshotOf("never-seen")["resources"]["resources"]["gold"].get<double>();
    world.bindSession("first", 5000);
    world.addGold("first", 40);
    world.editSession("first", [](nlohmann::json& s) { s["checkpoints"]["checkpoints"]["2"] = {1}; });
    world.renameCharacter(5000, "Wren");

    world.bindSession("second", 5000);
    EXPECT_EQ(world.snapshotOf("second")["resources"]["resources"]["gold"].get<double>(), seedGold + 40);
    EXPECT_EQ(world.snapshotOf("second")["checkpoints"]["checkpoints"]["2"], nlohmann::json({1}));
    EXPECT_EQ(world.snapshotOf("second")["character"]["characterName"], "Wren");
    EXPECT_EQ(world.sessionNamed("Wren"), "second") << "the latest session of the character";

    // The old session expires; the character's state stays for its next login.
    EXPECT_EQ(world.forgetSessionsBut("second"), 1u);
    EXPECT_EQ(world.forgetSessionsBut("nobody"), 1u);
    EXPECT_EQ(world.sessionNamed("Wren"), "");
    world.bindSession("third", 5000);
    EXPECT_EQ(world.addGold("third", 1), seedGold + 41);

    world.bindSession("other", 5001);
    EXPECT_EQ(world.snapshotOf("other")["resources"]["resources"]["gold"].get<double>(), seedGold);
    EXPECT_EQ(world.snapshotOf("other")["character"]["characterId"], 5001);
}

// The new player starts the tutorial from its beginning: no checkpoint, only the tutorial's
// battles, none won, and the card the card upgrade tutorial offers, which the purse can upgrade.
TEST(DevserverWorld, TheNewPlayerHasPlayedNothing) {
    devserver::GameWorld world;
    world.setSeed(devserver::GameWorld::newPlayerSnapshot());
    world.bindSession("s", 7000);
    const auto s = world.snapshotOf("s");
    EXPECT_TRUE(s["checkpoints"]["checkpoints"].empty());
    ASSERT_EQ(s["campaign"]["battlesets"].size(), 1u);
    EXPECT_EQ(s["campaign"]["battlesets"][0]["finishedBattle"], 0);
    for (const auto& [n, battle] : s["campaign"]["battlesets"][0]["battles"].items()) EXPECT_FALSE(battle["easy"]["completed"].get<bool>()) << n;
    const nlohmann::json* offered = nullptr;
    for (const auto& card : s["cards"]["cards"])
        if (card["cardId"] == 78) offered = &card;
    ASSERT_TRUE(offered);
    const std::string element = (*offered)["element"];
    EXPECT_GE(s["resources"]["resources"][element].get<double>(), (*offered)["upgradeCosts"].get<double>());
    EXPECT_EQ(s["decks"]["decks"].size(), 1u);
}

}  // namespace
