/*
 * Assembles the animation, the ring and the touch handler that the download buttons share, then
 * hands over to the subclass through addSubscriptions(). following_ guards the file-progress
 * subscription, which is taken at most once at a time and passes its notices to showProgress().
 * build() is called from make() after construction, since it needs shared_from_this() and the
 * subclass's overrides.
 */
#include "game/view/component/download/AbstractLoadingButton.h"

#include "core/Application.h"
#include "game/view/effect/Features.h"

namespace game::view::component::download {

// May still give null when there is no application; such a button is built but follows nothing.
std::shared_ptr<model::Download> AbstractLoadingButton::modelOr(std::shared_ptr<model::Download> model) {
    if (model) return model;
    auto app = core::gameApplication();
    return app ? app->getModel<model::Download>("download") : nullptr;
}

void AbstractLoadingButton::build() {
    animation_ = effect::featureSprite("download.ButtonAnimation");
    animation_->x = ANIMATION_X;
    animation_->y = ANIMATION_Y;
    insert(animation_);
    ring_ = effect::featureSprite("download.CircleProgress");
    insert(ring_);
    // Set before addSubscriptions(), so that it cannot overwrite progress reported while
    // subscribing.
    updateProgress(0, 0);
    touch_ = std::make_unique<core::TouchHandler>(shared_from_this());
    // The touch stays with the button: nothing below starts one under it.
    touch_->addTouchListener("onBegin", [](const core::TouchEvent&) { return true; });
    touch_->addTouchListener("onTap", [this](const core::TouchEvent&) { return tap(); });
    addSubscriptions();
}

void AbstractLoadingButton::updateProgress(double current, double max) {
    if (ring_) ring_->sprite()->sprite()->setFrame(effect::download::circleProgressFrame(current, max));
}

int AbstractLoadingButton::progressFrame() const { return ring_ ? ring_->sprite()->sprite()->frame() : 0; }

bool AbstractLoadingButton::isAnimating() const { return animation_ && animation_->sprite()->sprite()->isPlaying(); }

void AbstractLoadingButton::play() {
    if (animation_ && !isRemoved()) animation_->sprite()->sprite()->play();
}

void AbstractLoadingButton::pause() {
    if (animation_) animation_->sprite()->sprite()->pause();
}

void AbstractLoadingButton::followFileProgress() {
    auto m = model_.lock();
    if (following_ || !m) return;
    // Raised before subscribing, because the listener ignores notices while the flag is down.
    following_ = true;
    std::weak_ptr<AbstractLoadingButton> weak = std::static_pointer_cast<AbstractLoadingButton>(shared_from_this());
    m->currentFileProgress.subscribe(
        [weak](const std::int64_t&, const std::int64_t&) {
            if (auto self = weak.lock(); self && self->following_ && !self->isRemoved()) self->showProgress();
        },
        this);
}

void AbstractLoadingButton::stopFollowing() {
    if (!following_) return;
    following_ = false;
    if (auto m = model_.lock()) m->currentFileProgress.unsubscribe(this);
}

void AbstractLoadingButton::onRemove() {
    // Has to precede the reset of model_, which it needs to unsubscribe. Subclasses drop their own
    // subscriptions before calling this method for the same reason.
    stopFollowing();
    model_.reset();
    touch_.reset();
    Group::onRemove();
}

}  // namespace game::view::component::download
