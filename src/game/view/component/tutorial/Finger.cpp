/*
 * Moves one animator by a chain of transitions: each leg, once complete, places the animator back
 * at the start point and begins the next, until the count runs out. How the finger appears and
 * disappears is left to the subclass. build() must come first, as it sets the animator and the tag
 * that the other methods rely on.
 */
#include "game/view/component/tutorial/Finger.h"

#include <cmath>

#include "core/helper.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::tutorial {

void Finger::build(const std::string& layout) {
    tag_ = "tutorialFinger." + core::helper::generateId();
    animation_ = core::animator::Animator::create(layout);
    insert(animation_);
    hide();
    animation_->pause();
}

void Finger::playAt(std::optional<double> fx, std::optional<double> fy) {
    if (!animation_ || !animation_->isValid()) return;
    if (fx) animation_->x = *fx;
    if (fy) animation_->y = *fy;
    show();
    animation_->resume();
}

void Finger::pauseAnimation() {
    if (animation_ && animation_->isValid()) animation_->pause();
}

void Finger::startDragging(double startX, double startY, double endX, double endY, int iterations, std::function<void()> callback) {
    if (!animation_ || !animation_->isValid()) return;
    // Ends a chain that is still running; otherwise two chains would move the same animator.
    platform::runtime().transitions().cancelTag(tag_);
    show();
    moving_ = true;
    // A negative count becomes 0, the endless case. The legs share one callback object instead of
    // copying the function.
    moveOnce(startX, startY, endX, endY, iterations <= 0 ? 0 : iterations, std::make_shared<std::function<void()>>(std::move(callback)));
}

void Finger::moveOnce(double sx, double sy, double ex, double ey, int remaining, std::shared_ptr<std::function<void()>> callback) {
    animation_->x = sx;
    animation_->y = sy;
    animation_->invalidateContent();
    std::weak_ptr<Finger> weak = std::static_pointer_cast<Finger>(shared_from_this());
    platform::TransitionParams p;
    p.properties = {{"x", ex}, {"y", ey}};
    // From (0, 0) to (300, 400) is 500 units, so 500 / 0.25 = 2000 ms.
    p.time = std::hypot(ex - sx, ey - sy) / DRAG_SPEED_PIXEL_PER_MS;
    p.transition = "inOutQuad";
    p.tag = tag_;
    p.onComplete = [weak, sx, sy, ex, ey, remaining, callback] {
        auto self = weak.lock();
        if (!self || !self->isValid() || !self->animation_ || !self->animation_->isValid()) return;
        // A count of 3 goes 3, 2, 1 and ends here after the third leg, while 0 stays 0.
        if (remaining == 1) {
            self->moving_ = false;
            if (*callback) (*callback)();
            return;
        }
        self->moveOnce(sx, sy, ex, ey, remaining == 0 ? 0 : remaining - 1, callback);
    };
    platform::runtime().transitions().to(animation_, std::move(p));
}

void Finger::stopDragging() {
    moving_ = false;
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(tag_);
}

void Finger::onRemove() {
    stopDragging();
    pauseAnimation();
    Group::onRemove();
}

}  // namespace game::view::component::tutorial
