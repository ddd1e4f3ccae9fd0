#include "game/view/component/download/BackgroundLoadingButton.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"

namespace game::view::component::download {

ORV_REGISTER_CLASS("game.view.component.download.BackgroundLoadingButton", platform::DisplayObject,
                   [] { return BackgroundLoadingButton::create(); });

std::shared_ptr<BackgroundLoadingButton> BackgroundLoadingButton::create(std::shared_ptr<model::Download> model) {
    if (!model) {
        if (auto app = core::gameApplication()) model = app->getModel<model::Download>("download");
    }
    return make<BackgroundLoadingButton>(std::move(model));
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
    if (status != model::Download::IN_PROGRESS) {
        pause();
        stopFollowing();
        return;
    }
    play();
    if (following_) return;
    following_ = true;
    std::weak_ptr<BackgroundLoadingButton> weak = std::static_pointer_cast<BackgroundLoadingButton>(shared_from_this());
    m->currentFileProgress.subscribe(
        [weak](const std::int64_t&, const std::int64_t&) {
            if (auto self = weak.lock()) self->showProgress();
        },
        this);
}

void BackgroundLoadingButton::showProgress() {
    auto m = model_.lock();
    if (!m || !following_) return;
    updateProgress(static_cast<double>(m->currentTotalProgress.get() + m->currentFileProgress.get()),
                   static_cast<double>(m->maxTotalProgress.get()));
}

void BackgroundLoadingButton::stopFollowing() {
    if (!following_) return;
    following_ = false;
    if (auto m = model_.lock()) m->currentFileProgress.unsubscribe(this);
}

bool BackgroundLoadingButton::tap() {
    auto app = core::gameApplication();
    if (!app || !app->view) return true;
    core::application::layer::OverlayOptions o;
    o.params = {{"model", "download"}};
    app->view->showOverlay("general.BackgroundDownload", o);
    return true;
}

void BackgroundLoadingButton::onRemove() {
    stopFollowing();
    if (auto m = model_.lock()) m->downloadStatus.unsubscribe(this);
    model_.reset();
    AbstractLoadingButton::onRemove();
}

}  // namespace game::view::component::download
