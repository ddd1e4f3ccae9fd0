/*
 * Lays two fills over an empty bar and shows one at a time: full_ normally, pausedFill_ while
 * paused. setPaused() swaps them and starts the timer that lets blink() fade the paused fill down
 * and up. The timer and the fades share tag_, which is unique to the bar, so one tag cancels both
 * on resuming and on removal.
 */
#include "game/view/component/download/LoadingBar.h"

#include <cmath>

#include "core/AssetLoader.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::download {

std::shared_ptr<LoadingBar> LoadingBar::create() {
    auto bar = platform::makeDisplayObject<LoadingBar>();
    bar->tag_ = "download.bar." + core::helper::generateId();
    bar->insert(core::AssetLoader::instance().newImageRect("game/assets/img/download/loadingbar_empty.png", WIDTH, HEIGHT));
    bar->full_ = element::FillFrame::create("game/assets/img/download/loadingbar_full.png", WIDTH, HEIGHT);
    bar->pausedFill_ = element::FillFrame::create("game/assets/img/download/loadingbar_paused.png", WIDTH, HEIGHT);
    bar->pausedFill_->isVisible = false;
    bar->insert(bar->full_);
    bar->insert(bar->pausedFill_);
    bar->setProgress(0, 0);
    return bar;
}

void LoadingBar::setProgress(double current, double total) {
    // Rounded down to whole units; a total of 0 shows nothing and avoids the division. Both fills
    // get the width, so a pause keeps the progress in place.
    const double w = total > 0 ? std::floor(WIDTH * current / total) : 0;
    full_->setShownWidth(w);
    pausedFill_->setShownWidth(w);
}

void LoadingBar::setPaused(bool paused) {
    // A repeated call must not restart the blinking.
    if (paused == paused_) return;
    paused_ = paused;
    full_->isVisible = !paused;
    pausedFill_->isVisible = paused;
    if (!platform::Runtime::exists()) return;
    core::timer().cancel(tag_);
    platform::runtime().transitions().cancelTag(tag_);
    // A cancelled fade can stop at any alpha, so the next pause starts from full.
    pausedFill_->alpha = 1;
    if (!paused) return;
    std::weak_ptr<LoadingBar> weak = std::static_pointer_cast<LoadingBar>(shared_from_this());
    core::timer().performWithDelay(
        BLINK_INTERVAL_MS,
        [weak](const platform::TimerEvent&) {
            if (auto self = weak.lock()) self->blink();
        },
        0, tag_);
}

void LoadingBar::blink() {
    if (isRemoved() || !paused_) return;
    platform::TransitionParams fade;
    // The direction comes from the present alpha: at 1 it fades down, at anything lower back up to
    // 1.
    fade.properties = {{"alpha", pausedFill_->alpha < 1 ? 1.0 : BLINK_LOW_ALPHA}};
    fade.time = BLINK_FADE_MS;
    fade.tag = tag_;
    platform::runtime().transitions().to(pausedFill_, std::move(fade));
}

void LoadingBar::onRemove() {
    if (platform::Runtime::exists()) {
        core::timer().cancel(tag_);
        platform::runtime().transitions().cancelTag(tag_);
    }
    Group::onRemove();
}

}  // namespace game::view::component::download
