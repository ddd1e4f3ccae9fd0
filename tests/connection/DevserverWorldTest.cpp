// The devserver's player state per character session, and the sessions it lets go.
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

}  // namespace
