/*
 * Watches three values of the download model to learn when its own bundle is being fetched and
 * when it is complete. The bundle name starts and stops the spinning and the following of file
 * progress, while the finished amount and the maximum are cached in forcedDone_ and forcedMax_.
 * Those cached numbers decide about completion; the ring is drawn from the model's current ones.
 */
#include "game/view/component/download/ForcedLoadingButton.h"

#include "core/ClassRegistry.h"
#include "core/Application.h"
#include "core/TaggedTimer.h"

namespace game::view::component::download {

ORV_REGISTER_CLASS("game.view.component.download.ForcedLoadingButton", platform::DisplayObject,
                   [](const std::string& bundleName) { return ForcedLoadingButton::create(bundleName); });

std::shared_ptr<ForcedLoadingButton> ForcedLoadingButton::create(const std::string& bundleName, std::shared_ptr<model::Download> model) {
    return make<ForcedLoadingButton>(bundleName, modelOr(std::move(model)));
}

void ForcedLoadingButton::addSubscriptions() {
    auto m = model_.lock();
    if (!m) return;
    std::weak_ptr<ForcedLoadingButton> weak = std::static_pointer_cast<ForcedLoadingButton>(shared_from_this());
    // The notices come in the order of the sets, so the maximum seen is the one of the bundle whose
    // progress follows, even once the controller has moved on to the next bundle.
    m->maxForcedProgress.subscribe(
        [weak](const std::int64_t& max, const std::int64_t&) {
            if (auto self = weak.lock()) self->forcedMax_ = max;
        },
        this);
    m->currentForcedProgress.subscribe(
        [weak](const std::int64_t& done, const std::int64_t&) {
            if (auto self = weak.lock()) self->onForcedProgress(done);
        },
        this);
    // Subscribed last, because onBundle() compares the two cached numbers: a notice delivered
    // while subscribing finds them already filled in.
    m->currentForcedBundle.subscribe(
        [weak](const std::string& bundle, const std::string&) {
            if (auto self = weak.lock()) self->onBundle(bundle);
        },
        this);
}

void ForcedLoadingButton::onForcedProgress(std::int64_t done) {
    forcedDone_ = done;
    // The progress values are shared by all forced bundles, so they count only while this button
    // follows. With a maximum of 500, a notice of 500 completes its own bundle, but the same
    // notice during another bundle is merely stored.
    if (isFollowingProgress() && forcedDone_ >= forcedMax_) removeWhenComplete();
}

void ForcedLoadingButton::removeWhenComplete() {
    if (isRemoved()) return;
    if (!building_) {
        removeSelf();
        return;
    }
    // Already complete while being made: the caller still inserts it, so it goes right after.
    pause();
    std::weak_ptr<ForcedLoadingButton> weak = std::static_pointer_cast<ForcedLoadingButton>(shared_from_this());
    core::timer().performWithDelay(0, [weak](const platform::TimerEvent&) {
        if (auto self = weak.lock(); self && !self->isRemoved()) self->removeSelf();
    });
}

void ForcedLoadingButton::onBundle(const std::string& bundle) {
    auto m = model_.lock();
    if (!m || isRemoved()) return;
    // Another bundle's turn halts the button without removing it, so it can start again when its
    // own name comes up.
    if (bundle != bundleName_) {
        pause();
        stopFollowing();
        return;
    }
    // A repeated notice of the same name leaves the running animation and subscription as they
    // are.
    if (isFollowingProgress()) return;
    // Also holds when both are 0, so a bundle with nothing to fetch counts as complete.
    if (forcedDone_ >= forcedMax_) {
        removeWhenComplete();
        return;
    }
    play();
    followFileProgress();
}

void ForcedLoadingButton::showProgress() {
    auto m = model_.lock();
    if (!m) return;
    const auto done = m->currentForcedProgress.get(), max = m->maxForcedProgress.get();
    // The running file is added to the finished amount: 200 and 100 of 600 fill half the ring.
    updateProgress(static_cast<double>(done + m->currentFileProgress.get()), static_cast<double>(max));
}

void ForcedLoadingButton::onRemove() {
    // All three go before the base method, which resets model_ and would leave no way to reach
    // them.
    if (auto m = model_.lock()) {
        m->currentForcedBundle.unsubscribe(this);
        m->maxForcedProgress.unsubscribe(this);
        m->currentForcedProgress.unsubscribe(this);
    }
    AbstractLoadingButton::onRemove();
}

}  // namespace game::view::component::download
