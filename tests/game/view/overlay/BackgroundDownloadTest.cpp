// The background download popup over the game's download model and controller.
#include <gtest/gtest.h>

#include "core/application/AssetBundles.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Download.h"
#include "game/model/Download.h"
#include "game/view/ViewFixture.h"
#include "game/view/overlay/general/BackgroundDownload.h"

namespace {

using core::application::DownloadModel;
using game::view::overlay::general::BackgroundDownload;

// Opens the popup over a real download model and controller whose only bundle can't be fetched,
// and checks how it mirrors their state. A press on the pause button goes through the controller
// to the model's status, and the popup follows that status; the later steps set the model
// directly. SetUp registers the bundles first, then the application, model and controller, and
// prepares the download list last.
class BackgroundDownloadPopup : public gameviewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // One bundle whose file never arrives: the controller has something to pause.
        core::application::assetbundles::setBundles(
            {{"later", {{"priority", 1}, {"files", {{"later.bin", {{"path", "//127.0.0.1:9/later.bin"}, {"size", 45600000}}}}}}}});
        app = game::Application::create();
        core::gameApplication() = app;
        model = std::make_shared<game::model::Download>();
        (*app->model)["download"] = model;
        controller = std::make_shared<game::controller::Download>(app->model);
        controller->hasConnection = [] { return false; };
        app->controller["download"] = controller;
        controller->prepareDownloadList();
    }
    void TearDown() override {
        // The application pointer and the bundles are global and outlive the fixture, so both are
        // reset here for the next test.
        core::gameApplication() = nullptr;
        controller.reset();
        model.reset();
        app.reset();
        core::application::assetbundles::setBundles(nullptr);
        ViewTest::TearDown();
    }
    std::shared_ptr<BackgroundDownload> open() {
        app->view->showOverlay("general.BackgroundDownload");
        // Gives the show transition time to end. The result is null if another kind of overlay is
        // current.
        advance(500);
        return std::dynamic_pointer_cast<BackgroundDownload>(app->view->getCurrentOverlay());
    }
    std::shared_ptr<game::Application> app;
    std::shared_ptr<game::model::Download> model;
    std::shared_ptr<game::controller::Download> controller;
};

TEST_F(BackgroundDownloadPopup, FollowsTheStatusAndTheBytesAndPausesThroughTheController) {
    auto popup = open();
    ASSERT_TRUE(popup);
    // Sizes count in millions of bytes: 45600000 becomes 45.6M.
    EXPECT_EQ(popup->getProgressText()->text, "0M / 45.6M");
    EXPECT_TRUE(popup->getPauseButton()->isVisible);
    EXPECT_FALSE(popup->getResumeButton()->isVisible);

    popup->getPauseButton()->triggerPressEvent();
    EXPECT_EQ(model->downloadStatus.get(), DownloadModel::PAUSED);
    EXPECT_TRUE(popup->getResumeButton()->isVisible);
    EXPECT_TRUE(popup->getBar()->isPaused());

    // The progress is the sum of both counters: 12300000 + 20000 = 12320000 bytes. Of the full
    // width of 566 that is 152.9, shown as 152.
    model->currentTotalProgress.set(12300000);
    model->currentFileProgress.set(20000);
    advance(20);
    EXPECT_EQ(popup->getProgressText()->text, "12.3M / 45.6M");
    EXPECT_EQ(popup->getBar()->shownWidth(), std::floor(566.0 * 12320000 / 45600000));

    // An error offers the resume button just as a pause does.
    model->downloadStatus.set(DownloadModel::ERROR);
    advance(20);
    EXPECT_TRUE(popup->getResumeButton()->isVisible);
    model->downloadStatus.set(DownloadModel::DONE);
    advance(500);
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);
}

}  // namespace
