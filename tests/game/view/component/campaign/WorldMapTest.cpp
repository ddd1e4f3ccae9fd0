// The campaign map over a small configuration on the manual clock: flags and paths, sets the
// configuration lacks, the detail levels and flag kinds by zoom, the tile loading pace, the star
// counter, and the activation sequence after a fight up to the mission overlay.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Application.h"
#include "core/GlobalEvent.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/model/Campaign.h"
#include "game/view/ViewFixture.h"
#include "game/view/component/campaign/ProgressIndicator.h"
#include "game/view/component/campaign/WorldMap.h"
#include "game/view/overlay/campaign/Mission.h"

namespace {

using game::view::component::campaign::CampaignConfig;
using game::view::component::campaign::ProgressIndicator;
using game::view::component::campaign::WorldMap;

// A 2048 x 768 map (zooms unscaled): min 1, default 2, lodSwitch 3, max 4; 4 x 2 tiles at level 1.
nlohmann::json fixtureConfig(int sets) {
    // Far flags are plain images with a width and height, while near flags name a sprite and its
    // animation settings. Both groups need the same five statuses, since a configuration lacking
    // one is refused.
    nlohmann::json statuses = nlohmann::json::object();
    for (const char* s : {"active", "tutorial", "easy", "medium", "hard"})
        statuses[s] = {{"path", std::string("game/assets/img/campaign/waypoint/flag_") + s + ".png"}, {"width", 60}, {"height", 80}};
    nlohmann::json near = nlohmann::json::object();
    for (const char* s : {"active", "tutorial", "easy", "medium", "hard"})
        near[s] = {{"path", "campaign.waypoint.x"}, {"spriteConfig", {{"count", 11}, {"time", 110}, {"scale", 1}}}};
    nlohmann::json list = nlohmann::json::array();
    // The loop includes its upper bound, so sets = 2 gives three entries, 0 to 2. Set 3, for
    // example, lies at x 550, y 540.
    for (int i = 0; i <= sets; ++i) list.push_back({{"x", 100 + 150 * i}, {"y", 600 - 20 * i}});
    // Needs sets to be at least 1, because on a shorter array this assignment would append an
    // entry the caller did not ask for.
    list[1] = {{"x", 200}, {"y", 600}};  // 100 points right of set 0
    // Set 2 is the one with an authored path; the others leave theirs to be generated by the map.
    if (sets >= 2) list[2] = {{"x", 400}, {"y", 500}, {"path", {{{"x", -30}, {"y", 10}}, {{"x", -60}, {"y", 20}}}}};
    // The height of 768 equals the design height, so the zooms written here are the ones the map
    // uses and the tests can name them directly.
    return {{"mapImage", {{"width", 2048}, {"height", 768}, {"tilesX", 4}, {"tilesY", 2}, {"path", "game/assets/img/campaign/map/"}}},
            {"zoom", {{"min", 1}, {"max", 4}, {"default", 2}, {"lodSwitch", 3}}},
            {"flagImages", {{"far", statuses}, {"near", near}}},
            {"battleSets", list}};
}

// Runs a WorldMap on the test stage with a real application behind it. A test makes a model with
// campaign(), hands it to build() together with the number of configured sets, then moves the
// clock and reads the map. The two set counts are independent, which lets a test give the model
// sets that the configuration does not know. Overlays that start to open are recorded by name
// through a global event.
class WorldMapTest : public gameviewtest::ViewTest {
protected:
    // The base comes first, then the application is created and published through
    // core::gameApplication(), and last the listener is added. All of this has to be in place
    // before build() creates a map.
    void SetUp() override {
        ViewTest::SetUp();
        app = game::Application::create();
        core::gameApplication() = app;
        removeListener = core::globalEvent().addListener("OverlayOpening", [this](const auto&, const nlohmann::json& name) {
            // A payload that is not a string is stored as its JSON text, so an unexpected event
            // shows up in the comparison and does not throw.
            opened.push_back(name.is_string() ? name.get<std::string>() : name.dump());
        });
    }
    // Takes things down against the order of creation. The map leaves the stage while the
    // application still exists, and the listener goes before the fixture, because its callback
    // holds this fixture's pointer.
    void TearDown() override {
        if (map) map->removeSelf();
        map.reset();
        removeListener();
        core::gameApplication() = nullptr;
        app.reset();
        ViewTest::TearDown();
    }
    // Sets 0 to n; finished[i] battles of set i, finished in difficulty names[i] when 4.
    static std::shared_ptr<game::model::Campaign> campaign(std::vector<int> finished, std::vector<std::string> names = {}) {
        auto c = std::make_shared<game::model::Campaign>();
        nlohmann::json records = nlohmann::json::array();
        // A set without a name counts as "easy" when all 4 battles are finished and as "none"
        // otherwise. For {4, 1} without names the records say "easy" and "none".
        for (std::size_t i = 0; i < finished.size(); ++i)
            records.push_back({{"id", i}, {"finishedBattle", finished[i]},
                               {"finishedDifficulty", i < names.size() ? names[i] : (finished[i] == 4 ? "easy" : "none")}});
        // The second argument is the highest set id, not the number of records: five records, 0 to
        // 4, pass 4.
        c->init(records, static_cast<int>(finished.size()) - 1);
        return c;
    }
    // The model is kept in the fixture so that tests can change it while the map is shown. Any
    // last-played state has to be set before this call if the map's opening view is to reflect it.
    void build(std::shared_ptr<game::model::Campaign> c, int configSets) {
        model = std::move(c);
        map = WorldMap::create(model, CampaignConfig::fromText(fixtureConfig(configSets).dump(), "fixture"));
        stage()->insert(map);
        advance(20);
    }
    // Zooms about 1024, 384, the middle of the 2048 x 768 map, and then runs the clock on so that
    // the caller reads the settled state.
    void zoomTo(double z) {
        map->animateScale(z, 1024, 384, 50);
        advance(200);
    }
    std::shared_ptr<game::Application> app;
    std::shared_ptr<game::model::Campaign> model;
    std::shared_ptr<WorldMap> map;
    // Names of the overlays in the order in which their opening was announced.
    std::vector<std::string> opened;
    core::GlobalEvent::Remover removeListener;
};

TEST_F(WorldMapTest, SetsTheConfigurationLacksAreLeftOutOnceAndTheModelKeepsThem) {
    // The model holds sets 0 to 4, the configuration 0 to 2, so 3 and 4 have no position on the
    // map.
    build(campaign({4, 4, 1, 0, 0}), 2);
    std::vector<int> flags;
    for (const auto& [index, flag] : map->getBattleSets()) flags.push_back(index);
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 2}));
    // Set 4 is still served as set 4, not moved down.
    ASSERT_EQ(model->battleSets.getCount(), 4);
    // Indexes 3 and 4 still answer although the count is 4, because set 0 is not part of that
    // count.
    EXPECT_EQ((*model->battleSets.getByIndex(3))->battleSetId, 3);
    EXPECT_EQ((*model->battleSets.getByIndex(4))->battleSetId, 4);
    // A set added later builds the flags again; each missing set is reported once.
    model->battleSets.insert(std::make_shared<game::model::campaign::Battleset>(nlohmann::json{{"id", 5}}), 5);
    // Compares whole lines, so each count is for one exact message about one set.
    auto count = [this](const std::string& line) { return std::count(debugLines.begin(), debugLines.end(), line); };
    // Sets 3 and 4 were already reported when the map was built. The rebuild caused by set 5 meets
    // them again, and the count has to stay at 1.
    EXPECT_EQ(count("ERROR: Server requested invalid battleset 3"), 1);
    EXPECT_EQ(count("ERROR: Server requested invalid battleset 4"), 1);
    EXPECT_EQ(count("ERROR: Server requested invalid battleset 5"), 1);
    EXPECT_EQ(map->getBattleSets().size(), 3u);
}

TEST_F(WorldMapTest, ASetAddedWhileShownGetsItsFlagAtOnce) {
    // The configuration already knows sets 3 and 4, so set 3 lacks its flag just because the model
    // does not hold it yet.
    build(campaign({4, 4, 0}), 4);
    EXPECT_EQ(map->getBattleSets().count(3), 0u);
    model->battleSets.insert(std::make_shared<game::model::campaign::Battleset>(nlohmann::json{{"id", 3}}), 3);
    // Read without moving the clock: the flag is created during the insert itself.
    EXPECT_EQ(map->getBattleSets().count(3), 1u);
}

TEST_F(WorldMapTest, MissingPathsAreDottedEveryTwentyPointsAndAuthoredOnesKept) {
    build(campaign({4, 4, 0}), 2);
    // Set 1 lies 100 points right of set 0: dots at -70, -50, -30, -10, drawn 20 left and 40 up.
    const auto& nodes1 = map->getBattleSets().at(1)->getPath()->nodes();
    ASSERT_EQ(nodes1.size(), 4u);
    const double expected[] = {-70, -50, -30, -10};
    for (std::size_t i = 0; i < 4; ++i) {
        // The drawing offset is added to the dot's own place, so the first dot at -70 is found at
        // -90.
        EXPECT_NEAR(nodes1[i]->x, expected[i] - 20, 1e-9) << i;
        EXPECT_NEAR(nodes1[i]->y, -40, 1e-9) << i;
    }
    const auto& nodes2 = map->getBattleSets().at(2)->getPath()->nodes();
    ASSERT_EQ(nodes2.size(), 2u);
    // The authored point -60, 20 gets the same offset of -20, -40 as generated dots, which gives
    // -80, -20.
    EXPECT_EQ(nodes2[1]->x, -80);
    EXPECT_EQ(nodes2[1]->y, -20);
    // Set 0 has no predecessor to be joined to, so its path stays empty.
    EXPECT_TRUE(map->getBattleSets().at(0)->getPath()->nodes().empty());
}

TEST_F(WorldMapTest, DetailLevelAndFlagKindFollowTheZoom) {
    build(campaign({4, 0}), 1);
    EXPECT_EQ(map->getDefaultBackground()->width(), 2048);
    // The flag kind changes just below the default zoom of 2, between 1.98 and 1.995, while the
    // level changes above 3. The two are independent: at 3 the flags are near and the tiles still
    // level 1. The last row returns from level 2 to check the way back.
    const struct {
        double zoom;
        int level;
        const char* kind;
    } cases[] = {{1.5, 1, "far"}, {1.98, 1, "far"}, {1.995, 1, "near"}, {3, 1, "near"}, {3.05, 2, "near"}, {1.2, 1, "far"}};
    for (const auto& c : cases) {
        zoomTo(c.zoom);
        EXPECT_EQ(map->getCurrentLod(), c.level) << c.zoom;
        EXPECT_EQ(map->getBattleSets().at(1)->currentImageConfigName, c.kind) << c.zoom;
        const int columns = c.level == 1 ? 4 : 16;
        // A tile left over from the previous level would be caught by the folder in its path. At
        // level 1 the indexes have to stay below 4 * 2 = 8.
        for (const auto& [index, tile] : map->getTiles()) {
            EXPECT_LT(index, columns * (c.level == 1 ? 2 : 4)) << c.zoom;
            EXPECT_NE(tile->payload().value("path", std::string()).find(c.level == 1 ? "LOD01/" : "LOD02/"), std::string::npos);
        }
    }
}

TEST_F(WorldMapTest, TilesLoadAtMostTwoPerFrame) {
    build(campaign({4, 0}), 1);
    zoomTo(3.5);  // level 2 over a quarter of the map height: many new tiles
    // Counts tiles by status, since a tile is listed in the map before its image has loaded.
    auto done = [this] {
        int n = 0;
        for (const auto& [index, tile] : map->getTiles()) n += tile->getStatus() == "done";
        return n;
    };
    // With four tiles or fewer the pace could hardly be observed, so the test stops here.
    ASSERT_GT(map->getTiles().size(), 4u);
    zoomTo(3.6);
    int previous = done();
    // Moves the clock in steps of 17 ms and allows two newly finished tiles per step. A step
    // without progress ends the loop, so stalled loading cannot hang the test; the check after the
    // loop then fails.
    while (previous < static_cast<int>(map->getTiles().size())) {
        advance(17);
        const int now = done();
        EXPECT_LE(now - previous, 2);
        if (now == previous) break;
        previous = now;
    }
    EXPECT_EQ(previous, static_cast<int>(map->getTiles().size()));
}

TEST_F(WorldMapTest, StarCounterCountsThreeStarsPerSet) {
    auto c = campaign({4, 0});
    // The amount has to be set before calculateStarProgress(). Twelve sets of three stars give the
    // total of 36.
    c->battlesetAmount = 12;
    c->calculateStarProgress();
    auto indicator = ProgressIndicator::create(c);
    stage()->insert(indicator);
    advance(20);
    // Set 0 is finished, yet the counter stays at 0, because the tutorial set earns no stars.
    EXPECT_EQ(indicator->getCounterText(), "0/36");
    auto hard = campaign({4, 4, 4}, {"easy", "hard", "medium"});
    hard->battlesetAmount = 12;
    hard->calculateStarProgress();
    auto second = ProgressIndicator::create(hard);
    stage()->insert(second);
    advance(20);
    EXPECT_EQ(second->getCounterText(), "5/36");  // hard 3 + medium 2; the tutorial set adds none
}

// Won battle 4 of set 2; set 3 is new.
class WorldMapChain : public WorldMapTest {
protected:
    void SetUp() override {
        // The application and the listener have to exist before the map is built at the end of
        // this method.
        WorldMapTest::SetUp();
        auto c = campaign({4, 4, 4, 0}, {"tutorial", "hard", "medium"});
        // These four fields describe the fight just won. They are filled in before build(),
        // because the map picks its first zoom and hides the new set's flag from them.
        c->lastPlayedBattleSetId = 2;
        c->lastPlayedBattleId = 4;
        c->lastPlayedDifficultyId = 2;
        c->lastPvECombatWon = true;
        build(c, 3);
    }
    void activate() {
        map->activate([this] { ++completed; });
    }
    // Counts the completion callback, so a test can tell a single call from none or several.
    int completed = 0;
};

TEST_F(WorldMapChain, ReturningAfterAWonSetZoomsChangesTheFlagFadesTheNewSetInAndOpensItsMission) {
    ASSERT_TRUE(map->isNewBattleSetUnlocked());
    // Both flags are fetched before the sequence starts and compared again afterwards, so the
    // changes have to happen on these same objects.
    auto newFlag = map->getBattleSets().at(3);
    auto doneFlag = map->getBattleSets().at(2);
    // No jump: the view starts at the smallest zoom; the new set is hidden, the won one forced active.
    EXPECT_DOUBLE_EQ(map->zoom(), 1);
    for (const auto& node : newFlag->getPath()->nodes()) EXPECT_EQ(node->alpha, 0);
    EXPECT_EQ(newFlag->getWaypointImage()->alpha, 0);
    EXPECT_EQ(doneFlag->currentStatus, "active");
    activate();
    // After 1150 ms the zoom has gone from 1 to the default of 2; the flag changes are still to
    // come.
    advance(100 + 1000 + 50);
    EXPECT_NEAR(map->zoom(), 2, 1e-6);
    // Long enough for the rest of the chain: the status change, the fade-in and the opening of the
    // overlay.
    advance(8000);
    EXPECT_EQ(doneFlag->currentStatus, "medium");
    ASSERT_NE(doneFlag->getHighlight(), nullptr);
    for (const auto& node : newFlag->getPath()->nodes()) EXPECT_EQ(node->alpha, 1);
    EXPECT_EQ(newFlag->getWaypointImage()->alpha, 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"campaign.Mission"}));
    // The cast gives null if another kind of overlay is on top, and the assertion then stops the
    // test before the pointer is used.
    auto mission = std::dynamic_pointer_cast<game::view::overlay::campaign::Mission>(app->view->getCurrentOverlay());
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->getBattleSetId(), 3);
    // The last-played state is used up by the sequence, so a later activation does not replay it.
    EXPECT_FALSE(model->lastPlayedBattleSetId.has_value());
    EXPECT_FALSE(model->lastPvECombatWon.has_value());
    EXPECT_EQ(completed, 1);
}

TEST_F(WorldMapChain, ATouchDuringTheChainStopsTheOverlayAndStillClearsTheLastPlayedState) {
    activate();
    advance(100 + 1000 + 60);  // the flags are fading in
    ASSERT_TRUE(map->isAnimating());
    platform::DisplayEvent touch;
    touch.name = "touch";
    touch.phase = "began";
    // Start and current position are equal and the touch ends where it began, so this is a tap
    // without any dragging.
    touch.x = touch.xStart = 600;
    touch.y = touch.yStart = 300;
    map->touch(touch);
    touch.phase = "ended";
    map->touch(touch);
    advance(8000);
    // The touch suppresses the overlay alone. The won flag still reaches its real status, the
    // state is cleared and the callback still runs once.
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(model->lastPlayedBattleSetId.has_value());
    EXPECT_EQ(map->getBattleSets().at(2)->currentStatus, "medium");
    EXPECT_EQ(completed, 1);
}

TEST_F(WorldMapTest, AfterTheLastSetTheChoiceStaysOnTheLastSet) {
    auto c = campaign({4, 4, 4}, {"tutorial", "easy", "hard"});
    c->lastPlayedBattleSetId = 2;
    c->lastPlayedBattleId = 4;
    c->lastPlayedDifficultyId = 3;
    c->lastPvECombatWon = true;
    build(c, 2);  // the configuration ends with set 2 as well
    // Neither the model nor the configuration has a set 3 to move on to, so winning battle 4 of
    // set 2 leaves the choice where it was.
    const auto chosen = map->getChosenBattle();
    EXPECT_EQ(chosen.battleSetId, 2);
    EXPECT_EQ(chosen.battleId, 4);
    map->activate();
    advance(12000);
    ASSERT_EQ(opened, (std::vector<std::string>{"campaign.Mission"}));
    auto mission = std::dynamic_pointer_cast<game::view::overlay::campaign::Mission>(app->view->getCurrentOverlay());
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->getBattleSetId(), 2);
}

TEST_F(WorldMapTest, ChosenBattleAfterAWinALossAndWithoutAFight) {
    // A missing value stands for state that was not set. Without a fight the choice is the first
    // battle of the newest set, 3. Winning battle 2 of set 2 leads to battle 3 at the same
    // difficulty, and losing it offers battle 2 again. Winning battle 4 of set 1 leads to battle 1
    // of set 2 and leaves the difficulty open.
    struct Case {
        std::optional<int> set, battle, difficulty;
        std::optional<bool> won;
        int wantSet, wantBattle;
        std::optional<int> wantDifficulty;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3, 1, 1},
        {2, 2, 3, true, 2, 3, 3},
        {2, 2, 3, false, 2, 2, 3},
        {1, 4, 2, true, 2, 1, std::nullopt},
    };
    // One map serves all the cases, so each case has to write all four last-played fields,
    // including the empty ones.
    build(campaign({4, 4, 2, 0}), 3);
    for (const auto& c : cases) {
        model->lastPlayedBattleSetId = c.set;
        model->lastPlayedBattleId = c.battle;
        model->lastPlayedDifficultyId = c.difficulty;
        model->lastPvECombatWon = c.won;
        // Called with true, the choice also clears the last-played fields, which the final check
        // of the loop confirms.
        const auto chosen = map->getChosenBattle(true);
        EXPECT_EQ(chosen.battleSetId, c.wantSet);
        EXPECT_EQ(chosen.battleId, c.wantBattle);
        EXPECT_EQ(chosen.difficultyId, c.wantDifficulty);
        EXPECT_FALSE(model->lastPlayedBattleSetId || model->lastPlayedBattleId || model->lastPlayedDifficultyId || model->lastPvECombatWon);
    }
}

}  // namespace
