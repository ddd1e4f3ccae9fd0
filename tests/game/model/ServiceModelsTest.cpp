// The configuration, audio, shop, event, achievement, highscore and PvP models on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RuntimeFixture.h"
#include "game/model/Achievements.h"
#include "game/model/Audio.h"
#include "game/model/Config.h"
#include "game/model/Events.h"
#include "game/model/Highscore.h"
#include "game/model/Pvp.h"
#include "game/model/Shop.h"

namespace {

using nlohmann::json;

// The base fixture supplies advance(), which moves the clock by milliseconds; countdowns move on
// when a test calls it.
class ServiceModels : public coretest::RuntimeTest {};

TEST_F(ServiceModels, ConfigurationLimitsAndNotifications) {
    game::model::Config config;
    // "on" is neither 0 nor 1 in any form, so entry "3" is left out of the map instead of being
    // read as false. Without a textLength member the deck limits stay at 3 and 20.
    config.init({{"settings", {{"pushNotifications", {{"1", 0}, {"2", "1"}, {"3", "on"}}}, {"audio", json::object()}}}});
    EXPECT_EQ(config.textLength, json({{"deck", {{"min", 3}, {"max", 20}}}}));
    EXPECT_EQ(config.notifications, (std::map<std::string, bool>{{"1", false}, {"2", true}}));
    EXPECT_EQ(config.server, json::object());
    EXPECT_FALSE(config.push);

    // A second init on the same object replaces what the first one read. The empty settings record
    // empties the notifications, so nothing is merged with the earlier entries.
    config.init({{"textLength", {{"deck", {{"min", 4}, {"max", 16}}}}},
                 {"push", {{"url", "127.0.0.1"}, {"port", 7000}}},
                 {"server", {{"version", "2.1"}}},
                 {"settings", json::object()}});
    EXPECT_EQ(config.textLength, json({{"deck", {{"min", 4}, {"max", 16}}}}));
    EXPECT_TRUE(config.notifications.empty());
    EXPECT_EQ(config.push, json({{"url", "127.0.0.1"}, {"port", 7000}}));
    EXPECT_EQ(config.server, json({{"version", "2.1"}}));
}

TEST_F(ServiceModels, AudioVolumesInPercent) {
    struct Case {
        json record;
        double sound, music, voiceover;
        // The same three volumes as whole percentages, the form getRawData() returns, while the
        // fields hold fractions from 0 to 1.
        json raw;
    };
    // Key "1" is sound, "2" music and "3" voiceover. A missing or unreadable entry counts as 100,
    // and values outside the range are clamped: 250 becomes 100 and -5 becomes 0. A 57 thus gives
    // the field 0.57 and the raw value 57.
    const Case cases[] = {
        {{{"2", 40}}, 1, 0.4, 1, {{"soundVolume", 100}, {"musicVolume", 40}, {"voiceoverVolume", 100}}},
        {json::object(), 1, 1, 1, {{"soundVolume", 100}, {"musicVolume", 100}, {"voiceoverVolume", 100}}},
        {{{"1", "0"}, {"2", 57}, {"3", "29"}}, 0, 0.57, 0.29, {{"soundVolume", 0}, {"musicVolume", 57}, {"voiceoverVolume", 29}}},
        {{{"1", "loud"}, {"2", 250}, {"3", -5}}, 1, 1, 0, {{"soundVolume", 100}, {"musicVolume", 100}, {"voiceoverVolume", 0}}},
    };
    for (const auto& c : cases) {
        // A new model for each case keeps a volume from the previous record from passing for a
        // default.
        game::model::Audio audio;
        audio.init(c.record);
        // The fractions come from percentages, and values such as 0.57 have no exact binary form,
        // hence the comparison with a small tolerance.
        EXPECT_DOUBLE_EQ(audio.soundVolume, c.sound) << c.record.dump();
        EXPECT_DOUBLE_EQ(audio.musicVolume, c.music) << c.record.dump();
        EXPECT_DOUBLE_EQ(audio.voiceoverVolume, c.voiceover) << c.record.dump();
        EXPECT_EQ(audio.getRawData(), c.raw) << c.record.dump();
    }
}

TEST_F(ServiceModels, ShopOffersAndStorePrices) {
    game::model::Shop shop;
    // The booster and premiumBooster records are joined by their key: "b1" is in both and gets a
    // gold and a premium price, "b2" is in the first alone.
    shop.init({{"booster",
                {{"b1", {{"boosterId", 1}, {"costs", {{"gold", "500"}}}, {"trainingLevel", 2}, {"cardLevelMin", 1}, {"cardLevelMax", 3}}},
                 {"b2", {{"boosterId", "2"}, {"costs", {{"gold", 900}}}}}}},
               {"premiumBooster", {{"b1", {{"costs", {{"premium", 30}}}}}}},
               {"premium",
                json{{{"id", 1}, {"price", "4.99"}, {"amount", 60}, {"premiumId", "com.tamberlyn.orvantis.60premium"}},
                     {{"id", 2}, {"price", 9.99}, {"amount", 140}, {"premiumId", "com.tamberlyn.orvantis.140premium"}}}}});
    ASSERT_EQ(shop.booster.size(), 2u);
    const auto& b1 = *shop.booster[0];
    // The shared record key is kept as premiumId; the numeric boosterId goes into id instead.
    EXPECT_EQ(b1.premiumId, "b1");
    EXPECT_EQ(b1.costs, 500);
    EXPECT_EQ(b1.premiumCosts, 30);
    EXPECT_EQ(b1.cardLevelMax, 3);
    const auto& b2 = *shop.booster[1];
    EXPECT_EQ(b2.id, 2);
    // Without a premiumBooster entry the premium price is 0, and the absent card level limits read
    // as 0 too.
    EXPECT_EQ(b2.premiumCosts, 0);
    EXPECT_EQ(b2.cardLevelMin, 0);

    ASSERT_EQ(shop.premium.size(), 2u);
    // Prices are held as text, so the number 9.99 from the server and a formatted store price fit
    // the same field.
    EXPECT_EQ(shop.premium[1]->price.get(), "9.99");
    // The store lists only the second product: the first keeps the server's price.
    shop.initIAPPremium({{0, "com.tamberlyn.orvantis.140premium", "9,99 TEST", "140 Zirozeve"},
                         {1, "com.tamberlyn.orvantis.unknown", "1,00 TEST", ""}});
    // Store products are matched by product id, not by position: the store's entry 0 changes
    // premium[1], and the unknown product alters neither price.
    EXPECT_EQ(shop.premium[0]->price.get(), "4.99");
    EXPECT_EQ(shop.premium[1]->price.get(), "9,99 TEST");

    // Absent premium parts give empty lists.
    shop.init({{"booster", json::object()}});
    // The earlier init had filled both lists, so this also shows that init replaces them and does
    // not append.
    EXPECT_TRUE(shop.booster.empty());
    EXPECT_TRUE(shop.premium.empty());
}

TEST_F(ServiceModels, EventRunsThenFollowsUpThenEnds) {
    game::model::Events events;
    events.init(json{{{"type", "pvpHappyHour"}, {"prependTimeLeft", 0}, {"timeLeft", "3600"}, {"appendTimeLeft", 600}},
                     {{"type", "doubleGold"}, {"timeLeft", 100}}});
    auto happy = events.getEvent("pvpHappyHour");
    ASSERT_TRUE(happy);
    // The second record is not taken up as an event, and asking for its type gives null, not an
    // exception.
    EXPECT_EQ(events.getEvent("doubleGold"), nullptr);
    struct Point {
        double atSeconds;
        const char* state;
        bool active;
        double running, followUp;
    };
    // While the event runs, the follow-up time stands still at 600. At 3600 the run reaches 0 and
    // the follow-up begins with its full length; at 3600 + 600 = 4200 the event turns inactive and
    // both durations read 0.
    const Point timeline[] = {
        {0, "running", true, 3600, 600},   {1, "running", true, 3599, 600},   {3599, "running", true, 1, 600},
        {3600, "followup", true, 0, 600},  {3601, "followup", true, 0, 599},  {4200, "inactive", false, 0, 0},
        {5000, "inactive", false, 0, 0},
    };
    double now = 0;
    for (const auto& p : timeline) {
        // The extra 100 ms is added for the first two points, since now is still 0 at the second.
        // The samples from second 1 on therefore fall 200 ms after the full second, clear of the
        // moment the countdown ticks.
        advance((p.atSeconds - now) * 1000 + (now == 0 ? 100 : 0));
        now = p.atSeconds;
        EXPECT_EQ(happy->state.get(), p.state) << p.atSeconds;
        EXPECT_EQ(happy->active.get(), p.active) << p.atSeconds;
        EXPECT_EQ(happy->durationRunning.get(), p.running) << p.atSeconds;
        EXPECT_EQ(happy->durationFollowUp.get(), p.followUp) << p.atSeconds;
    }
    EXPECT_EQ(events.numActiveEvents(), 0);

    // Activated again while its countdown runs, "seasonEnding" starts over with the new durations.
    events.updateData(json{{{"type", "seasonEnding"}, {"prependTimeLeft", 30}, {"timeLeft", 60}}});
    // Ten of the 30 seconds of preparation pass, which leaves a countdown in progress at 20 for
    // the next call to replace.
    advance(10000);
    EXPECT_EQ(events.getEvent("seasonEnding")->durationPreparation.get(), 20);
    // With no preparation the event is running at once, for 5 seconds and without a follow-up.
    events.activateEvent("seasonEnding", 0, 5, 0);
    EXPECT_EQ(events.getEvent("seasonEnding")->state.get(), "running");
    // The happy hour has ended by now, so it is missing from the active list although getEvent()
    // still knew it above.
    EXPECT_EQ(events.getActiveEvents(), std::vector<std::string>{"seasonEnding"});
    // Six seconds outlast the run of 5, and with a follow-up of 0 the event goes straight to
    // inactive. Had the old countdown survived, the preparation time below would not still read 0.
    advance(6000);
    EXPECT_FALSE(events.isActive("seasonEnding"));
    EXPECT_EQ(events.getEvent("seasonEnding")->durationPreparation.get(), 0);
}

TEST_F(ServiceModels, TwoWaitingEstimatesLeaveOneCountdown) {
    game::model::Pvp pvp;
    std::vector<double> written;
    // The subscriber notes each value written, so a second countdown working on the same estimate
    // would show up as additional entries.
    pvp.estimatedWaitingTime.subscribe([&](const double& v, const double&) { written.push_back(v); }, this, false);
    pvp.updateEstimatedWaitingTime(300);
    advance(1000);
    pvp.updateEstimatedWaitingTime(240);
    pvp.updateEstimatedWaitingTime(240);  // the same value: the countdown runs on
    // Lets the new countdown settle, then drops what was written so far, including the 240 itself,
    // so that the list below holds nothing but ticks.
    advance(20);
    written.clear();
    advance(3000);
    // A surviving countdown from 300 would stand at 299 after its first second and mix values such
    // as 298 and 297 into this list.
    EXPECT_EQ(written, (std::vector<double>{239, 238, 237})) << "only the countdown from 240 writes";
    ASSERT_TRUE(pvp.cooldownWaitingTime);
    EXPECT_TRUE(pvp.cooldownWaitingTime->isRunning());

    // No estimate is stored as -1 and the countdown is dropped. The five seconds that follow prove
    // that no late tick overwrites the -1.
    pvp.updateEstimatedWaitingTime(std::nullopt);
    advance(5000);
    EXPECT_EQ(pvp.estimatedWaitingTime.get(), -1);
    EXPECT_FALSE(pvp.cooldownWaitingTime);

    // A countdown that ran out leaves the estimate at 0 until the next answer.
    pvp.updateEstimatedWaitingTime(2);
    // Three seconds outlast the estimate of 2; the value stops at 0 and does not slip to -1, which
    // stands for no estimate.
    advance(3000);
    EXPECT_EQ(pvp.estimatedWaitingTime.get(), 0);
    // A finished countdown still exists but is stopped, unlike after nullopt, where the pointer
    // itself is empty.
    EXPECT_FALSE(pvp.cooldownWaitingTime->isRunning());
    // The callback refers to the local vector, which is destroyed before pvp because it was
    // declared later, so the subscription is ended first.
    pvp.estimatedWaitingTime.unsubscribe(this);
}

TEST_F(ServiceModels, PvpStateNumbersAndNames) {
    game::model::Pvp pvp;
    EXPECT_EQ(pvp.state.get(), "None");
    struct Case {
        json state;
        std::optional<std::string> name;
    };
    // Numbers 1 to 4 have names, also when sent as text. Anything else, such as 0, 5 or "2.5",
    // gives no name.
    const Case cases[] = {{1, "None"}, {"2", "Primary"}, {3, "LevelMatching"}, {4, "AI"}, {5, std::nullopt}, {0, std::nullopt},
                          {"2.5", std::nullopt}};
    for (const auto& c : cases) {
        // One model runs through all the cases, so the 5 after "AI" shows that an unknown number
        // clears the state and does not keep the old one.
        pvp.updateData({{"state", c.state}});
        EXPECT_EQ(pvp.state.get(), c.name) << c.state.dump();
    }
    pvp.setState("AI");
    EXPECT_EQ(pvp.state.get(), "AI");
    // An unknown name is ignored and "AI" stays, in contrast to an unknown number from the server.
    pvp.setState("Queued");
    EXPECT_EQ(pvp.state.get(), "AI");
}

TEST_F(ServiceModels, AchievementStepsByCategoryAndPosition) {
    auto step = [](bool completed, bool fetched) {
        return json{{"objectiveCounter", 10}, {"reward", {{"gold", 5}}}, {"completed", completed}, {"fetched", fetched}};
    };
    game::model::Achievements achievements;
    // Achievement 7 is listed before 8 but has the higher position, so the order of the results
    // below reveals the sorting. Achievement 9 is in category 2 and must stay out of the lists for
    // category 1.
    achievements.init({{"7", {{"category", 1}, {"subcategory", 0}, {"position", 2},
                              {"steps", {{"1", step(true, true)}, {"2", step(true, false)}, {"3", step(false, false)}, {"4", step(false, false)}}}}},
                       {"8", {{"category", "1"}, {"subcategory", 0}, {"position", 1},
                              {"steps", {{"1", step(true, false)}, {"2", step(true, true)}}}}},
                       {"9", {{"category", 2}, {"steps", {{"1", step(false, false)}}}, {"objectiveCounterCurrent", "3"}}}});
    auto ongoing = achievements.getOngoingById(7);
    ASSERT_TRUE(ongoing.step);
    // The ongoing step is the first one not completed: steps 1 and 2 are done, so it is 3, and not
    // 4, which is open as well.
    EXPECT_EQ(ongoing.step->id, 3);
    EXPECT_EQ(achievements.getOngoingById(8).step, nullptr) << "all steps completed";
    EXPECT_EQ(achievements.getById(9)->objectiveCounterCurrent.get(), 3);

    // Reduces each entry to a pair of achievement id and step id, with 0 for an entry without a
    // step.
    auto ids = [](const std::vector<game::model::Achievements::Entry>& entries) {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (const auto& e : entries) out.emplace_back(e.achievement->id, e.step ? e.step->id : 0);
        return out;
    };
    using Ids = std::vector<std::pair<std::int64_t, std::int64_t>>;
    // Unfetched means completed with the reward still waiting. Position 1 puts achievement 8
    // before 7.
    EXPECT_EQ(ids(achievements.getUnfetchedInCategory(1, 0)), (Ids{{8, 1}, {7, 2}}));
    // Finished means completed and fetched, so one achievement can appear here with one step and
    // in the unfetched list with another.
    EXPECT_EQ(ids(achievements.getFinishedInCategory(1, 0)), (Ids{{8, 2}, {7, 1}}));
    // Achievement 8 has no open step and is left out entirely, not listed with step 0.
    EXPECT_EQ(ids(achievements.getOngoingInCategory(1, 0)), (Ids{{7, 3}}));

    // Fetching step 2 takes away the last waiting reward of achievement 7, so it drops out of the
    // unfetched list at once.
    achievements.setFetched(7, 2);
    EXPECT_EQ(ids(achievements.getUnfetchedInCategory(1, 0)), (Ids{{8, 1}}));
    achievements.updateObjectiveCounter(7, 12);
    EXPECT_EQ(achievements.getById(7)->objectiveCounterCurrent.get(), 12);
}

TEST_F(ServiceModels, HighscoreKeepsOwnRankUntilCleared) {
    game::model::Highscore highscore;
    EXPECT_EQ(highscore.ownRank.get(), std::nullopt);
    highscore.update({{"rows", json{{{"rank", 1}, {"character_name", "Mira"}, {"level", "12"}, {"rating", 1500}}}}, {"ownRank", 17}});
    // This answer has no ownRank, so the 17 from before must survive, while the rows are replaced:
    // the count is 2, not 3, and "Mira" gives way to "Ole".
    highscore.update({{"rows", json{{{"rank", 1}, {"character_name", "Ole"}}, {{"rank", 2}}}}});
    EXPECT_EQ(highscore.ownRank.get(), 17);
    EXPECT_EQ(highscore.rows.getCount(), 2);
    EXPECT_EQ((*highscore.rows.getByIndex(1))->name, "Ole");
    highscore.clear();
    EXPECT_EQ(highscore.ownRank.get(), std::nullopt);
    EXPECT_EQ(highscore.rows.getCount(), 0);
}

}  // namespace
