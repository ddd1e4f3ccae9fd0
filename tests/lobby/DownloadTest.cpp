// The asset-bundle download against the devserver's file server: order of bundles and required
// bundles, complete bundles passed over, byte progress, the pause flag in "downloadStatus.txt",
// and failed files (wrong size, 404, unsafe names) that store nothing.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "core/application/AssetBundles.h"
#include "core/application/DownloadController.h"
#include "lobby/controller/Download.h"
#include "lobby/model/Download.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Runtime.h"
#include "support/Pump.h"

namespace {

using core::application::DownloadModel;

class Download : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        dataRoot = std::filesystem::temp_directory_path() / ("orv-download-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataRoot);
        engine = std::make_unique<platform::Engine>(platform::EngineOptions{
            .graphics = false, .manualClock = true, .resourceDir = ORV_RESOURCE_DIR, .dataRoot = dataRoot, .audioDriver = "dummy"});
        caches = engine->files().cachesDirectory();
        documents = engine->files().documentsDirectory();
    }
    void TearDown() override {
        controller.reset();
        models.reset();
        core::application::assetbundles::setBundles(nullptr);
        engine.reset();
        std::filesystem::remove_all(dataRoot);
    }
    // A file served under its name with `size` bytes, and its list entry.
    nlohmann::json serve(const std::string& name, std::size_t size) {
        server.files().put(name, std::string(size, 'a'));
        return {{"path", server.fileAddress(name)}, {"size", size}};
    }
    template <class Model, class Controller>
    void make(nlohmann::json bundles) {
        core::application::assetbundles::setBundles(std::move(bundles));
        models = std::make_shared<core::application::ModelTable>();
        (*models)["download"] = std::make_shared<Model>();
        controller = std::make_shared<Controller>(models);
        controller->hasConnection = [this] { return online; };
    }
    std::shared_ptr<DownloadModel> model() const { return std::dynamic_pointer_cast<DownloadModel>((*models)["download"]); }
    bool pumpUntil(const std::function<bool()>& done) { return testsupport::pumpUntil(engine->runtime(), done); }
    int status() const { return model()->downloadStatus.get(); }
    std::string statusFile() const {
        std::ifstream in(documents / DownloadModel::STATUS_FILE);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> cachedFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(caches)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    devserver::HttpServer server;
    std::filesystem::path dataRoot, caches, documents;
    std::unique_ptr<platform::Engine> engine;
    core::application::ModelTablePtr models;
    std::shared_ptr<core::application::DownloadController> controller;
    bool online = true;
};

// The game's background download in this layer: the bundles that are not mandatory.
class Background : public core::application::DownloadController {
public:
    explicit Background(core::application::ModelTablePtr models) : DownloadController(std::move(models), false) {}
};

TEST_F(Download, FetchesRequiredBundlesFirstPassesOverCompleteOnesAndCountsTheBytes) {
    std::ofstream(caches / "c1.bin") << "already here";
    make<lobby::model::Download, lobby::controller::Download>({
        {"first", {{"mandatory", true}, {"priority", 1}, {"requires", {"shared"}}, {"files", {{"a1.bin", serve("a1.bin", 3000)}}}}},
        {"shared", {{"mandatory", true}, {"priority", 5}, {"files", {{"b1.bin", serve("b1.bin", 2000)}}}}},
        {"done", {{"mandatory", true}, {"priority", 0}, {"files", {{"c1.bin", serve("c1.bin", 999)}}}}},
        {"later", {{"mandatory", false}, {"priority", 0}, {"files", {{"d1.bin", serve("d1.bin", 10)}}}}},
    });
    controller->init([] {});
    EXPECT_EQ(controller->downloadList(), (std::vector<std::string>{"first", "shared"}));
    EXPECT_EQ(model()->maxTotalProgress.get(), 5000);  // required bundles not counted twice, complete ones not at all
    std::vector<std::int64_t> totals;
    model()->currentTotalProgress.subscribe([&](const std::int64_t& v, const std::int64_t&) { totals.push_back(v); }, this, false);

    ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; }));
    engine->runtime().advance(20);  // the last progress notice
    EXPECT_EQ(server.files().requests(), (std::vector<std::string>{"b1.bin", "a1.bin"}));
    EXPECT_EQ(totals, (std::vector<std::int64_t>{2000, 5000}));
    EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"a1.bin", "b1.bin", "c1.bin"}));
    EXPECT_EQ(std::filesystem::file_size(caches / "a1.bin"), 3000u);
    EXPECT_EQ(model()->currentFileProgress.get(), 0);
    EXPECT_EQ(model()->maxFileProgress.get(), 0);
    model()->currentTotalProgress.unsubscribe(this);
}

TEST_F(Download, AnEmptyListIsDoneWithinTheInitialisation) {
    make<lobby::model::Download, lobby::controller::Download>(nlohmann::json::object());
    controller->init([] {});
    EXPECT_EQ(status(), DownloadModel::DONE);
}

TEST_F(Download, WithoutNetworkTheStepWaitsFiveSecondsAtATime) {
    online = false;
    make<lobby::model::Download, lobby::controller::Download>(nlohmann::json::object());
    controller->init([] {});
    EXPECT_EQ(status(), DownloadModel::IN_PROGRESS);
    online = true;
    engine->runtime().advance(4990);
    EXPECT_EQ(status(), DownloadModel::IN_PROGRESS);
    engine->runtime().advance(10);
    EXPECT_EQ(status(), DownloadModel::DONE);
}

TEST_F(Download, AFileOfTheWrongSizeOrA404IsAnErrorAndNothingIsStored) {
    struct Case {
        const char* label;
        std::function<void(devserver::FileServer&)> spoil;
    };
    const Case cases[] = {{"too long", [](devserver::FileServer& f) { f.setPadding("e1.bin", 7); }},
                          {"404", [](devserver::FileServer& f) { f.setMissing("e1.bin", true); }}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(caches);
        std::filesystem::create_directories(caches);
        const auto entry = serve("e1.bin", 500);
        c.spoil(server.files());
        make<lobby::model::Download, lobby::controller::Download>(
            {{"bundle", {{"mandatory", true}, {"priority", 1}, {"files", {{"e1.bin", entry}}}}}});
        controller->init([] {});
        ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::ERROR; })) << c.label;
        EXPECT_TRUE(cachedFiles().empty()) << c.label;
        EXPECT_EQ(model()->currentTotalProgress.get(), 0) << c.label;

        // The lobby does not wait for a resume: after the retry delay it fetches the file again.
        server.files().setPadding("e1.bin", 0);
        server.files().setMissing("e1.bin", false);
        const auto asked = server.files().requestCount("e1.bin");
        engine->runtime().advance(4900);
        EXPECT_EQ(server.files().requestCount("e1.bin"), asked) << c.label;
        ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; })) << c.label;
        EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"e1.bin"})) << c.label;
    }
}

TEST_F(Download, NamesThatAreNoPlainFileNamesAreNeverFetched) {
    const auto entry = serve("x.bin", 10);
    make<lobby::model::Download, lobby::controller::Download>(
        {{"bundle", {{"mandatory", true}, {"priority", 1},
                     {"files", {{"../x.bin", entry}, {"/tmp/x.bin", entry}, {"a/x.bin", entry}, {"..", entry}}}}}});
    controller->init([] {});
    ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; }));
    EXPECT_TRUE(server.files().requests().empty());
    EXPECT_TRUE(cachedFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "x.bin"));
}

TEST_F(Download, PauseAndResumeGoThroughTheStatusFile) {
    const auto entry = serve("g1.bin", 100);
    const nlohmann::json bundles = {{"game", {{"priority", 1}, {"files", {{"g1.bin", entry}}}}}};
    make<DownloadModel, Background>(bundles);
    EXPECT_EQ(statusFile(), "0");
    controller->pauseDownload();
    engine->runtime().advance(20);
    EXPECT_EQ(statusFile(), "1");
    controller.reset();

    // The next start reads the pause and does not fetch.
    make<DownloadModel, Background>(bundles);
    controller->init([] {});
    EXPECT_EQ(status(), DownloadModel::PAUSED);
    engine->runtime().advance(6000);
    EXPECT_TRUE(server.files().requests().empty());
    controller->resumeDownload();
    ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; }));
    EXPECT_TRUE(pumpUntil([&] { return statusFile() == "0"; })) << statusFile();
    EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"g1.bin"}));
}

TEST_F(Download, TheGamesStoredPauseNeitherHoldsBackNorIsLostByTheLobby) {
    std::ofstream(documents / DownloadModel::STATUS_FILE) << "1";
    const auto entry = serve("m1.bin", 100);
    make<lobby::model::Download, lobby::controller::Download>(
        {{"mandatory", {{"mandatory", true}, {"priority", 1}, {"files", {{"m1.bin", entry}}}}}});
    controller->init([] {});
    ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; }));
    EXPECT_EQ(statusFile(), "1");
}

TEST(DownloadProgressText, ShowsMillionsToTheTenth) {
    struct Case { std::int64_t done, total; const char* text; };
    for (const Case c : {Case{0, 45600000, "0M / 45.6M"}, Case{12340000, 45600000, "12.3M / 45.6M"},
                         Case{1000000, 2049999, "1M / 2M"}, Case{950000, 0, "1M / 0M"}})
        EXPECT_EQ(DownloadModel::progressText(c.done, c.total), c.text) << c.text;
}

}  // namespace
