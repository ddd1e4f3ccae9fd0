// The asset-bundle download against the devserver's file server: order of bundles and required
// bundles, complete bundles passed over, byte progress, the pause flag in "downloadStatus.txt",
// and failed files (wrong size, 404, unsafe names) that store nothing.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <asio.hpp>
#include <gtest/gtest.h>

#include "HttpServer.h"
#include "core/application/AssetBundles.h"
#include "core/application/DownloadController.h"
#include "core/helper/errorReport.h"
#include "lobby/controller/Download.h"
#include "lobby/model/Download.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Runtime.h"
#include "support/Pump.h"

namespace {

using core::application::DownloadModel;

// Each test runs a real HTTP server and an engine on a manual clock. Transfers therefore need real
// time and pumping, while waits such as the 5 s retry pass only as the clock is moved. A test
// fills the server, calls make() with a bundle list, starts the controller with init() and watches
// the model's status, the server's request log and the cache directory.
class Download : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the path, so it is emptied here as well as in TearDown.
        dataRoot = std::filesystem::temp_directory_path() / ("orv-download-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataRoot);
        engine = std::make_unique<platform::Engine>(platform::EngineOptions{
            .graphics = false, .manualClock = true, .resourceDir = ORV_RESOURCE_DIR, .dataRoot = dataRoot, .audioDriver = "dummy"});
        caches = engine->files().cachesDirectory();
        documents = engine->files().documentsDirectory();
    }
    void TearDown() override {
        // The order matters: the controller goes before the models it was given, both before the
        // engine, and the data directory last, when no engine is using it any more.
        controller.reset();
        models.reset();
        core::application::assetbundles::setBundles(nullptr);
        engine.reset();
        std::filesystem::remove_all(dataRoot);
    }
    // A file served under its name with `size` bytes, and its list entry.
    nlohmann::json serve(const std::string& name, std::size_t size) {
        // The content is plain filler, so only the length can tell a good file from a bad one. The
        // entry's size is fixed here; a test that changes what the server sends afterwards makes
        // the two disagree.
        server.files().put(name, std::string(size, 'a'));
        return {{"path", server.fileAddress(name)}, {"size", size}};
    }
    // Builds the model and controller pair on a new bundle list without starting it, as init() is
    // left to the test. A second call replaces the list and the models first, and the old
    // controller is released only once the new one exists. Tests that need it gone earlier reset
    // it themselves.
    template <class Model, class Controller>
    void make(nlohmann::json bundles) {
        core::application::assetbundles::setBundles(std::move(bundles));
        models = std::make_shared<core::application::ModelTable>();
        (*models)["download"] = std::make_shared<Model>();
        controller = std::make_shared<Controller>(models);
        // Reads the flag at each call, so a test can go online or offline after the controller has
        // started. It is set after construction and so must be in place before init().
        controller->hasConnection = [this] { return online; };
    }
    std::shared_ptr<DownloadModel> model() const { return std::dynamic_pointer_cast<DownloadModel>((*models)["download"]); }
    bool pumpUntil(const std::function<bool()>& done) { return testsupport::pumpUntil(engine->runtime(), done); }
    // Lets transfers on their way arrive for a while of real time.
    void settleFor(double realMs) { testsupport::pumpUntil(engine->runtime(), [] { return false; }, realMs); }
    int status() const { return model()->downloadStatus.get(); }
    // A missing file reads as an empty string, so a comparison with "0" or "1" also proves that
    // the file exists.
    std::string statusFile() const {
        std::ifstream in(documents / DownloadModel::STATUS_FILE);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lists whatever lies directly in the cache directory, so a partial file under another name
    // would show up too. The names are sorted because directory iteration has no fixed order.
    std::vector<std::string> cachedFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(caches)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are destroyed in reverse order, so the server outlives the engine and the controller
    // that talk to it.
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

// Four bundles cover the selection: "first" needs "shared", "done" already has its file in the
// cache, and "later" is not mandatory. Only a1.bin and b1.bin remain, 3000 + 2000 = 5000 bytes.
TEST_F(Download, FetchesRequiredBundlesFirstPassesOverCompleteOnesAndCountsTheBytes) {
    // These 12 bytes are not the 999 the list announces. The bundle still counts as complete, so
    // for a file already in the cache its presence is enough and its size is not compared.
    std::ofstream(caches / "c1.bin") << "already here";
    make<lobby::model::Download, lobby::controller::Download>({
        {"first", {{"mandatory", true}, {"priority", 1}, {"requires", {"shared"}}, {"files", {{"a1.bin", serve("a1.bin", 3000)}}}}},
        {"shared", {{"mandatory", true}, {"priority", 5}, {"files", {{"b1.bin", serve("b1.bin", 2000)}}}}},
        {"done", {{"mandatory", true}, {"priority", 0}, {"files", {{"c1.bin", serve("c1.bin", 999)}}}}},
        {"later", {{"mandatory", false}, {"priority", 0}, {"files", {{"d1.bin", serve("d1.bin", 10)}}}}},
    });
    controller->init([] {});
    // The list keeps the order of priority, with 1 before 5. The required bundle moves ahead only
    // when files are fetched, which the request log shows further down.
    EXPECT_EQ(controller->downloadList(), (std::vector<std::string>{"first", "shared"}));
    EXPECT_EQ(model()->maxTotalProgress.get(), 5000);  // required bundles not counted twice, complete ones not at all
    std::vector<std::int64_t> totals;
    // With false as the last argument the subscriber is not called with the current value, so no
    // leading 0 appears in the list. The fixture serves as the key for unsubscribing.
    model()->currentTotalProgress.subscribe([&](const std::int64_t& v, const std::int64_t&) { totals.push_back(v); }, this, false);

    ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; }));
    engine->runtime().advance(20);  // the last progress notice
    EXPECT_EQ(server.files().requests(), (std::vector<std::string>{"b1.bin", "a1.bin"}));
    // The total moves once for each finished file: 2000 after b1.bin, then 2000 + 3000 = 5000
    // after a1.bin.
    EXPECT_EQ(totals, (std::vector<std::int64_t>{2000, 5000}));
    EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"a1.bin", "b1.bin", "c1.bin"}));
    EXPECT_EQ(std::filesystem::file_size(caches / "a1.bin"), 3000u);
    // The two values for the current file are back at 0 once nothing is being fetched, while the
    // total keeps its final value.
    EXPECT_EQ(model()->currentFileProgress.get(), 0);
    EXPECT_EQ(model()->maxFileProgress.get(), 0);
    // The callback writes to a local vector and the model lives on until TearDown, so the
    // subscription has to end here.
    model()->currentTotalProgress.unsubscribe(this);
}

// A size may come as numeric text, as every number from a server may.
TEST_F(Download, ASizeGivenAsNumericTextIsFetchedAndChecked) {
    auto entry = serve("t.bin", 1200);
    // Replaces the number 1200 by text. The total of 1200 below shows that the text is added up as
    // a number.
    entry["size"] = "1200";
    auto shortEntry = serve("u.bin", 50);
    // The blanks around the digits are accepted, and the entry counts as 60 bytes against the 50
    // served.
    shortEntry["size"] = " 60 ";  // the file served is shorter: refused like a numeric size
    make<lobby::model::Download, lobby::controller::Download>(
        {{"text", {{"mandatory", true}, {"priority", 1}, {"files", {{"t.bin", entry}}}}}});
    controller->init([] {});
    EXPECT_EQ(model()->maxTotalProgress.get(), 1200);
    ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; }));
    EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"t.bin"}));
    EXPECT_EQ(model()->currentTotalProgress.get(), 1200);

    // Drops the first controller before make() replaces the list and the models it was working
    // with.
    controller.reset();
    make<lobby::model::Download, lobby::controller::Download>(
        {{"short", {{"mandatory", true}, {"priority", 1}, {"files", {{"u.bin", shortEntry}}}}}});
    controller->init([] {});
    EXPECT_EQ(model()->maxTotalProgress.get(), 60);
    // The request count makes sure the error comes from a file that was really fetched and found
    // too short, and not from an entry refused beforehand.
    ASSERT_TRUE(pumpUntil([&] { return server.files().requestCount("u.bin") > 0 && status() == DownloadModel::ERROR; }));
    // t.bin is left from the first half; u.bin must not have joined it.
    EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"t.bin"}));
}

TEST_F(Download, AnEmptyListIsDoneWithinTheInitialisation) {
    // Nothing is pumped between init() and the check, so DONE has to be reached inside the call
    // itself.
    make<lobby::model::Download, lobby::controller::Download>(nlohmann::json::object());
    controller->init([] {});
    EXPECT_EQ(status(), DownloadModel::DONE);
}

// The connection is looked at before the list: even an empty list stays in progress while offline.
// Coming back online changes nothing by itself; the next look comes 5000 ms after the first, here
// 4990 + 10.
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
    // Both faults are set on the server after the entry was made, so the list still promises 500
    // bytes.
    const Case cases[] = {{"too long", [](devserver::FileServer& f) { f.setPadding("e1.bin", 7); }},
                          {"404", [](devserver::FileServer& f) { f.setMissing("e1.bin", true); }}};
    for (const auto& c : cases) {
        // The first case ends with e1.bin stored. Left in the cache it would count as complete,
        // and the second case would fetch nothing.
        std::filesystem::remove_all(caches);
        std::filesystem::create_directories(caches);
        const auto entry = serve("e1.bin", 500);
        c.spoil(server.files());
        make<lobby::model::Download, lobby::controller::Download>(
            {{"bundle", {{"mandatory", true}, {"priority", 1}, {"files", {{"e1.bin", entry}}}}}});
        controller->init([] {});
        ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::ERROR; })) << c.label;
        EXPECT_TRUE(cachedFiles().empty()) << c.label;
        // Bytes of a failed file do not stay in the total, or the retry would count them twice.
        EXPECT_EQ(model()->currentTotalProgress.get(), 0) << c.label;

        // The lobby does not wait for a resume: after the retry delay it fetches the file again.
        server.files().setPadding("e1.bin", 0);
        server.files().setMissing("e1.bin", false);
        const auto asked = server.files().requestCount("e1.bin");
        // The file is sound again by now, yet 4.9 s after the error no new request has been made,
        // so the delay is really waited out.
        engine->runtime().advance(4900);
        EXPECT_EQ(server.files().requestCount("e1.bin"), asked) << c.label;
        ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; })) << c.label;
        EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"e1.bin"})) << c.label;
    }
}

// A one-file server whose first answer announces the whole length, sends a third of the body and
// closes the connection; later answers are whole.
class CuttingServer {
public:
    // Port 0 lets the system pick a free port, which address() reads back from the acceptor. The
    // thread starts in the last initialiser, when all that serve() uses is ready.
    explicit CuttingServer(std::string body)
        : body_(std::move(body)), acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}), thread_([this] { serve(); }) {}
    ~CuttingServer() {
        // The thread is usually blocked in accept(), which a flag alone cannot end. So the flag is
        // set first and then a throwaway connection wakes the thread, which sees the flag and
        // returns. The join must come before the members it uses are destroyed.
        stop_ = true;
        asio::error_code ec;
        asio::ip::tcp::socket wake(io_);
        wake.connect(acceptor_.local_endpoint(), ec);
        thread_.join();
    }
    std::string address() const { return "//127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/big.bin"; }
    int requests() const { return requests_; }

private:
    // Handles one connection after another with blocking calls on its own thread, while the test
    // thread pumps the engine. Errors go into ec and not into exceptions, since an exception
    // leaving the thread would end the whole program.
    void serve() {
        while (!stop_) {
            asio::ip::tcp::socket socket(io_);
            asio::error_code ec;
            acceptor_.accept(socket, ec);
            if (ec || stop_) return;
            asio::streambuf request;
            asio::read_until(socket, request, "\r\n\r\n", ec);
            // True for the first request only. The counter rises before any answer is sent, so a
            // test that has seen the outcome of a transfer reads a count that includes it.
            const bool cut = requests_++ == 0;
            // The length is that of the whole body even when the body is cut, which lets the
            // client notice the missing part.
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                     std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n";
            asio::write(socket, asio::buffer(head), ec);
            // For the 262144 bytes of the test below, the first answer stops after 262144 / 3 =
            // 87381 bytes.
            asio::write(socket, asio::buffer(body_.data(), cut ? body_.size() / 3 : body_.size()), ec);
            socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        }
    }
    std::string body_;
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    // Must stay the last member: members are initialised in the order of declaration, and the
    // thread uses all the others at once.
    std::thread thread_;
};

TEST_F(Download, ATransferCutMidBodyKeepsNothingAndTheRetryCompletes) {
    constexpr std::size_t SIZE = 256 * 1024;
    CuttingServer peer(std::string(SIZE, 'b'));
    make<lobby::model::Download, lobby::controller::Download>(
        {{"bundle", {{"mandatory", true}, {"priority", 1}, {"files", {{"big.bin", {{"path", peer.address()}, {"size", SIZE}}}}}}}});
    controller->init([] {});
    ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::ERROR; }));
    EXPECT_EQ(peer.requests(), 1);
    EXPECT_TRUE(cachedFiles().empty());  // neither the name nor a partial file
    EXPECT_EQ(model()->currentTotalProgress.get(), 0);

    // The whole retry delay passes in one step. The second transfer then needs real time again, so
    // it is pumped for separately.
    engine->runtime().advance(lobby::controller::Download::NETWORK_ERROR_RETRY_DELAY);
    ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; }));
    EXPECT_EQ(peer.requests(), 2);
    EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"big.bin"}));
    EXPECT_EQ(std::filesystem::file_size(caches / "big.bin"), SIZE);
    EXPECT_EQ(model()->currentTotalProgress.get(), static_cast<std::int64_t>(SIZE));
}

// A file that keeps failing is fetched again a bounded number of times; a list entry without a
// usable size is reported and never fetched. Either way the lobby then waits for the player.
TEST_F(Download, TheLobbyStopsRetryingAFileThatKeepsFailingAndABadEntryAtOnce) {
    std::vector<std::string> reports;
    // The reporter is global and writes to a local vector, so it must not outlive this test.
    core::helper::errorReport::setReporter(
        [&](core::helper::errorReport::Level, const std::string& title, const nlohmann::json&) { reports.push_back(title); });
    // The first fetch plus the automatic retries.
    constexpr int TRIES = 1 + lobby::controller::Download::MAX_AUTOMATIC_RETRIES;
    // The first two entries are valid and fail at the server, so they use up all tries without a
    // report. The other four have no size that is a positive whole number; they cause no request
    // but one report each.
    const struct Case {
        const char* label;
        std::function<nlohmann::json()> entry;
        int requests;
        bool reported;
    } cases[] = {
        {"404 for ever", [&] { auto e = serve("f.bin", 100); server.files().setMissing("f.bin", true); return e; }, TRIES, false},
        {"too long for ever", [&] { auto e = serve("f.bin", 100); server.files().setPadding("f.bin", 1); return e; }, TRIES, false},
        {"size 0", [&] { return nlohmann::json{{"path", serve("f.bin", 0)["path"]}, {"size", 0}}; }, 0, true},
        {"no size", [&] { return nlohmann::json{{"path", serve("f.bin", 100)["path"]}}; }, 0, true},
        {"fractional size", [&] { return nlohmann::json{{"path", serve("f.bin", 100)["path"]}, {"size", 99.5}}; }, 0, true},
        {"size in words", [&] { return nlohmann::json{{"path", serve("f.bin", 100)["path"]}, {"size", "hundred"}}; }, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        reports.clear();
        // Clears the fault of the previous case. This has to happen before c.entry() is called
        // below, because that call sets the fault of the new case.
        server.files().setMissing("f.bin", false);
        server.files().setPadding("f.bin", 0);
        // The server counts over the whole test, so each case is measured by the difference.
        const int before = server.files().requestCount("f.bin");
        make<lobby::model::Download, lobby::controller::Download>(
            {{"bundle", {{"mandatory", true}, {"priority", 1}, {"files", {{"f.bin", c.entry()}}}}}});
        auto lobbyModel = std::dynamic_pointer_cast<lobby::model::Download>(model());
        controller->init([] {});
        // Each retry waits its 5 s on the manual clock.
        ASSERT_TRUE(pumpUntil([&] {
            // Moves the clock by 100 ms at every look, so one 5 s wait takes 50 looks, with
            // pumping between them for the transfers. It stops as soon as the model reports
            // failure.
            if (!lobbyModel->failed.get()) engine->runtime().advance(100);
            return lobbyModel->failed.get();
        }));
        // One minute is twelve retry delays, and the real time after it lets a late request reach
        // the server. The counts below would show either.
        engine->runtime().advance(60000);
        settleFor(200);
        EXPECT_EQ(server.files().requestCount("f.bin") - before, c.requests);
        EXPECT_EQ(status(), DownloadModel::ERROR);
        EXPECT_TRUE(cachedFiles().empty());
        EXPECT_EQ(std::count(reports.begin(), reports.end(), "Bad download list entry"), c.reported ? 1 : 0);
        controller.reset();
    }
    core::helper::errorReport::resetReporter();
}

// The four names lead to the parent directory, to an absolute path, into a subdirectory and to a
// directory itself. They are passed over and do not fail the download, so the status still becomes
// DONE. The file is really served, so the empty request log shows that the names are refused
// before any transfer.
TEST_F(Download, NamesThatAreNoPlainFileNamesAreNeverFetched) {
    const auto entry = serve("x.bin", 10);
    make<lobby::model::Download, lobby::controller::Download>(
        {{"bundle", {{"mandatory", true}, {"priority", 1},
                     {"files", {{"../x.bin", entry}, {"/tmp/x.bin", entry}, {"a/x.bin", entry}, {"..", entry}}}}}});
    controller->init([] {});
    ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; }));
    EXPECT_TRUE(server.files().requests().empty());
    EXPECT_TRUE(cachedFiles().empty());
    // This is where "../x.bin" would end up from a cache directory directly below the data root.
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "x.bin"));
}

TEST_F(Download, PauseAndResumeGoThroughTheStatusFile) {
    const auto entry = serve("g1.bin", 100);
    // The entry has no "mandatory" key, and the background controller still takes the bundle, so a
    // missing key counts as not mandatory.
    const nlohmann::json bundles = {{"game", {{"priority", 1}, {"files", {{"g1.bin", entry}}}}}};
    make<DownloadModel, Background>(bundles);
    // init() has not run yet: building the model and the controller is enough for the file to hold
    // "0".
    EXPECT_EQ(statusFile(), "0");
    controller->pauseDownload();
    engine->runtime().advance(20);
    EXPECT_EQ(statusFile(), "1");
    // make() also builds a new model, so the pause can reach the second controller through the
    // file alone.
    controller.reset();

    // The next start reads the pause and does not fetch.
    make<DownloadModel, Background>(bundles);
    controller->init([] {});
    EXPECT_EQ(status(), DownloadModel::PAUSED);
    // Longer than the 5 s delay used elsewhere, so no timer starts a paused download either.
    engine->runtime().advance(6000);
    EXPECT_TRUE(server.files().requests().empty());
    controller->resumeDownload();
    ASSERT_TRUE(pumpUntil([&] { return status() == DownloadModel::DONE; }));
    // The file may be written a little after the status changes, so it gets a wait of its own.
    EXPECT_TRUE(pumpUntil([&] { return statusFile() == "0"; })) << statusFile();
    EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"g1.bin"}));
}

TEST_F(Download, TheGamesStoredPauseNeitherHoldsBackNorIsLostByTheLobby) {
    // Written before make(), so the lobby's model and controller find the stored pause from the
    // start. With the background pair the same "1" means PAUSED; here the download runs to its end
    // and the file is left as it was.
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
    // Values are rounded to tenths and a zero tenth is dropped: 2049999 is 20.49999 tenths, which
    // gives 20 and "2M", while 950000 is 9.5 tenths, which gives 10 and "1M". A total of 0 is
    // allowed.
    for (const Case c : {Case{0, 45600000, "0M / 45.6M"}, Case{12340000, 45600000, "12.3M / 45.6M"},
                         Case{1000000, 2049999, "1M / 2M"}, Case{950000, 0, "1M / 0M"}})
        EXPECT_EQ(DownloadModel::progressText(c.done, c.total), c.text) << c.text;
}

}  // namespace
