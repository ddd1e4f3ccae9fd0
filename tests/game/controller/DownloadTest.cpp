// The game's background download and its forced queue against the devserver's file server.
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "core/ProgrammingError.h"
#include "core/application/AssetBundles.h"
#include "game/controller/Download.h"
#include "game/model/Download.h"
#include "platform/engine/Engine.h"
#include "support/Pump.h"

namespace {

using core::application::DownloadModel;

// Downloads small bundles from a local file server into a temporary data directory and checks what
// was fetched, in which order, and what the model reports. SetUp registers the bundles globally
// and builds an engine without graphics. The controller takes its bundles from that table, writes
// status and progress into the model, and moves forward while pumpUntil runs the engine's runtime.
// Both tests prepare the list and pause the background download before they force a bundle, so the
// forced queue can be observed on its own.
class GameDownload : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        dataRoot = std::filesystem::temp_directory_path() / ("orv-gamedownload-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataRoot);
        engine = std::make_unique<platform::Engine>(platform::EngineOptions{
            .graphics = false, .manualClock = true, .resourceDir = ORV_RESOURCE_DIR, .dataRoot = dataRoot, .audioDriver = "dummy"});
        // Two background bundles and two that screens force, each file 1000 bytes.
        core::application::assetbundles::setBundles({
            {"background", {{"priority", 1}, {"files", {{"bg1.bin", serve("bg1.bin")}, {"bg2.bin", serve("bg2.bin")}}}}},
            {"base", {{"priority", 9}, {"files", {{"base.bin", serve("base.bin")}}}}},
            {"arena", {{"priority", 5}, {"requires", {"base"}}, {"files", {{"arena.bin", serve("arena.bin")}}}}},
            {"tavern", {{"priority", 6}, {"files", {{"tavern.bin", serve("tavern.bin")}}}}},
            {"lobbyOnly", {{"mandatory", true}, {"priority", 0}, {"files", {{"lobby.bin", serve("lobby.bin")}}}}},
        });
        models = std::make_shared<core::application::ModelTable>();
        (*models)["download"] = model = std::make_shared<game::model::Download>();
        controller = std::make_shared<game::controller::Download>(models);
        // Replaces the connection check with a fixed yes, so the tests do not depend on the state
        // of the machine's network.
        controller->hasConnection = [] { return true; };
    }
    void TearDown() override {
        // Controller and models are released while the engine still exists. The bundle table is
        // global, so it is cleared to keep these bundles out of later tests.
        controller.reset();
        models.reset();
        model.reset();
        core::application::assetbundles::setBundles(nullptr);
        engine.reset();
        std::filesystem::remove_all(dataRoot);
    }
    nlohmann::json serve(const std::string& name) {
        server.files().put(name, std::string(1000, 'g'));
        // The announced size must match the 1000 bytes put on the server, because the expected
        // progress totals are sums of these sizes.
        return {{"path", server.fileAddress(name)}, {"size", 1000}};
    }
    bool pumpUntil(const std::function<bool()>& done) { return testsupport::pumpUntil(engine->runtime(), done); }
    bool cached(const std::string& name) const { return std::filesystem::exists(engine->files().cachesDirectory() / name); }

    devserver::HttpServer server;
    std::filesystem::path dataRoot;
    std::unique_ptr<platform::Engine> engine;
    core::application::ModelTablePtr models;
    std::shared_ptr<game::model::Download> model;
    std::shared_ptr<game::controller::Download> controller;
};

TEST_F(GameDownload, BackgroundBundlesOnlyAndAForcedBundleFirstWithItsRequiredOne) {
    controller->prepareDownloadList();
    // Ascending priority gives the order: 1, 5, 6, 9. "lobbyOnly" has the lowest number, 0, but is
    // mandatory and does not appear in this list.
    EXPECT_EQ(controller->downloadList(), (std::vector<std::string>{"background", "arena", "tavern", "base"}));
    controller->pauseDownload();
    EXPECT_EQ(controller->forceBundleDownload("arena"), 1);
    EXPECT_EQ(model->currentForcedBundle.get(), "arena");
    // The total is 1000 bytes for arena.bin plus 1000 for base.bin.
    EXPECT_EQ(model->maxForcedProgress.get(), 2000);  // with its required bundle
    ASSERT_TRUE(pumpUntil([&] { return !controller->isForcedDownloadActive(); }));
    // The requirement outweighs the priority here: "base" has 9 and "arena" 5, yet base.bin is
    // fetched first because "arena" needs it.
    EXPECT_EQ(server.files().requests(), (std::vector<std::string>{"base.bin", "arena.bin"}));
    EXPECT_EQ(model->currentForcedProgress.get(), 2000);
    // The background download stays paused afterwards.
    engine->runtime().advance(6000);
    EXPECT_EQ(model->downloadStatus.get(), DownloadModel::PAUSED);
    EXPECT_EQ(server.files().requests().size(), 2u);
    // A finished bundle still counts as being in the forced queue, unlike a cancelled one.
    EXPECT_TRUE(controller->isBundleInForcedDownloadQueue("arena"));
    EXPECT_FALSE(controller->isBundleInForcedDownloadQueue("tavern"));
    EXPECT_FALSE(cached("lobby.bin"));

    controller->resumeDownload();
    ASSERT_TRUE(pumpUntil([&] { return model->downloadStatus.get() == DownloadModel::DONE; }));
    EXPECT_TRUE(cached("bg1.bin") && cached("bg2.bin") && cached("tavern.bin"));
    EXPECT_EQ(server.files().requestCount("base.bin"), 1);  // passed over as complete later
}

TEST_F(GameDownload, CancellingTheCurrentForcedBundleGoesOnWithTheNextQueued) {
    controller->prepareDownloadList();
    controller->pauseDownload();
    controller->forceBundleDownload("arena");
    EXPECT_EQ(controller->forceBundleDownload("tavern"), 2);
    // The cancel comes before the runtime is pumped, so "arena" is current but not yet complete.
    // The maximum falls from 2000 to the 1000 bytes of "tavern" alone.
    controller->cancelForcedBundleDownload("arena");
    EXPECT_EQ(model->currentForcedBundle.get(), "tavern");
    EXPECT_EQ(model->maxForcedProgress.get(), 1000);
    ASSERT_TRUE(pumpUntil([&] { return cached("tavern.bin") && !controller->isForcedDownloadActive(); }));
    EXPECT_FALSE(cached("arena.bin"));
    EXPECT_FALSE(controller->isBundleInForcedDownloadQueue("arena"));
    controller->cancelForcedBundleDownload("nothing queued");  // no entry: nothing happens
    // Forcing an unknown bundle throws, while cancelling an unknown one is ignored.
    EXPECT_THROW(controller->forceBundleDownload("no such bundle"), core::ProgrammingError);
}

}  // namespace
