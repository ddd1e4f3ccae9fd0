/*
 * Turns the model's downloadStatus into spinning or standing still, and draws the ring from the
 * overall progress. The status subscription is held until removal, while file progress is followed
 * only during IN_PROGRESS. A factory registered under the type name creates the button with the
 * default model.
 */
#include "game/view/component/download/BackgroundLoadingButton.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"

namespace game::view::component::download {

ORV_REGISTER_CLASS("game.view.component.download.BackgroundLoadingButton", platform::DisplayObject,
                   [] { return BackgroundLoadingButton::create(); });

std::shared_ptr<BackgroundLoadingButton> BackgroundLoadingButton::create(std::shared_ptr<model::Download> model) {
    return make<BackgroundLoadingButton>(modelOr(std::move(model)));
}

void BackgroundLoadingButton::addSubscriptions() {
    auto m = model_.lock();
    if (!m) return;
    std::weak_ptr<BackgroundLoadingButton> weak = std::static_pointer_cast<BackgroundLoadingButton>(shared_from_this());
    m->downloadStatus.subscribe(
        [weak](const int& status, const int&) {
            if (auto self = weak.lock()) self->onStatus(status);
        },
        this);
}

void BackgroundLoadingButton::onStatus(int status) {
    auto m = model_.lock();
    if (!m || isRemoved()) return;
    // Every status but IN_PROGRESS ends here, and the ring keeps the last frame it showed.
    if (status != model::Download::IN_PROGRESS) {
        pause();
        stopFollowing();
        return;
    }
    play();
    // A repeated IN_PROGRESS adds no second subscription, as this returns when already following.
    followFileProgress();
}

void BackgroundLoadingButton::showProgress() {
    auto m = model_.lock();
    if (!m) return;
    // The running file is added to the total: 400 and 100 of 1000 is one half, which is ring frame
    // 26.
    updateProgress(static_cast<double>(m->currentTotalProgress.get() + m->currentFileProgress.get()),
                   static_cast<double>(m->maxTotalProgress.get()));
}

bool BackgroundLoadingButton::tap() {
    auto app = core::gameApplication();
    // The tap counts as taken even when there is no view to open the popup in.
    if (!app || !app->view) return true;
    core::application::layer::OverlayOptions o;
    o.params = {{"model", "download"}};
    app->view->showOverlay("general.BackgroundDownload", o);
    return true;
}

void BackgroundLoadingButton::onRemove() {
    // Done first, because the base method lets go of model_.
    if (auto m = model_.lock()) m->downloadStatus.unsubscribe(this);
    AbstractLoadingButton::onRemove();
}

}  // namespace game::view::component::download
