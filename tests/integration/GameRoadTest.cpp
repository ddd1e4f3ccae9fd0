// The game application against the devserver's game endpoint, from the lobby's hand-over on the
// manual clock: the snapshot load, the first screen by the character's state, the reload after a
// long suspend, and the game-server controllers' answers.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "GameServices.h"
#include "GameWorld.h"
#include "HttpServer.h"
#include "Startup.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Cards.h"
#include "game/controller/Combat.h"
#include "game/controller/Config.h"
#include "game/controller/Decks.h"
#include "game/controller/Mine.h"
#include "game/controller/Shop.h"
#include "game/controller/Taxes.h"
#include "game/model/Campaign.h"
#include "game/model/Inventory.h"
#include "game/model/Mine.h"
#include "game/model/Pvp.h"
#include "game/model/Taxes.h"
#include "game/view/overlay/general/Callback.h"
#include "game/view/overlay/general/Error.h"
#include "game/view/scene/City.h"
#include "game/view/scene/Main.h"
#include "game/view/scene/Placeholder.h"
#include "lobby/controller/Application.h"
#include "platform/scene/SceneManager.h"
#include "support/Pump.h"

namespace {

using nlohmann::json;

const std::vector<std::string> RELOAD_METHODS = {"Character.get", "Resources.get",   "Buildings.get",   "Heroes.get",
                                                 "Mine.getActionPoints", "Palace.get", "ServerEvents.get"};

class GameRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dataRoot = std::filesystem::temp_directory_path() / ("orv-game-road-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataRoot);
        std::filesystem::create_directories(dataRoot / "documents");
        std::ofstream(dataRoot / "documents" / "identifier.txt", std::ios::binary) << "device-g";
        config.environment = "dev";
        config.version = "1.00.0";
        connection::lobby().setSession("");
        connection::game().setSession("");
        connection::game().setUrl("");
        server = std::make_unique<devserver::HttpServer>(devserver::HttpServerOptions{});
        ASSERT_TRUE(server->start());
        server->lobby().addAccount("device-g", {{8, "Bea", "de", "w1"}});
        server->gameWorld().setCombatSocket("127.0.0.1", 4711);
        config.lookUpServerUrl = server->lookUpBaseUrl();
    }
    void TearDown() override {
        stopClient();
        lobby::controller::Application::removeNoConnectionScreen();
        connection::lobby().setSession("");
        server->stop();
        std::filesystem::remove_all(dataRoot);
    }
    void stopClient() {
        startup.reset();
        core::suspendResumeHandler().reset();
        core::lobbyApplication().reset();
        core::gameApplication().reset();
        core::globalEvent().clear();
        engine.reset();
    }
    void startClient() {
        engine = std::make_unique<platform::Engine>(platform::EngineOptions{.graphics = false,
                                                                            .manualClock = true,
                                                                            .resourceDir = ORV_RESOURCE_DIR,
                                                                            .dataRoot = dataRoot,
                                                                            .audioDriver = "dummy",
                                                                            .device = {.locale = "en_US"}});
        startup = ::startClient(*engine, config);
    }
    bool pumpUntil(const std::function<bool()>& done, double realMs = 8000, double stepMs = 10) {
        return testsupport::pumpUntil(engine->runtime(), done, realMs, stepMs);
    }
    void settle(double realMs = 200) { pumpUntil([] { return false; }, realMs); }
    // Starts the client and waits for the game's first screen (or a scene other than the main).
    void reachFirstScreen() {
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
    }
    std::string scene() const { return engine->scenes().getSceneName("current").value_or(""); }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    template <class T>
    std::shared_ptr<T> controller(const std::string& name) const {
        return game()->getController<T>(name);
    }
    std::shared_ptr<game::model::Inventory> inventory() const { return game()->getModel<game::model::Inventory>("inventory"); }
    std::string overlayType() const {
        auto overlay = game()->view->getCurrentOverlay();
        return overlay ? overlay->typeName() : "";
    }
    json shownParams() const {
        auto shown = game()->view->getScene(scene().substr(5));
        if (auto city = std::dynamic_pointer_cast<game::view::scene::City>(shown)) return city->getShownParams();
        auto placeholder = std::dynamic_pointer_cast<game::view::scene::Placeholder>(shown);
        return placeholder ? placeholder->getShownParams() : json();
    }
    std::vector<std::string> methodsSince(std::size_t from, const std::vector<std::string>& of) const {
        std::vector<std::pair<std::int64_t, std::string>> sent;
        const auto calls = server->calls();
        for (std::size_t i = from; i < calls.size(); ++i) {
            const std::string m = calls[i].request.is_object() ? calls[i].request.value("method", "") : "";
            if (std::find(of.begin(), of.end(), m) != of.end()) sent.emplace_back(calls[i].request.value("id", std::int64_t{0}), m);
        }
        std::stable_sort(sent.begin(), sent.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> out;
        for (auto& [id, m] : sent) out.push_back(m);
        return out;
    }
    static json battleSet(int id, int finishedBattle) {
        return {{"id", id}, {"finishedDifficulty", "none"}, {"finishedBattle", finishedBattle}, {"battles", json::object()}};
    }
    // Presses the error dialog's retry.
    void pressRetry() {
        auto error = std::dynamic_pointer_cast<game::view::overlay::general::Error>(game()->view->getCurrentOverlay());
        ASSERT_NE(error, nullptr);
        auto button = std::dynamic_pointer_cast<core::widget::Button>(error->getRetryButton());
        ASSERT_NE(button, nullptr);
        button->triggerPressEvent();
    }

    std::unique_ptr<devserver::HttpServer> server;
    std::filesystem::path dataRoot;
    std::unique_ptr<platform::Engine> engine;
    GameConfig config;
    std::shared_ptr<Startup> startup;
};

TEST_F(GameRoad, TheHandOverLoadsTheSnapshotAndOpensTheCityWithTheLoadingBarFull) {
    std::vector<int> shownSteps;
    reachFirstScreen();
    EXPECT_EQ(server->callsOf("Init.get").size(), 1u);
    EXPECT_EQ(game()->getLoadingStep(), 4);
    // The main scene is kept behind the city with its bar at 4 of 4.
    auto main = std::dynamic_pointer_cast<game::view::scene::Main>(game()->view->getScene("main"));
    if (main) {
        EXPECT_DOUBLE_EQ(main->getLoadingBar()->getFill()->shownWidth(), game::view::element::LoadingBar::WIDTH);
    }
    EXPECT_EQ(scene(), "game.city");
    EXPECT_EQ(shownParams(), (json{{"showLabels", true}}));
    // Every area of the snapshot reached its model.
    EXPECT_EQ(inventory()->cards->list.getCount(), 40);
    EXPECT_EQ(inventory()->heroes->list.getCount(), 3);
    EXPECT_EQ(inventory()->decks->getCount(), 2);
    EXPECT_DOUBLE_EQ(inventory()->resources->gold.get(), 2500);
    EXPECT_EQ(game()->getModel<game::model::Mine>("mine")->getField(15, 1)->mineable.get(), true);
    EXPECT_DOUBLE_EQ(game()->getModel<game::model::Taxes>("taxes")->max.get(), 500);
    EXPECT_TRUE(game()->getModel<game::model::Campaign>("campaign")->isBattleTutorialCompleted());
}

TEST_F(GameRoad, TheFirstScreenFollowsTheSnapshot) {
    struct Case {
        const char* label;
        json battlesets;
        bool ownName;
        int state;
        std::string scene;  // "" : no scene of its own (a combat start)
        std::optional<std::string> overlay;
        bool cancelsPvp;
        std::optional<game::controller::Combat::SocketAddress> joined;
        bool startsTutorial;
    };
    const json done = json::array({battleSet(0, 4), battleSet(1, 0)});
    const json socket = {{"url", "127.0.0.1"}, {"port", 5555}};
    const std::vector<Case> cases = {
        {"no tutorial combat", json::array({battleSet(0, 0)}), true, 0, "", std::nullopt, false, std::nullopt, true},
        {"two tutorial combats", json::array({battleSet(0, 2)}), true, 2, "game.campaign.world", "game.view.overlay.campaign.Mission",
         false, std::nullopt, false},
        {"no own name, in a combat", done, false, 2, "game.campaign.world", std::nullopt, false, std::nullopt, false},
        {"idle", done, true, 0, "game.city", std::nullopt, false, std::nullopt, false},
        {"in the PvP queue", done, true, 1, "game.city", std::nullopt, true, std::nullopt, false},
        {"in a combat", done, true, 2, "", std::nullopt, false, game::controller::Combat::SocketAddress{"127.0.0.1", 5555}, false},
        {"in a combat, state 3", done, true, 3, "", std::nullopt, false, game::controller::Combat::SocketAddress{"127.0.0.1", 5555}, false},
        {"an unknown state", done, true, 7, "game.city", std::nullopt, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server->gameWorld().edit([&](json& s) {
            s["campaign"]["battlesets"] = c.battlesets;
            s["checkpoints"]["checkpoints"] = c.ownName ? json{{"1", {1}}} : json::object();
            s["character"]["state"] = {{"type", c.state}, {"data", c.state >= 2 ? json{{"socket", socket}} : json::object()}};
        });
        const std::size_t before = server->calls().size();
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized; }));
        settle(150);
        // The redirect takes 400 ms, and the mission overlay follows it.
        pumpUntil([&] { return false; }, 100, 100);
        for (int i = 0; i < 6; ++i) engine->runtime().advance(100);
        settle(150);
        auto combat = controller<game::controller::Combat>("combat");
        if (!c.scene.empty()) {
            EXPECT_EQ(scene(), c.scene);
        } else {
            EXPECT_TRUE(scene() == "game.main" || scene() == "game.empty") << scene();
        }
        EXPECT_EQ(overlayType(), c.overlay.value_or(""));
        if (c.overlay) {
            EXPECT_EQ(game()->view->getCurrentOverlay()->typeName(), *c.overlay);
        }
        if (c.scene == "game.city") {
            EXPECT_EQ(shownParams(), (json{{"showLabels", true}}));
        }
        EXPECT_EQ(methodsSince(before, {"Pvp.cancelWaiting"}).size(), c.cancelsPvp ? 1u : 0u);
        EXPECT_EQ(methodsSince(before, {"Pve.startFightTutorial"}).size(), c.startsTutorial ? 1u : 0u);
        if (c.startsTutorial) {
            EXPECT_EQ(server->callsOf("Pve.startFightTutorial").back().request["params"], (json{{"battleId", 1}}));
            // The tutorial fight's own socket is joined.
            ASSERT_TRUE(pumpUntil([&] { return combat->joined.has_value(); }));
            EXPECT_EQ(*combat->joined, (game::controller::Combat::SocketAddress{"127.0.0.1", 4711}));
        } else {
            EXPECT_EQ(combat->joined, c.joined);
        }
        if (c.cancelsPvp) {
            ASSERT_TRUE(pumpUntil([&] { return server->gameWorld().snapshotOf(connection::game().session)["character"]["state"]["type"] == 0; }));
        }
        stopClient();
    }
}

TEST_F(GameRoad, AFailedSnapshotLoadShowsTheErrorDialogWhoseRetryLoadsAgain) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "transport failure" : "refusal");
        if (drop) server->dropMethod("Init.get");
        else server->refuseMethod("Init.get", {"maintenance"});
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && overlayType() == "game.view.overlay.general.Error"; }));
        EXPECT_EQ(scene(), "game.main");
        EXPECT_FALSE(game()->initialized);
        server->clearMethodControls();
        pressRetry();
        ASSERT_TRUE(pumpUntil([&] { return game()->initialized && scene() == "game.city"; })) << scene();
        EXPECT_EQ(server->callsOf("Init.get").size(), drop ? 4u : 2u);
        stopClient();
    }
}

TEST_F(GameRoad, ALongResumeReloadsTheAreasOneAfterAnotherAndRetriesAFailedReload) {
    reachFirstScreen();
    std::size_t before = server->calls().size();
    int resumed = 0;
    game()->resumeApplication(true, [&] { ++resumed; });
    ASSERT_TRUE(pumpUntil([&] { return resumed == 1; }));
    EXPECT_EQ(methodsSince(before, RELOAD_METHODS), RELOAD_METHODS);

    // A failing reload shows the error dialog; its retry goes on with the same step.
    server->refuseMethod("Heroes.get");
    before = server->calls().size();
    game()->resumeApplication(true, [&] { ++resumed; });
    ASSERT_TRUE(pumpUntil([&] { return overlayType() == "game.view.overlay.general.Error"; }));
    settle(100);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(methodsSince(before, RELOAD_METHODS), (std::vector<std::string>{"Character.get", "Resources.get", "Buildings.get", "Heroes.get"}));
    server->clearMethodControls();
    pressRetry();
    ASSERT_TRUE(pumpUntil([&] { return resumed == 2; }));
    EXPECT_EQ(methodsSince(before, RELOAD_METHODS),
              (std::vector<std::string>{"Character.get", "Resources.get", "Buildings.get", "Heroes.get", "Heroes.get",
                                        "Mine.getActionPoints", "Palace.get", "ServerEvents.get"}));

    // Without the reload flag the resume completes at once.
    before = server->calls().size();
    game()->resumeApplication(false, [&] { ++resumed; });
    EXPECT_EQ(resumed, 3);
    settle(100);
    EXPECT_TRUE(methodsSince(before, RELOAD_METHODS).empty());
}

// What the mine's screen heard, in order.
struct MineListener : game::controller::MineInteractionListener {
    std::vector<std::string> heard;
    std::vector<std::function<void()>> completions;
    json loot, errors;
    void onMiningReload() override { heard.push_back("reload"); }
    void onMiningSuccess(const json& l, int id) override {
        loot = l;
        heard.push_back("success " + std::to_string(id));
    }
    void onResourceGain(double amount, const std::string& type, int id, std::function<void()> onComplete) override {
        heard.push_back("gain " + type + " " + std::to_string(static_cast<int>(amount)) + " " + std::to_string(id));
        completions.push_back(std::move(onComplete));
    }
    void onMiningError(const json& e, int id) override {
        errors = e;
        heard.push_back("error " + std::to_string(id));
    }
};

struct UpgradeView : game::controller::CardUpgradeView {
    std::vector<std::string> heard;
    std::optional<double> oldLevel, newLevel;
    void hideButton(std::function<void()> onComplete) override {
        heard.push_back("hide");
        onComplete();
    }
    void showButton(std::function<void()>) override { heard.push_back("show"); }
    void animateCardUpgrade(double old, const std::shared_ptr<game::model::card::Inventory>& card) override {
        heard.push_back("animate");
        oldLevel = old;
        newLevel = card->base.level.get();
    }
};

TEST_F(GameRoad, ABoosterWithTwoDrawsOfOneCardAppliesBothInOrderAndARefusalChangesNothing) {
    reachFirstScreen();
    auto shop = controller<game::controller::Shop>("shop");
    std::optional<std::vector<game::controller::BoosterCardInfo>> opened;
    shop->buyBooster(11, [&](const std::vector<game::controller::BoosterCardInfo>& cards) { opened = cards; });
    ASSERT_TRUE(pumpUntil([&] { return opened.has_value(); }));
    ASSERT_EQ(opened->size(), 3u);
    EXPECT_EQ((*opened)[0].action, "added");
    EXPECT_EQ((*opened)[0].current, nullptr);
    EXPECT_EQ((*opened)[0].result, nullptr);
    EXPECT_EQ(inventory()->cards->list.getCount(), 41);
    // Card 3 was drawn twice: the second draw starts from the card after the first.
    const auto& first = (*opened)[1];
    const auto& second = (*opened)[2];
    ASSERT_TRUE(first.current && first.result && second.current && second.result);
    EXPECT_EQ(first.current->xp.get(), std::optional<double>(0));
    EXPECT_EQ(second.current->xp.get(), std::optional<double>(10));
    EXPECT_EQ(inventory()->cards->getCardById(3)->xp.get(), std::optional<double>(20));
    EXPECT_EQ(second.result, inventory()->cards->getCardById(3));
    EXPECT_DOUBLE_EQ(inventory()->resources->gold.get(), 2200);  // the price, read back from the server

    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "transport failure" : "refusal");
        if (drop) server->dropMethod("Shop.buyPremiumBooster");
        else server->refuseMethod("Shop.buyPremiumBooster", {"not_enough_resources"});
        bool called = false;
        const std::size_t before = server->calls().size();
        shop->buyPremiumBooster(12, [&](const auto&) { called = true; });
        ASSERT_TRUE(pumpUntil([&] { return overlayType() == "game.view.overlay.general.Error"; }));
        settle(100);
        EXPECT_FALSE(called);
        EXPECT_DOUBLE_EQ(inventory()->resources->premium.get(), 40);
        EXPECT_EQ(inventory()->cards->list.getCount(), 41);
        EXPECT_TRUE(methodsSince(before, {"Resources.get"}).empty());
        server->clearMethodControls();
        game()->view->hideOverlay();
        settle(300);
    }
}

TEST_F(GameRoad, MineInteractionsReachTheListenerAndUnlockTheTouchedField) {
    server->gameWorld().edit([](json& s) {
        s["mine"]["map"][1 * 31 + 14]["quality"] = 3;  // a find of three loot pairs at (14, 1)
        s["mine"]["map"][1 * 31 + 15]["quality"] = 0;
        s["mine"]["actionPoints"] = {{"current", 2}, {"next", 0}};
    });
    reachFirstScreen();
    auto mine = controller<game::controller::Mine>("mine");
    auto mineModel = game()->getModel<game::model::Mine>("mine");
    EXPECT_FALSE(mine->isTickerRunning());
    auto listener = std::make_shared<MineListener>();

    mine->interact({{"x", 14}, {"y", 1}}, listener, 1);
    EXPECT_TRUE(mineModel->getField(14, 1)->isLocked);
    ASSERT_TRUE(pumpUntil([&] { return !listener->heard.empty(); }));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"success 1", "gain air 6 1", "gain gold 75 1", "gain premium 1 1"}));
    EXPECT_FALSE(mineModel->getField(14, 1)->isLocked);
    EXPECT_EQ(mineModel->getField(14, 1)->type.get(), 4);
    EXPECT_TRUE(mineModel->getField(14, 2)->mineable.get());  // a map change
    EXPECT_EQ(mineModel->actionPoints.get(), std::optional<double>(1));
    // The purse follows the answer once an animation is done; each completion sets the same purse.
    EXPECT_DOUBLE_EQ(inventory()->resources->gold.get(), 2500);
    const json purse = server->gameWorld().snapshotOf(connection::game().session)["resources"]["resources"];
    for (auto& done : listener->completions) {
        done();
        EXPECT_DOUBLE_EQ(inventory()->resources->gold.get(), purse["gold"].get<double>());
        EXPECT_DOUBLE_EQ(inventory()->resources->premium.get(), purse["premium"].get<double>());
    }

    // A refusal unlocks the field and hands the codes to the listener.
    listener->heard.clear();
    mine->interact({{"x", 0}, {"y", 20}}, listener, 2);
    ASSERT_TRUE(pumpUntil([&] { return !listener->heard.empty(); }));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"error 2"}));
    EXPECT_EQ(listener->errors, (json{"field_not_mineable"}));
    EXPECT_FALSE(mineModel->getField(0, 20)->isLocked);

    // An answer naming another field still unlocks the touched one.
    listener->heard.clear();
    server->addMethod("Mine.interact", [](const devserver::RpcCall&) {
        return devserver::RpcReply::success({{"field", {{"x", 0}, {"y", 0}}}, {"result", {{"reload", false}, {"loot", json::array()}}},
                                              {"mapChanges", json::array()}, {"actionPoints", {{"current", 1}, {"next", 0}}}});
    });
    mine->interact({{"x", 16}, {"y", 1}}, listener, 3);
    ASSERT_TRUE(pumpUntil([&] { return !listener->heard.empty(); }));
    EXPECT_FALSE(mineModel->getField(16, 1)->isLocked);

    // A reload answer applies neither map changes nor action points.
    listener->heard.clear();
    server->addMethod("Mine.interact", [](const devserver::RpcCall&) {
        return devserver::RpcReply::success({{"field", {{"x", 15}, {"y", 1}}}, {"result", {{"reload", true}}},
                                              {"mapChanges", json::array({{{"x", 15}, {"y", 1}, {"fieldtype", 0}, {"quality", 0}}})},
                                              {"actionPoints", {{"current", 9}, {"next", 0}}}});
    });
    mine->interact({{"x", 15}, {"y", 1}}, listener, 4);
    ASSERT_TRUE(pumpUntil([&] { return !listener->heard.empty(); }));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"reload"}));
    EXPECT_EQ(mineModel->getField(15, 1)->type.get(), -1);
    EXPECT_EQ(mineModel->actionPoints.get(), std::optional<double>(1));

    // A transport failure rebuilds the whole mine from "Mine.get".
    server->dropMethod("Mine.interact");
    const std::size_t before = server->calls().size();
    mine->interact({{"x", 17}, {"y", 1}}, listener, 5);
    ASSERT_TRUE(pumpUntil([&] { return !methodsSince(before, {"Mine.get"}).empty() && !mineModel->getField(17, 1)->isLocked; }));
}

TEST_F(GameRoad, TheActionPointCountdownWritesTheSecondsAndThenAsksForThePoints) {
    server->gameWorld().edit([](json& s) { s["mine"]["actionPoints"] = {{"current", 2}, {"next", 0}}; });
    reachFirstScreen();
    auto mine = controller<game::controller::Mine>("mine");
    auto mineModel = game()->getModel<game::model::Mine>("mine");
    mine->updateActionPoints({{"current", 3}, {"next", 0}});
    EXPECT_FALSE(mine->isTickerRunning());
    mine->updateActionPoints({{"current", 3}, {"next", 3}});
    EXPECT_TRUE(mine->isTickerRunning());
    const std::size_t before = server->calls().size();
    std::vector<double> written;
    for (int i = 0; i < 25 && (written.empty() || written.back() != 0); ++i) {
        engine->runtime().advance(200);
        if (written.empty() || written.back() != mineModel->duration.get()) written.push_back(mineModel->duration.get());
    }
    // The clock's seconds need not start on a whole second: the first poll may still see 3.
    if (!written.empty() && written.front() == 3) written.erase(written.begin());
    EXPECT_EQ(written, (std::vector<double>{2, 1, 0}));
    ASSERT_TRUE(pumpUntil([&] { return !methodsSince(before, {"Mine.getActionPoints"}).empty(); }));
    // The server's answer (next 0) starts no further countdown; next 90 does.
    settle(100);
    EXPECT_FALSE(mine->isTickerRunning());
    server->gameWorld().edit([](json& s) { s["mine"]["actionPoints"] = {{"current", 3}, {"next", 90}}; });
    mine->reloadData(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return mineModel->duration.get() == 90; }));
    EXPECT_TRUE(mine->isTickerRunning());
}

TEST_F(GameRoad, CollectingTaxesWithoutAResourceBarUpdatesThePurseAtOnce) {
    reachFirstScreen();
    game()->getModel<game::model::Taxes>("taxes")->stopTick();
    controller<game::controller::Taxes>("taxes")->collect(nullptr, 10, 10);
    ASSERT_TRUE(pumpUntil([&] { return inventory()->resources->gold.get() == 2620; }));
    EXPECT_DOUBLE_EQ(game()->getModel<game::model::Taxes>("taxes")->current.get(), 0);
    EXPECT_TRUE(game()->getModel<game::model::Taxes>("taxes")->isTicking());
}

TEST_F(GameRoad, NotificationSettingsAreStoredOnlyAfterTheServerTookThem) {
    reachFirstScreen();
    auto config = controller<game::controller::Config>("config");
    EXPECT_TRUE(config->isNotificationActive(1));
    EXPECT_FALSE(config->isNotificationActive(3));
    EXPECT_FALSE(config->isNotificationActive(4));  // no entry "4"
    server->refuseMethod("Config.set", {"invalid_setting"});
    config->setNotification(1, false);
    ASSERT_TRUE(pumpUntil([&] { return !server->callsOf("Config.set").empty(); }));
    settle(100);
    EXPECT_TRUE(config->isNotificationActive(1));
    server->clearMethodControls();
    bool done = false;
    config->setNotification(3, true, [&] { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_TRUE(config->isNotificationActive(3));
    EXPECT_EQ(server->callsOf("Config.set").back().request["params"], (json{{"settingGroup", 1}, {"settingId", 3}, {"value", 1}}));
    EXPECT_EQ(server->gameServices().settings()["1"]["3"], 1);
}

TEST_F(GameRoad, ACardUpgradeRaisesTheCardAndAFailedOneShowsTheButtonAgain) {
    reachFirstScreen();
    auto cards = controller<game::controller::Cards>("cards");
    auto card = inventory()->cards->getCardById(2);  // level 3, upgrade for 150 gold
    ASSERT_NE(card, nullptr);
    auto view = std::make_shared<UpgradeView>();
    cards->upgradeCard(2, 150, view);
    ASSERT_TRUE(pumpUntil([&] { return view->heard.size() == 2; }));
    EXPECT_EQ(view->heard, (std::vector<std::string>{"hide", "animate"}));
    EXPECT_EQ(view->oldLevel, 3);
    EXPECT_EQ(view->newLevel, std::optional<double>(4));
    EXPECT_EQ(card->base.level.get(), std::optional<double>(4));
    EXPECT_DOUBLE_EQ(inventory()->resources->gold.get(), 2350);

    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "transport failure" : "refusal");
        if (drop) server->dropMethod("Cards.upgrade");
        else server->refuseMethod("Cards.upgrade", {"not_enough_resources"});
        auto failing = std::make_shared<UpgradeView>();
        cards->upgradeCard(2, 200, failing);
        ASSERT_TRUE(pumpUntil([&] { return failing->heard.size() == 2; }));
        EXPECT_EQ(failing->heard, (std::vector<std::string>{"hide", "show"}));
        EXPECT_EQ(card->base.level.get(), std::optional<double>(4));
        server->clearMethodControls();
    }
}

TEST_F(GameRoad, DecksWithIdZeroAreAddedOthersChangedAndTheServersDeckIsKept) {
    reachFirstScreen();
    auto decks = controller<game::controller::Decks>("decks");
    auto model = inventory()->decks;
    decks->startCreateDeck();
    EXPECT_TRUE(decks->hasUnsavedChanges());  // a new deck, before anything was chosen
    ASSERT_NE(model->edit, nullptr);
    EXPECT_EQ(model->edit->name.get(), "Deckname");
    model->edit->setHero(inventory()->heroes->getHeroById(3));
    for (int id : {4, 8, 8}) model->edit->addCard(inventory()->cards->getCardById(id));
    decks->saveCurrentDeck();
    ASSERT_TRUE(pumpUntil([&] { return model->getCount() == 3; }));
    EXPECT_EQ(server->callsOf("Decks.add").back().request["params"], (json{{"deckName", "Deckname"}, {"heroId", 3}, {"cards", {4, 8, 8}}}));
    EXPECT_EQ(model->edit, nullptr);
    const auto added = model->list.get().at(3);
    EXPECT_EQ(added->id, 100);
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.deckmanager.overview"; })) << scene();
    EXPECT_EQ(shownParams(), (json{{"deckId", 100}}));

    // Editing: the same cards in another order are no change, a swapped card is one.
    decks->startEditDeck(added);
    ASSERT_NE(model->edit, nullptr);
    EXPECT_FALSE(decks->hasUnsavedChanges());
    model->edit->removeCardByIndex(1);
    model->edit->addCard(inventory()->cards->getCardById(4));
    EXPECT_EQ(model->edit->getCardIds(), (std::vector<std::int64_t>{8, 8, 4}));
    EXPECT_FALSE(decks->hasUnsavedChanges());
    model->edit->removeCardByIndex(1);
    model->edit->addCard(inventory()->cards->getCardById(4));
    EXPECT_TRUE(decks->hasUnsavedChanges());
    decks->saveCurrentDeck();
    ASSERT_TRUE(pumpUntil([&] { return model->edit == nullptr && scene() == "game.deckmanager.overview"; }));
    EXPECT_EQ(server->callsOf("Decks.change").back().request["params"],
              (json{{"deckId", 100}, {"deckName", "Deckname"}, {"heroId", 3}, {"cards", {8, 4, 4}}}));
    EXPECT_EQ(model->getDeckById(100)->getCardIds(), (std::vector<std::int64_t>{8, 4, 4}));

    // A refused save reaches the card selection and keeps the working copy.
    settle(300);  // the card selection left behind is removed after its change
    decks->startEditDeck(model->getDeckById(100));
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.deckmanager.cardSelection"; })) << scene();
    for (int i = 0; i < 8; ++i) model->edit->addCard(inventory()->cards->getCardById(9));  // more than card 9 allows
    decks->saveCurrentDeck();
    auto selection = std::dynamic_pointer_cast<game::view::scene::Placeholder>(game()->view->getScene("deckmanager.cardSelection"));
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return selection->getLastSaveFailure().has_value(); }));
    EXPECT_EQ(game::controller::firstErrorCode(*selection->getLastSaveFailure()), "invalid_deck");
    EXPECT_NE(model->edit, nullptr);
    server->dropMethod("Decks.change");
    decks->saveCurrentDeck();
    ASSERT_TRUE(pumpUntil([&] { return selection->getLastSaveFailure() == json("Connection Error"); }));
    server->clearMethodControls();

    // Renaming to the same name still sends the change, then opens the deck management.
    const std::size_t changes = server->callsOf("Decks.change").size();
    decks->startRenameDeck(model->getDeckById(21));
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.deckmanager.nameInput"; })) << scene();
    auto onContinue = game::view::overlay::general::callbackOf(shownParams(), "onContinue");
    ASSERT_TRUE(onContinue);
    onContinue();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.selection.deckedit"; })) << scene();
    EXPECT_EQ(server->callsOf("Decks.change").size(), changes + 1);
    EXPECT_EQ(shownParams(), (json{{"isInEditMode", true}}));

    decks->deleteDeck(100);
    ASSERT_TRUE(pumpUntil([&] { return model->getDeckById(100) == nullptr; }));
}

}  // namespace
