/*
 * Shows the state of the mandatory download and lets the player retry it after a failure. The
 * scene loads nothing itself: the download model reports progress and failure through
 * subscriptions, while the retry button and a return from the background call the download
 * controller. onDestroy() undoes both subscriptions and the resume listener.
 */
#include "lobby/view/scene/Download.h"

#include "core/SuspendResumeHandler.h"
#include "lobby/Application.h"
#include "lobby/controller/Download.h"
#include "lobby/model/Download.h"
#include "lobby/view/component/Elements.h"
#include "platform/display/Display.h"

namespace lobby::view::scene {

void Download::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    view()->insert(component::splashBackground());

    auto title = component::text(Application::translate("download", "mandatory"), "header1", "beige", w - 80);
    title->x = 40;
    title->y = h / 2 + 20;
    view()->insert(title);

    bar = component::loadingBar();
    bar.view->x = (w - 540) / 2;
    bar.view->y = h / 2 + 90;
    view()->insert(bar.view);

    progress = component::text("", "text", "beige", w);
    progress->y = h / 2 + 130;
    view()->insert(progress);

    failure = component::text(Application::translate("download", "failed"), "header2", "beige", w - 80);
    failure->x = 40;
    // The same height as the bar, as showFailed() shows only one of the two at a time.
    failure->y = h / 2 + 90;
    view()->insert(failure);
    std::weak_ptr<core::Application> weakLobby = app();
    // Asks the controller only. The bar comes back when the model's failed value changes, not
    // through the press itself.
    retryButton = component::textButton(Application::translate("general", "retry"), "green", [weakLobby] {
        auto lobbyApp = weakLobby.lock();
        if (auto download = lobbyApp ? lobbyApp->getController<controller::Download>("download") : nullptr) download->retry();
    });
    retryButton->x = (w - retryButton->contentWidth()) / 2;
    retryButton->y = h / 2 + 150;
    view()->insert(retryButton);

    auto model = getModel<model::Download>("download");
    model_ = model;
    std::weak_ptr<Download> weakScene = std::static_pointer_cast<Download>(shared_from_this());
    model->failed.subscribe(
        [weakScene](const bool& failed, const bool&) {
            if (auto self = weakScene.lock()) self->showFailed(failed);
        },
        this);
    std::weak_ptr<model::Download> weak = model;
    // The callback gets its own copy of this function and weak pointers to the rest, so it does
    // not need the scene to be alive.
    auto setProgress = bar.setProgress;
    std::weak_ptr<core::widget::Text> weakText = progress;
    model->currentTotalProgress.subscribe(
        [weak, setProgress, weakText](const std::int64_t& current, const std::int64_t&) {
            auto m = weak.lock();
            if (!m) return;
            // The total is read anew at each change of the current value. A change of the total
            // alone does not redraw the bar.
            setProgress(static_cast<double>(current), static_cast<double>(m->maxTotalProgress.get()));
            // The scene's member can keep the text object alive after its removal from the
            // display, so a successful lock is not enough.
            if (auto t = weakText.lock(); t && !t->isRemoved())
                t->setText(model::Download::progressText(current, m->maxTotalProgress.get()), true);
        },
        this);

    // Back from the background, the download takes one more step.
    if (auto handler = core::suspendResumeHandler()) {
        std::weak_ptr<core::Application> weakApp = app();
        // The returned function is the only handle this scene keeps for taking the listener off.
        // The listener itself knows just the application, so if left in place it would go on
        // continuing the download after the scene's end.
        removeResumeListener_ = handler->addResumeListener([weakApp](bool) {
            auto lobbyApp = weakApp.lock();
            if (auto download = lobbyApp ? lobbyApp->getController<controller::Download>("download") : nullptr)
                download->continueDownloading();
        });
    }
}

void Download::onDestroy(const platform::SceneEvent& event) {
    // Empty when there was no handler at creation. Clearing it afterwards keeps a second call from
    // removing the listener twice.
    if (removeResumeListener_) removeResumeListener_();
    removeResumeListener_ = nullptr;
    if (auto m = std::dynamic_pointer_cast<model::Download>(model_.lock())) {
        m->currentTotalProgress.unsubscribe(this);
        m->failed.unsubscribe(this);
    }
    Scene::onDestroy(event);
}

// Bar and progress text form one state, failure text and retry button the other.
void Download::showFailed(bool failed) {
    bar.view->isVisible = !failed;
    progress->isVisible = !failed;
    failure->isVisible = failed;
    retryButton->isVisible = failed;
}

}  // namespace lobby::view::scene
