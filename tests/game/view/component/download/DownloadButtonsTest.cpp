// The download buttons over the game's download model: the ring frame, following the status or the
// forced bundle, taps and removal with either the button or the model going first.
#include <gtest/gtest.h>

#include "core/ClassRegistry.h"
#include "core/TouchHandler.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/model/Download.h"
#include "game/view/ViewFixture.h"
#include "game/view/component/download/BackgroundLoadingButton.h"
#include "game/view/component/download/ForcedLoadingButton.h"
#include "game/view/overlay/general/BackgroundDownload.h"
#include "platform/display/Shapes.h"

namespace {

using core::application::DownloadModel;
using game::view::component::download::BackgroundLoadingButton;
using game::view::component::download::ForcedLoadingButton;

// One model sits in two places: under the application's "download" entry, where a button created
// without a model finds it, and in the member that the tests change. Changes reach the buttons as
// notices that run while time is advanced, so a test calls advance(20) between setting a value and
// checking its effect.
class DownloadButtons : public gameviewtest::ViewTest {
protected:
    static constexpr double X = 200, Y = 150;

    void SetUp() override {
        ViewTest::SetUp();
        app = game::Application::create();
        // Has to be set before a button is built without a model, because the application's model
        // is what such a button follows.
        core::gameApplication() = app;
        model = std::make_shared<game::model::Download>();
        (*app->model)["download"] = model;
    }
    void TearDown() override {
        // The global reference goes first, so nothing reaches the application through it while the
        // fixture lets go of the model and the application. The base fixture closes last.
        core::gameApplication() = nullptr;
        model.reset();
        app.reset();
        ViewTest::TearDown();
    }
    // Returns the concrete type, so a test can go on asking for frames and following state. The
    // position is set before the insert, so the button is already at 200, 150 when it joins the
    // stage.
    template <class B>
    std::shared_ptr<B> place(std::shared_ptr<B> b) {
        b->x = X;
        b->y = Y;
        stage()->insert(b);
        return b;
    }
    // Drops the model the way the application does when it ends: nobody keeps it.
    void dropModel() {
        // Both references have to go, the map entry and the fixture's own pointer. With either one
        // left the model would live on, and the test would not show buttons outliving it.
        app->model->erase("download");
        model.reset();
    }
    // A tap at the middle of the button.
    bool tapButton(const platform::DisplayObject& b) {
        const auto box = b.contentBounds();
        return tap((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
    }

    std::shared_ptr<game::Application> app;
    std::shared_ptr<game::model::Download> model;
};

TEST_F(DownloadButtons, RingShowsTheShareDoneInFiftySteps) {
    auto button = place(BackgroundLoadingButton::create(model));
    EXPECT_EQ(button->progressFrame(), 1);
    EXPECT_EQ(button->animation()->x, 6);
    EXPECT_EQ(button->animation()->y, 6);
    struct Case {
        double current, max;
        int frame;
    };
    // The expected frame is 1 plus the share of 50 steps, a part step counting as a whole one in
    // these cases: 500 of 1000 gives 25 + 1 = 26, 10 of 1000 gives 0.5, taken as 1, so 2, and 1 of
    // 3 gives 16.67, taken as 17, so 18. A maximum of 0 gives frame 1 whatever the current value
    // is.
    const Case cases[] = {{0, 1000, 1}, {500, 1000, 26}, {1000, 1000, 51}, {10, 1000, 2}, {1, 3, 18}, {700, 0, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " / " << c.max);
        button->updateProgress(c.current, c.max);
        EXPECT_EQ(button->progressFrame(), c.frame);
        // The ring never runs on its own: it keeps the frame it was given.
        advance(500);
        EXPECT_EQ(button->progressFrame(), c.frame);
    }
}

TEST_F(DownloadButtons, BackgroundButtonFollowsOnlyARunningDownload) {
    model->maxTotalProgress.set(1000);
    model->currentTotalProgress.set(400);
    auto button = place(BackgroundLoadingButton::create());  // the application's model
    EXPECT_TRUE(button->isAnimating());
    EXPECT_TRUE(button->isFollowingProgress());
    // The share adds the current file to the total already done: 400 + 100 of 1000 is half, so 25
    // steps and frame 26.
    model->currentFileProgress.set(100);
    advance(20);
    EXPECT_EQ(button->progressFrame(), 26);

    for (int status : {DownloadModel::PAUSED, DownloadModel::ERROR, DownloadModel::DONE}) {
        SCOPED_TRACE(status);
        model->downloadStatus.set(status);
        advance(20);
        EXPECT_FALSE(button->isAnimating());
        EXPECT_FALSE(button->isFollowingProgress());
        // The file part grows from 100 to 200. A button still listening would show 600 of 1000,
        // frame 31, so an unchanged 26 proves that it stopped.
        model->currentFileProgress.set(model->currentFileProgress.get() + 100);
        advance(20);
        EXPECT_EQ(button->progressFrame(), 26);

        model->downloadStatus.set(DownloadModel::IN_PROGRESS);
        // Back to 100, so each status in the loop starts from the same half and the resumed button
        // again belongs on frame 26.
        model->currentFileProgress.set(100);
        advance(20);
        EXPECT_TRUE(button->isAnimating());
        EXPECT_EQ(button->progressFrame(), 26);
    }
    // A second IN_PROGRESS notice does not follow twice.
    model->downloadStatus.set(DownloadModel::IN_PROGRESS);
    advance(20);
    EXPECT_EQ(model->currentFileProgress.subscriptionCount(), 1u);
    // 400 + 600 fills the maximum of 1000, which is the last frame, 51.
    model->currentFileProgress.set(600);
    advance(20);
    EXPECT_EQ(button->progressFrame(), 51);
}

TEST_F(DownloadButtons, BackgroundButtonTapOpensTheDownloadPopup) {
    auto button = place(BackgroundLoadingButton::create(model));
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);
    EXPECT_TRUE(tapButton(*button));
    // The popup is looked up after half a second, not straight after the tap.
    advance(500);
    auto popup = std::dynamic_pointer_cast<game::view::overlay::general::BackgroundDownload>(app->view->getCurrentOverlay());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getProgressText()->text, "0M / 0M");
}

TEST_F(DownloadButtons, ForcedButtonFollowsItsBundleAndRemovesItselfWhenComplete) {
    // Something tappable below the button: the button keeps its taps.
    int taps = 0;
    auto below = platform::Rect::create(400, 400);
    // With both anchors at 0 the square spans 0 to 400 on both axes. It therefore lies under the
    // button at 200, 150 and also covers the free point 390, 390 tapped later.
    below->anchorX = below->anchorY = 0;
    stage()->insert(below);
    core::TouchHandler belowTouch(below);
    belowTouch.addTouchListener("onTap", [&taps](const core::TouchEvent&) {
        ++taps;
        return true;
    });

    auto button = place(ForcedLoadingButton::create("cards", model));
    EXPECT_FALSE(button->isAnimating());

    // Another bundle is fetched first: nothing moves.
    model->maxForcedProgress.set(2000);
    model->currentForcedProgress.set(0);
    model->currentForcedBundle.set("heroes");
    advance(20);
    // The other bundle even reaches its full 2000 of 2000. Completion counts only while the
    // current bundle carries the button's own name, so this must neither move nor remove it.
    model->currentForcedProgress.set(2000);
    model->currentFileProgress.set(300);
    advance(20);
    EXPECT_FALSE(button->isAnimating());
    EXPECT_FALSE(button->isFollowingProgress());
    EXPECT_EQ(button->progressFrame(), 1);
    EXPECT_FALSE(button->isRemoved());

    model->maxForcedProgress.set(1000);
    model->currentForcedProgress.set(0);
    model->currentForcedBundle.set("cards");
    model->currentFileProgress.set(0);
    advance(20);
    EXPECT_TRUE(button->isAnimating());
    model->currentFileProgress.set(300);
    advance(20);
    // 0 stored plus 300 of the current file, out of 1000, is 15 steps, so frame 16.
    EXPECT_EQ(button->progressFrame(), 16);
    EXPECT_TRUE(tapButton(*button));
    EXPECT_EQ(taps, 0);
    tap(390, 390);
    EXPECT_EQ(taps, 1);

    // The last file is stored and the controller moves on to the next bundle before the notices run.
    model->currentForcedProgress.set(1000);
    model->currentFileProgress.set(0);
    model->maxForcedProgress.set(500);
    model->currentForcedProgress.set(0);
    model->currentForcedBundle.set("next");
    // When the notices run, the model already reads 0 of 500 for "next". The full 1000 of 1000 for
    // "cards" can no longer be read from it, yet the button must still recognise that its own
    // bundle is over.
    advance(20);
    EXPECT_TRUE(button->isRemoved());
    EXPECT_EQ(model->currentFileProgress.subscriptionCount(), 0u);
    EXPECT_EQ(model->currentForcedBundle.subscriptionCount(), 0u);
}

TEST_F(DownloadButtons, ForcedButtonOfACompleteBundleRemovesItselfAtOnce) {
    model->maxForcedProgress.set(800);
    model->currentForcedProgress.set(800);
    model->currentForcedBundle.set("cards");
    // Lets the notices of these values run out before the buttons exist, so they have to find the
    // finished bundle from the model's state and not from a change.
    advance(20);
    // Sees the same 800 of 800 but waits for another bundle, so it has to stay.
    auto other = place(ForcedLoadingButton::create("heroes", model));
    auto done = place(ForcedLoadingButton::create("cards", model));
    EXPECT_FALSE(done->isAnimating());
    advance(20);
    EXPECT_TRUE(done->isRemoved());
    EXPECT_FALSE(other->isRemoved());
}

TEST_F(DownloadButtons, BuiltByModulePathOverTheApplicationsModel) {
    auto& registry = core::ClassRegistry::instance();
    auto forced = std::dynamic_pointer_cast<ForcedLoadingButton>(registry.build<platform::DisplayObject>(
        "game.view.component.download.ForcedLoadingButton", std::string("cards")));
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->bundleName(), "cards");
    auto background = std::dynamic_pointer_cast<BackgroundLoadingButton>(
        registry.build<platform::DisplayObject>("game.view.component.download.BackgroundLoadingButton"));
    ASSERT_TRUE(background);
    // No model was passed to either button, so their reaction to these values shows that both
    // found the application's. 0 of 10 for "cards" starts the forced ring, while the pause stops
    // the background one.
    model->maxForcedProgress.set(10);
    model->currentForcedBundle.set("cards");
    model->downloadStatus.set(DownloadModel::PAUSED);
    advance(20);
    EXPECT_TRUE(forced->isAnimating());
    EXPECT_FALSE(background->isAnimating());
    forced->removeSelf();
    background->removeSelf();
}

TEST_F(DownloadButtons, RemovalWithEitherSideFirst) {
    // The button goes first: it leaves no subscription behind and later notices reach nothing.
    model->maxForcedProgress.set(100);
    // The model has a subscription of its own on the status, so removal must bring the count back
    // to this figure and not to 0. The other values checked below have no subscriber besides the
    // buttons.
    const auto ownStatusSubscriptions = model->downloadStatus.subscriptionCount();  // the model's status file
    {
        model->currentForcedBundle.set("cards");
        auto background = place(BackgroundLoadingButton::create(model));
        auto forced = place(ForcedLoadingButton::create("cards", model));
        // Leaves a notice waiting at the moment the buttons are removed.
        model->currentFileProgress.set(5);
        background->removeSelf();
        forced->removeSelf();
        advance(20);
        EXPECT_EQ(model->downloadStatus.subscriptionCount(), ownStatusSubscriptions);
        EXPECT_EQ(model->currentFileProgress.subscriptionCount(), 0u);
        EXPECT_EQ(model->currentForcedBundle.subscriptionCount(), 0u);
        EXPECT_EQ(model->maxForcedProgress.subscriptionCount(), 0u);
        EXPECT_EQ(model->currentForcedProgress.subscriptionCount(), 0u);
    }
    // The model goes first, with notices pending: the buttons stay and are removed later.
    {
        model->currentForcedBundle.set("cards");
        auto background = place(BackgroundLoadingButton::create(model));
        auto forced = place(ForcedLoadingButton::create("cards", model));
        model->currentFileProgress.set(7);
        model->downloadStatus.set(DownloadModel::PAUSED);
        // Two notices are still waiting here. They must neither keep the model in use nor remove
        // the buttons when time moves on.
        dropModel();
        advance(20);
        EXPECT_FALSE(background->isRemoved());
        EXPECT_FALSE(forced->isRemoved());
        background->removeSelf();
        forced->removeSelf();
        advance(20);
    }
    EXPECT_TRUE(reports.empty());
}

}  // namespace
