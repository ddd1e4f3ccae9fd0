// The campaign, city, taxes and mine models, read from server-shaped records on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RuntimeFixture.h"
#include "game/model/Campaign.h"
#include "game/model/City.h"
#include "game/model/Mine.h"
#include "game/model/Taxes.h"

namespace {

using game::model::Campaign;
using game::model::City;
using game::model::Mine;
using game::model::Taxes;
using nlohmann::json;

// Feeds JSON records to the Campaign, City, Taxes and Mine models and compares the state they
// expose afterwards. The tests load a model with init and often follow with a later record,
// through init or an update method, to show both what it changes and what it leaves alone. Several
// records give numbers as text, so the conversion is covered too. Time moves through advance(), in
// milliseconds, which puts the countdown and the tax ticks at known points. The models are locals
// of the tests, so no model state passes from one test to the next.
class WorldModels : public coretest::RuntimeTest {};

// finishedBattle is a json value and not an int, so that a case can pass a number or a text such
// as "2" or "1e400". The empty battles object leaves the two finished fields as the source of
// progress.
json battleSet(int id, const char* finished, json finishedBattle = 4) {
    return {{"id", id}, {"finishedDifficulty", finished}, {"finishedBattle", finishedBattle}, {"battles", json::object()}};
}

TEST_F(WorldModels, TutorialCombatsAndStarsFromTheBattleSets) {
    struct Case {
        const char* what;
        json sets;
        int playable, tutorialCombats;
        bool first, battleTutorial;
        Campaign::Stars stars;
    };
    // A finished difficulty also earns the stars below it: set 1 on medium gives easy and medium,
    // set 2 on hard gives all three, together easy 2, medium 2, hard 1. Set 0 adds no star and is
    // not counted as playable. Its finishedBattle gives the number of tutorial combats, but once
    // set 1 is present the answer is 4, even without set 0. A text out of range counts as 0.
    const Case cases[] = {
        {"sets 0, 1 and 2", json{battleSet(0, "hard"), battleSet(1, "none", 0), battleSet(2, "none", 0)}, 2, 4, true, true,
         {{"easy", 0}, {"medium", 0}, {"hard", 0}}},
        {"only the tutorial set, two battles finished", json{battleSet(0, "none", "2")}, 0, 2, true, false,
         {{"easy", 0}, {"medium", 0}, {"hard", 0}}},
        {"only the tutorial set, nothing finished", json{battleSet(0, "none", 0)}, 0, 0, false, false,
         {{"easy", 0}, {"medium", 0}, {"hard", 0}}},
        {"tutorial on hard adds no star, set 1 on medium, set 2 on hard",
         json{battleSet(0, "hard"), battleSet(1, "medium"), battleSet(2, "hard")}, 2, 4, true, true,
         {{"easy", 2}, {"medium", 2}, {"hard", 1}}},
        {"set 1 without the tutorial set", json{battleSet(1, "easy")}, 1, 4, true, true, {{"easy", 1}, {"medium", 0}, {"hard", 0}}},
        {"neither set 0 nor set 1", json{battleSet(3, "easy")}, 0, 0, false, false, {{"easy", 1}, {"medium", 0}, {"hard", 0}}},
        {"finished battles as out-of-range text", json{battleSet(0, "none", "1e400")}, 0, 0, false, false,
         {{"easy", 0}, {"medium", 0}, {"hard", 0}}},
    };
    for (const auto& c : cases) {
        // A row needs its own campaign, because init merges into the sets a campaign already
        // holds.
        Campaign campaign;
        campaign.init(c.sets, 12);
        EXPECT_EQ(campaign.battleSets.getCount(), c.playable) << c.what;
        EXPECT_EQ(campaign.getCompletedTutorialCombats(), c.tutorialCombats) << c.what;
        EXPECT_EQ(campaign.isFirstTutorialCombatCompleted(), c.first) << c.what;
        EXPECT_EQ(campaign.isBattleTutorialCompleted(), c.battleTutorial) << c.what;
        EXPECT_EQ(campaign.earnedStars.get(), c.stars) << c.what;
        // The amount is the value handed to init and not a count of the records: it is 12 here
        // with at most three sets.
        EXPECT_EQ(campaign.battlesetAmount, 12) << c.what;
    }
}

TEST_F(WorldModels, CampaignHoldsSetsUpToFortyAndMergesLaterRecords) {
    Campaign campaign;
    int starNotices = 0;
    campaign.earnedStars.subscribe([&](const Campaign::Stars&, const Campaign::Stars&) { ++starNotices; }, this, false);
    json sets = json::array();
    // Ids 0 to 41 make 42 records. Set 0, the tutorial set, stays out of battleSets and 41 is past
    // the limit, which leaves 40.
    for (int id = 0; id <= 41; ++id) sets.push_back(battleSet(id, "none", 0));
    campaign.init(sets, 40);
    EXPECT_EQ(campaign.battleSets.getCount(), 40);
    EXPECT_FALSE(campaign.battleSets.getByIndex(41)) << "set 41 is ignored";
    EXPECT_EQ(campaign.battlesetAmount, 40);

    // A later init without amount keeps it; an existing set merges, set 41 still stays out.
    campaign.init(json{{{"id", "3"}, {"finishedDifficulty", "easy"}}, battleSet(41, "hard")});
    EXPECT_EQ(campaign.battlesetAmount, 40);
    EXPECT_FALSE(campaign.battleSets.getByIndex(41));
    // The id came as the text "3" and still found the set that was loaded with the number 3.
    auto three = *campaign.battleSets.getByIndex(3);
    EXPECT_EQ(three->finishedDifficulty.get(), "easy");
    EXPECT_EQ(three->finishedBattle.get(), 0) << "absent values keep theirs";
    // This star comes from set 3. If set 41 had been let in, its "hard" would have raised easy to
    // 2.
    EXPECT_EQ(campaign.earnedStars.get().at("easy"), 1);

    // Without records nothing happens at all, not even a star notice.
    campaign.init(nullptr, 99);
    EXPECT_EQ(campaign.battlesetAmount, 40);
    // Gives a late notice from the null init time to show up before the count. Two inits carried
    // records, and two notices are expected.
    advance(20);
    EXPECT_EQ(starNotices, 2);
    // The callback refers to the local starNotices, so it is removed under the same key before the
    // test returns.
    campaign.earnedStars.unsubscribe(this);
}

TEST_F(WorldModels, BattleDifficultiesUnlockAndOpponents) {
    auto difficulty = [](bool completed) {
        return json{{"completed", completed},
                    {"rewards", {{"xp", "20"}, {"gold", 15}, {"reduced", true}}},
                    {"npc", {{"id", 7}, {"level", 3}, {"hp", "25"}, {"spells", json::array({{{"spellId", 1}}})}}},
                    {"legend", "not read"}};
    };
    Campaign campaign;
    campaign.init(json{{{"id", 1},
                        {"battles",
                         {{"1", {{"easy", difficulty(false)}, {"medium", difficulty(false)}, {"hard", difficulty(false)}}},
                          {"2", {{"easy", difficulty(true)}}}}}}});
    auto set = *campaign.battleSets.getByIndex(1);
    auto first = *set->battles.getByIndex(1);
    auto tutorial = *set->battles.getByIndex(2);
    EXPECT_FALSE(first->isTutorial());
    // Battle 2 was given "easy" alone and counts as a tutorial battle; battle 1, with three
    // difficulties, does not.
    EXPECT_TRUE(tutorial->isTutorial());
    // The ids run easy 1, medium 2, hard 3. With nothing completed the first one is the latest
    // unlocked.
    EXPECT_EQ(first->getLatestUnlockedDifficultyId(), 1);
    EXPECT_EQ(first->getUnlockedInGameDifficultyId(), std::nullopt);

    auto easy = *first->difficultyList.getByIndex(1);
    EXPECT_EQ(easy->rewards, (game::model::campaign::Difficulty::Rewards{20, 15, true}));
    EXPECT_EQ(easy->npc->type, "npc");
    EXPECT_EQ(easy->npc->npcId, 7);
    EXPECT_EQ(easy->npc->hp, 25);
    EXPECT_EQ(easy->npc->level.get(), 3);
    EXPECT_EQ(easy->npc->spells.getCount(), 1);
    EXPECT_EQ(easy->npc->nextSpellUnlocks.getCount(), 0);

    // "easy" turns completed: "medium" became playable in this run.
    campaign.init(json{{{"id", 1}, {"battles", {{"1", {{"easy", difficulty(true)}}}}}}});
    // The pointer was taken before the second init, so the merge must update the existing battle
    // and not replace it. Completing 1 gives 2, although the record did not mention "medium".
    EXPECT_EQ(first->getUnlockedInGameDifficultyId(), 2);
    EXPECT_EQ(first->getLatestUnlockedDifficultyId(), 2);
    first->resetUnlockedInGameDifficultyId();
    EXPECT_EQ(first->getUnlockedInGameDifficultyId(), std::nullopt);
    EXPECT_TRUE(*set->battles.getByIndex(2)) << "battles absent from the record stay";

    // The set takes its own record directly, without an id. Two difficulties turn completed at
    // once: the latest unlocked stops at 3, the last that exists, while the in-game value goes one
    // past it to 4.
    set->setBattleSetData({{"battles", {{"1", {{"medium", difficulty(true)}, {"hard", difficulty(true)}}}}}});
    EXPECT_EQ(first->getLatestUnlockedDifficultyId(), 3);
    EXPECT_EQ(first->getUnlockedInGameDifficultyId(), 4) << "after hard";
}

// A null next leaves the key out altogether, which is how a building at its highest level looks.
json building(int level, json next) {
    json b = {{"current", {{"level", level}, {"duration", 0}, {"costs", {{"gold", 0}}}}}};
    if (!next.is_null()) b["next"] = next;
    return b;
}

TEST_F(WorldModels, BuildingUpgradeCountsDownAndWaitsForTheServer) {
    json info = json::object();
    for (int id = 1; id <= 5; ++id)
        info[std::to_string(id)] = building(id, {{"level", id + 1}, {"duration", 3}, {"costs", {{"gold", "250"}}}});
    // Replaces the record from the loop with one that has no next level, so the getters for costs,
    // duration and next level answer -1 below.
    info["5"] = building(10, nullptr);
    City city;
    city.init({{"info", info}, {"progress", json::object()}});
    EXPECT_FALSE(city.isUpgradeRunning());
    EXPECT_TRUE(city.getBuilding(2)->isShrine());
    EXPECT_FALSE(city.getBuilding(1)->isShrine());

    auto top = city.getBuilding(5);
    EXPECT_EQ(top->getUpgradeCosts(), -1);
    EXPECT_EQ(top->getUpgradeDuration(), -1);
    EXPECT_EQ(top->getNextLevel(), -1);
    EXPECT_EQ(top->getCurrentLevel(), 10);

    // Started without a duration ("Buildings.upgrade"): the next level's 3 seconds.
    city.setUpgrading(3);
    auto shrine = city.getBuilding(3);
    EXPECT_EQ(city.upgrading, shrine);
    EXPECT_EQ(shrine->upgradingDuration.get(), 3);
    EXPECT_EQ(shrine->getUpgradeCosts(), 250);
    advance(1100);
    EXPECT_EQ(shrine->upgradingDuration.get(), 2);
    // 6.1 seconds have now passed for a 3 second upgrade, so the countdown must stop at 0 and not
    // go negative.
    advance(5000);
    EXPECT_EQ(shrine->upgradingDuration.get(), 0);
    EXPECT_TRUE(shrine->isUpgradeRunning()) << "0 seconds left, still running until the server confirms";

    // A resume's "Buildings.get" that still shows the upgrade changes nothing; one without it ends it.
    info["3"] = building(4, {{"level", 5}, {"duration", 9}});
    city.updateData({{"info", info}, {"progress", {{"id", 3}}}});
    EXPECT_TRUE(city.isUpgradeRunning());
    city.updateData({{"info", info}, {"progress", json::object()}});
    EXPECT_FALSE(city.isUpgradeRunning());
    EXPECT_EQ(city.upgrading, nullptr);
    // The shrine pointer dates from before the updates, so new levels are written into the same
    // building object.
    EXPECT_EQ(shrine->getCurrentLevel(), 4);
    EXPECT_EQ(shrine->getUpgradeDuration(), 9);

    // A snapshot with a running upgrade marks it with the server's duration.
    City running;
    running.init({{"info", info}, {"progress", {{"id", "2"}, {"duration", "40"}}}});
    EXPECT_EQ(running.upgrading, running.getBuilding(2));
    EXPECT_EQ(running.getBuilding(2)->upgradingDuration.get(), 40);
    running.finishUpgrading(nullptr);
    EXPECT_FALSE(running.isUpgradeRunning());
    // The level is 2 because the loop above gave each building its id as level.
    EXPECT_EQ(running.getBuilding(2)->getCurrentLevel(), 2) << "a missing record keeps the levels";
}

TEST_F(WorldModels, TaxesRoundToTheMaximumAndStop) {
    struct Case {
        json record;
        std::vector<double> afterTicks;  // current after each second
        bool ticking;
    };
    // In the first row 49.95 + 0.1 would be 50.05, so the value is cut to 50 and the tick ends. In
    // the second, 10 grows to 11 and 12 and stays there. The third is far from its maximum and
    // keeps ticking.
    const Case cases[] = {
        {{{"goldCurrent", 49.95}, {"goldMax", 50}, {"goldRate", 0.1}}, {50, 50}, false},
        {{{"goldCurrent", "10"}, {"goldMax", "12"}, {"goldRate", "1"}}, {11, 12, 12}, false},
        {{{"goldCurrent", 0}}, {0.1, 0.2}, true},  // defaults: max 50, rate 0.1
    };
    for (const auto& c : cases) {
        Taxes taxes;
        taxes.init(c.record);
        for (double expected : c.afterTicks) {
            advance(1000);
            EXPECT_NEAR(taxes.current.get(), expected, 1e-9) << c.record.dump();
        }
        EXPECT_EQ(taxes.isTicking(), c.ticking) << c.record.dump();
    }

    // updateData leaves a stopped tick stopped; init restarts it.
    Taxes taxes;
    taxes.init({{"goldCurrent", 5}, {"goldMax", 5}});
    advance(1000);
    EXPECT_FALSE(taxes.isTicking());
    taxes.updateData({{"goldMax", 6}});
    advance(2000);
    EXPECT_EQ(taxes.current.get(), 5);
    // The record has no goldCurrent, so the 5 from before stays and one tick at rate 1 brings it
    // to 6.
    taxes.init({{"goldMax", 6}, {"goldRate", 1}});
    advance(1000);
    EXPECT_EQ(taxes.current.get(), 6);
}

TEST_F(WorldModels, MineMapOfNineHundredSixtyOneFields) {
    // The fields point back to their mine through a weak pointer, checked below with lock(), so
    // the mine has to be owned by a shared_ptr.
    auto mine = std::make_shared<Mine>();
    mine->init({{"map", json{{{"x", 3}, {"y", "7"}, {"fieldtype", 2}, {"quality", 1}, {"mineable", true}},
                             {{"x", 31}, {"y", 0}, {"fieldtype", 5}},
                             {{"x", "1.5"}, {"y", 0}, {"fieldtype", 5}}}},
                {"actionPoints", {{"current", "4"}, {"next", 90}}}});
    const auto& slots = mine->fields.get();
    // The map is 31 by 31 with coordinates from 0 to 30, so x = 31 is already off it.
    ASSERT_EQ(slots.size(), 961u);
    EXPECT_EQ(mine->fields.getCount(), 961);
    int covered = 0;
    for (const auto& [i, f] : slots) covered += f->type.get() == -1 ? 1 : 0;
    EXPECT_EQ(covered, 960) << "the off-map and fractional records reveal nothing";
    // Indexes start at 1 and run row by row: 7 * 31 + 3 + 1 = 221.
    auto found = *mine->fields.getByIndex(221);
    EXPECT_EQ(found->x.get(), 3);
    EXPECT_EQ(found->y.get(), 7);
    EXPECT_EQ(found->type.get(), 2);
    EXPECT_TRUE(found->mineable.get());
    EXPECT_EQ(found->mine.lock(), mine);
    EXPECT_EQ(mine->getField(3, 7), found);
    EXPECT_EQ(mine->getField(31, 0), nullptr);
    EXPECT_EQ(mine->actionPoints.get(), 4);
    EXPECT_EQ(mine->duration.get(), 90);

    // Map changes: a locked field ignores them, a field off the map is skipped, a find is told.
    int finds = 0;
    mine->onFind = [&] { ++finds; };
    auto locked = mine->getField(0, 0);
    locked->isLocked = true;
    mine->updateFields(json{{{"x", 0}, {"y", 0}, {"fieldtype", 0}, {"quality", 3}},
                            {{"x", 4}, {"y", 7}, {"fieldtype", 0}, {"quality", 0}, {"mineable", 1}},
                            {{"x", 5}, {"y", 7}, {"fieldtype", 3}, {"quality", "2"}},
                            {{"x", -1}, {"y", 7}, {"fieldtype", 3}, {"quality", 2}}});
    EXPECT_EQ(locked->type.get(), -1);
    EXPECT_EQ(mine->getField(4, 7)->type.get(), 0);
    EXPECT_TRUE(mine->getField(4, 7)->mineable.get());
    EXPECT_EQ(mine->getField(5, 7)->quality.get(), 2);
    // Just the record for (5, 7) counts. The locked field and the one off the map have a quality
    // too but are not applied, and (4, 7) has quality 0.
    EXPECT_EQ(finds, 1);
    locked->isLocked = false;
    mine->updateFields(json{{{"x", 0}, {"y", 0}, {"fieldtype", 0}, {"quality", 0}}});
    EXPECT_EQ(locked->type.get(), 0);

    // A new map replaces every field, and clears the locks with them.
    locked->isLocked = true;
    mine->init({{"map", json::array()}});
    // The field is fetched again because locked still points to the one from the old map.
    EXPECT_FALSE(mine->getField(0, 0)->isLocked);
    EXPECT_EQ(mine->getField(3, 7)->type.get(), -1);
    EXPECT_EQ(mine->actionPoints.get(), 4) << "no actionPoints record: unchanged";
}

}  // namespace
