/*
 * Shows how far a download has come and lets the player pause, resume or dismiss the popup.
 * createContent builds the widgets and subscribes to two fields of the download model: a change of
 * file progress leads to showProgress, a change of status to showStatus, which refreshes the
 * numbers too. The pause and resume buttons call the controller and switch the display at once,
 * without waiting for the model. beforeHide mutes the callbacks, and onDestroy or the destructor
 * removes the subscriptions.
 */
#include "game/view/overlay/general/BackgroundDownload.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/controller/Download.h"
#include "game/model/Download.h"
#include "game/model/Translate.h"
#include "game/view/element/button/Text.h"

namespace game::view::overlay::general {

ORV_REGISTER_CLASS("game.view.overlay.general.BackgroundDownload", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<BackgroundDownload>(); });

namespace {
// Names no overlay, so the view manager decides which one goes; nothing happens without an
// application.
void hideOverlay() {
    if (auto gameApp = core::gameApplication()) gameApp->view->hideOverlay();
}
}  // namespace

BackgroundDownload::BackgroundDownload() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeOnTapEmpty = true;
}

// Covers a popup that goes away without onDestroy. If onDestroy has run, model_ is already empty
// and nothing is unsubscribed a second time.
BackgroundDownload::~BackgroundDownload() { stopFollowing(); }

std::optional<std::string> BackgroundDownload::getTitle(const nlohmann::json&) {
    return model::translate("download", "backgroundHeader");
}

std::shared_ptr<model::Download> BackgroundDownload::model() const {
    auto gameApp = core::gameApplication();
    return gameApp ? gameApp->getModel<model::Download>("download") : nullptr;
}

std::shared_ptr<controller::Download> BackgroundDownload::controller() const {
    auto gameApp = core::gameApplication();
    return gameApp ? gameApp->getController<controller::Download>("download") : nullptr;
}

// Must run on an object already owned by a shared_ptr, since shared_from_this throws otherwise; it
// therefore cannot be called from the constructor.
std::shared_ptr<platform::Group> BackgroundDownload::createContent() {
    auto group = Popup::createContent();
    const double cw = options.contentWidth, ch = options.contentHeight;
    core::widget::TextOptions textOptions;
    textOptions.fontSize = "text";
    textOptions.fontColor = "darkGrey";
    textOptions.width = cw;
    textOptions.multiline = true;
    textOptions.horizontalAlign = "center";
    auto description = core::widget::Text::create(model::translate("download", "backgroundDescription"), textOptions);
    group->insert(description);

    bar_ = component::download::LoadingBar::create();
    bar_->x = (cw - component::download::LoadingBar::WIDTH) / 2;
    // Placed under the measured description, so a longer translation pushes the bar and the
    // progress text down. The buttons are placed from the bottom edge and do not move with them.
    bar_->y = description->contentHeight() + 10;
    group->insert(bar_);
    textOptions.width = cw;
    textOptions.height = 30;
    textOptions.multiline = false;
    progress_ = core::widget::Text::create("", textOptions);
    progress_->y = bar_->y + component::download::LoadingBar::HEIGHT + 10;
    group->insert(progress_);

    // The handlers hold a weak pointer because the popup owns the buttons; a strong one would form
    // a cycle and keep the popup alive.
    std::weak_ptr<BackgroundDownload> weak = std::static_pointer_cast<BackgroundDownload>(shared_from_this());
    pause_ = element::button::Text::create({.color = "red", .text = model::translate("download", "pause"), .onPress = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto c = self->controller()) c->pauseDownload();
        self->showStatus(core::application::DownloadModel::PAUSED);
    }});
    resume_ = element::button::Text::create({.color = "gold", .text = model::translate("download", "resume"), .onPress = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto c = self->controller()) c->resumeDownload();
        self->showStatus(core::application::DownloadModel::IN_PROGRESS);
    }});
    auto ok = element::button::Text::create({.text = model::translate("download", "ok"), .onPress = [] { hideOverlay(); }});
    ok_ = ok;
    // Pause and resume share the bottom left place; showStatus makes one of them visible and hides
    // the other.
    for (const auto& b : {pause_, resume_}) {
        b->x = 0;
        b->y = ch - b->contentHeight();
        group->insert(b);
    }
    ok_->x = cw - ok->contentWidth();
    ok_->y = ch - ok->contentHeight();
    ok->setBorder(20);  // a larger touch area around the same place
    group->insert(ok_);

    if (auto m = model()) {
        model_ = m;
        // Set before subscribing, so that a callback arriving during subscribe passes the
        // following_ check.
        following_ = true;
        // The last argument, this, is the key that stopFollowing later unsubscribes with. The
        // lambda itself reaches the popup through the weak pointer.
        m->currentFileProgress.subscribe(
            [weak](const std::int64_t&, const std::int64_t&) {
                if (auto self = weak.lock(); self && self->following_) self->showProgress();
            },
            this);
        m->downloadStatus.subscribe(
            [weak](const int& status, const int&) {
                if (auto self = weak.lock(); self && self->following_) self->showStatus(status);
            },
            this);
    } else {
        // With no model there is no status to read, so the pause button is shown. showProgress
        // then returns early and the progress text stays empty.
        showStatus(core::application::DownloadModel::IN_PROGRESS);
    }
    return group;
}

void BackgroundDownload::showProgress() {
    auto m = model_.lock();
    if (!m || !bar_) return;
    // The sum joins the running total and the part of the current file: a total of 10 and a file
    // progress of 2 with a maximum of 40 show as 12 of 40. Just the file progress is subscribed
    // to; the other two values are read at that moment.
    const auto done = m->currentTotalProgress.get() + m->currentFileProgress.get();
    const auto total = m->maxTotalProgress.get();
    bar_->setProgress(static_cast<double>(done), static_cast<double>(total));
    progress_->setText(core::application::DownloadModel::progressText(done, total), true);
}

// Needs the buttons and the bar to exist, so createContent calls it, or subscribes it, after
// building them.
void BackgroundDownload::showStatus(int status) {
    using M = core::application::DownloadModel;
    if (status == M::DONE) {
        hideOverlay();
        return;
    }
    // A status other than IN_PROGRESS offers resume, not just PAUSED. The bar reacts to those two
    // alone and keeps its previous look for others.
    pause_->isVisible = status == M::IN_PROGRESS;
    resume_->isVisible = status != M::IN_PROGRESS;
    if (status == M::IN_PROGRESS) bar_->setPaused(false);
    if (status == M::PAUSED) bar_->setPaused(true);
    showProgress();
}

void BackgroundDownload::stopFollowing() {
    // Cleared first, so a callback that still arrives is ignored while the subscriptions are being
    // removed.
    following_ = false;
    if (auto m = model_.lock()) {
        m->currentFileProgress.unsubscribe(this);
        m->downloadStatus.unsubscribe(this);
    }
    model_.reset();
}

void BackgroundDownload::beforeHide(const OverlayEvent& event) {
    following_ = false;  // progress changes while hiding are ignored
    Popup::beforeHide(event);
}

void BackgroundDownload::onDestroy(const OverlayEvent& event) {
    stopFollowing();
    Popup::onDestroy(event);
}

}  // namespace game::view::overlay::general
