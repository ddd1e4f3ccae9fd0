// The lobby's models: the client configuration as the server sends it, the development worlds,
// the maintenance countdown on the manual clock, and the account's characters and link state.
#include <gtest/gtest.h>

#include "lobby/model/Account.h"
#include "lobby/model/Config.h"
#include "lobby/model/Service.h"
#include "lobby/model/Worlds.h"
#include "platform/runtime/Runtime.h"

namespace {

using lobby::model::Config;

TEST(LobbyConfig, ReadsTheBetaFlagAndTheLengthLimits) {
    struct Case {
        const char* label;
        nlohmann::json config;
        bool beta;
        // Smallest and largest length. The expected {3, 12} and {4, 20} are the defaults used when
        // the server sends nothing usable.
        Config::Range player, password;
    };
    // The flag counts only as a JSON true, so the text "true" leaves it off. Limits are more
    // lenient and take "16" as 16, but a negative number, a fraction or text in place of the
    // record falls back to the defaults.
    const Case cases[] = {
        {"beta true", {{"feature_flags", {{"closed_beta", true}}}}, true, {3, 12}, {4, 20}},
        {"beta as text", {{"feature_flags", {{"closed_beta", "true"}}}}, false, {3, 12}, {4, 20}},
        {"no flags", nlohmann::json::object(), false, {3, 12}, {4, 20}},
        {"limits",
         {{"text_length", {{"player", {{"length_min", 2}, {"length_max", "16"}}}, {"password", {{"length_min", 8}, {"length_max", 64}}}}}},
         false, {2, 16}, {8, 64}},
        {"bad limits keep the defaults",
         {{"text_length", {{"player", {{"length_min", -1}, {"length_max", 1.5}}}, {"password", "long"}}}}, false, {3, 12}, {4, 20}},
        {"not a record", nlohmann::json::array(), false, {3, 12}, {4, 20}},
    };
    for (const auto& c : cases) {
        Config config;
        // The limits are empty until init() and are set afterwards whatever the server sent, so an
        // empty value means that the configuration has not been read yet.
        EXPECT_FALSE(config.textLength.has_value());
        config.init(c.config);
        EXPECT_EQ(config.isBeta, c.beta) << c.label;
        ASSERT_TRUE(config.textLength.has_value()) << c.label;
        EXPECT_EQ(config.textLength->player, c.player) << c.label;
        EXPECT_EQ(config.textLength->password, c.password) << c.label;
    }
}

TEST(LobbyWorlds, OffersTheFourDevelopmentWorldsCountedFromOne) {
    lobby::model::Worlds worlds;
    EXPECT_EQ(worlds.getWorldByIndex(1), 696);
    EXPECT_EQ(worlds.getWorldByIndex(4), 699);
    // An index outside 1 to 4 gives 0 instead of failing, so callers can take 0 as "no such
    // world".
    EXPECT_EQ(worlds.getWorldByIndex(0), 0);
    EXPECT_EQ(worlds.getWorldByIndex(5), 0);
    const auto names = worlds.getNames();
    ASSERT_EQ(names.size(), 4u);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(names[0].rfind("s696 | ", 0), 0u);
    EXPECT_EQ(names[3].rfind("s699 | ", 0), 0u);
}

TEST(LobbyService, CountsDownEachWholeSecondOnceAndRestartsOnASecondStart) {
    // The countdown runs on this clock. It is declared before the service and so outlives it.
    platform::Runtime rt{platform::RuntimeOptions{.manualClock = true}};
    lobby::model::Service service;
    std::vector<std::int64_t> seen;
    service.preparationSeconds.subscribe(
        [&](const std::optional<std::int64_t>& v, const std::optional<std::int64_t>&) {
            // The value is optional and is empty while no countdown has been started; only real
            // seconds are recorded.
            if (v) seen.push_back(*v);
        },
        &seen, false);
    EXPECT_EQ(service.preparationSeconds.get(), std::nullopt);
    service.startPreparation(5);
    rt.advance(1000);
    EXPECT_EQ(service.preparationSeconds.get(), std::optional<std::int64_t>(5));  // within a second
    rt.advance(10);  // subscribers hear of it 10 ms later
    EXPECT_EQ(seen, (std::vector<std::int64_t>{5}));
    // At 9010 ms in all, the five-second countdown has long ended. Each value stands in the list
    // once, so nothing is repeated and nothing follows the 0.
    rt.advance(8000);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{5, 4, 3, 2, 1, 0}));

    seen.clear();
    service.startPreparation(3);
    rt.advance(1500);
    // Starts again 1.5 s into the first countdown. Only the first value and the last two are
    // checked: the list begins with 3 and must end with 1, 0 from the second start.
    service.startPreparation(1);
    rt.advance(5000);
    EXPECT_EQ(seen.front(), 3);
    EXPECT_EQ(std::vector<std::int64_t>(seen.end() - 2, seen.end()), (std::vector<std::int64_t>{1, 0}));
    // The list was declared after the service and is destroyed first, so the subscription must end
    // before that.
    service.preparationSeconds.unsubscribe(&seen);
}

TEST(LobbyAccount, KeepsTheListedCharactersInOrderAndTheLinkState) {
    platform::Runtime rt{platform::RuntimeOptions{.manualClock = true}};
    lobby::model::Account account;
    int added = 0;
    account.characters.subscribeAdd([&](const lobby::model::account::CharacterPtr&, int) { ++added; }, &added);
    // The second element is no record and is skipped; the fourth has no id and an object as its
    // name, yet is kept with an empty name. That makes three characters out of four elements.
    account.initCharacters(nlohmann::json::parse(R"([
        {"characterId": 7, "characterName": "Ada", "shard": "de", "world": 696},
        "not a record",
        {"characterId": "8", "characterName": "Bea", "shard": "de", "world": "w1"},
        {"characterName": {"nested": 1}}
    ])"));
    // The listener has already been called although the clock was never moved, so additions are
    // announced within initCharacters() itself.
    EXPECT_EQ(added, 3);
    ASSERT_EQ(account.characters.getCount(), 3);
    EXPECT_EQ((*account.characters.getByIndex(1))->name, "Ada");
    // The "world" value of the record ends up in round in the form the server sent it; text()
    // turns the number 696 into "696" for display.
    EXPECT_EQ(lobby::model::account::Character::text((*account.characters.getByIndex(1))->round), "696");
    EXPECT_EQ(account.getCharacter("8")->name, "Bea");
    EXPECT_EQ(account.getCharacter(8), nullptr);  // ids keep the type the server sent
    EXPECT_EQ((*account.characters.getByIndex(3))->name, "");
    EXPECT_FALSE(account.isCharacterLoggedIn());

    EXPECT_FALSE(account.isSaved());
    account.initLinking({{"email", {{"email", "a@b.c"}, {"valid", true}}}});
    EXPECT_TRUE(account.isSaved());
    account.initLinking(nlohmann::json::object());  // a missing email counts as false
    EXPECT_FALSE(account.isSaved());
    // The missing entry is stored as an explicit false, so the key is present after every
    // initLinking() shown here.
    EXPECT_EQ(account.linking, (nlohmann::json{{"email", false}}));
    account.characters.unsubscribe(&added);
}

}  // namespace
