/*
 * Moves a mask sheet over a display object so that one of its frames at a time lies in place.
 * create stores the configuration and applies the sheet at frame 1; runMask sets the direction,
 * and step then advances the frame and starts the next one-shot timer until the run passes either
 * end. After syncWithSprite the sprite's events call step in place of the timer. Object and sprite
 * are held by weak pointers, and the callbacks hold the mask the same way, so none of them keeps
 * another alive.
 */
#include "game/view/element/mask/AnimatedMask.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "core/helper/errorReport.h"
#include "game/view/effect/Sprite.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element::mask {

std::shared_ptr<AnimatedMask> AnimatedMask::create(const platform::DisplayObjectPtr& displayObject, const std::string& maskSheetName,
                                                   const std::optional<MaskConfig>& config) {
    auto m = std::make_shared<AnimatedMask>();
    if (!displayObject || !config) {
        core::helper::errorReport::logError("displayObject or config is nil!");
        return m;
    }
    m->object_ = displayObject;
    // At least 1, because setAnimatedMask divides the time by the count.
    m->count_ = std::max(1, config->count.value_or(1));
    m->time_ = config->time.value_or(1000);
    m->scaleX_ = config->scaleX.value_or(1);
    m->scaleY_ = config->scaleY.value_or(1);
    m->offsetX_ = config->offsetX.value_or(0);
    m->offsetY_ = config->offsetY.value_or(0);
    std::weak_ptr<AnimatedMask> weak = m;
    displayObject->addEventListener("finalize", [weak](const platform::DisplayEvent&) {
        if (auto self = weak.lock()) {
            self->stopTimer();
            self->object_.reset();
        }
        return false;
    });
    m->setAnimatedMask(maskSheetName);
    return m;
}

void AnimatedMask::setAnimatedMask(const std::string& maskSheetName) {
    auto object = object_.lock();
    if (!object) return;
    info_ = effect::sheets::descriptor(maskSheetName + "_mask");
    maskFile_ = effect::sheets::maskFile(maskSheetName);
    synced_ = false;
    frame_ = 1;
    // A time of 800 over 20 frames gives 800 / 20 - 5 = 35 ms a step.
    frameMs_ = time_ / count_ - 5;
    // With no direction, a step still pending from an earlier run returns without moving the new
    // sheet.
    direction_ = 0;
    object->setMask(maskFile_);
    object->maskScaleX = scaleX_;
    object->maskScaleY = scaleY_;
    setMaskFrame(1);
}

void AnimatedMask::setMaskFrame(int frameIndex) {
    auto object = object_.lock();
    if (!object || !info_) return;
    const auto* f = info_->frame(frameIndex);
    if (!f) return;
    // The shift is measured from the middle of the sheet: at scale 1 and offset 0, a sheet 400
    // wide with a frame x of 100 gives 200 - 100 = 100. The offset is added after scaling, so it
    // is not scaled itself.
    object->maskX = (info_->sheetContentWidth() / 2 - f->x) * scaleX_ + offsetX_;
    object->maskY = (info_->sheetContentHeight() / 2 - f->y) * scaleY_ + offsetY_;
}

void AnimatedMask::runMask(bool playReverse) {
    frame_ = playReverse ? count_ : 1;
    direction_ = playReverse ? -1 : 1;
    resumeMask();
}

void AnimatedMask::resumeMask() {
    if (object_.expired()) {
        core::helper::errorReport::logError("displayObject is nil");
        return;
    }
    setMaskFrame(frame_);
    // A synchronised mask waits for the sprite's next event. After a finished run the direction is
    // 0, so resuming shows the current frame again and the step that follows does nothing.
    if (!synced_) startTimer();
}

bool AnimatedMask::hasPendingStep() const {
    return timer_ && platform::Runtime::exists() && platform::runtime().timers().isPending(timer_);
}

void AnimatedMask::stopTimer() {
    if (timer_ && platform::Runtime::exists()) platform::runtime().timers().cancel(timer_);
    timer_ = {};
}

void AnimatedMask::startTimer() {
    stopTimer();
    std::weak_ptr<AnimatedMask> weak = weak_from_this();
    // The delay falls below 0 when a frame has less than 5 ms, as with 100 / 25 - 5 = -1, and is
    // then raised to 0.
    timer_ = platform::runtime().timers().performWithDelay(std::max(0.0, frameMs_), [weak](const platform::TimerEvent&) {
        if (auto self = weak.lock()) self->step();
    });
}

void AnimatedMask::step() {
    if (direction_ == 0 || object_.expired()) return;
    // With hard sync the sprite's own frame is copied, and the direction is not cleared at the
    // ends, so the mask follows a looping sprite round. Otherwise the mask counts for itself.
    if (auto sprite = hardSync_.lock()) {
        frame_ = sprite->sprite()->frame();
    } else {
        frame_ += direction_;
        // The last frame shown stays: with 3 frames, a forward run goes from 3 to 4, is set back
        // to 3 and stops.
        if (frame_ < 1) {
            frame_ = 1;
            direction_ = 0;
        } else if (frame_ > count_) {
            frame_ = count_;
            direction_ = 0;
        }
    }
    setMaskFrame(frame_);
    if (direction_ != 0 && !synced_) startTimer();
}

void AnimatedMask::syncWithSprite(const std::shared_ptr<effect::Sprite>& spriteObject, bool shouldHardSyncFrame) {
    if (!spriteObject) {
        core::helper::errorReport::logError("Cannot sync with nil spriteObject");
        return;
    }
    synced_ = true;
    // A timer step left pending would move the mask once more beside the sprite's events.
    stopTimer();
    if (shouldHardSyncFrame) hardSync_ = spriteObject;
    std::weak_ptr<AnimatedMask> weak = weak_from_this();
    spriteObject->sprite()->addEventListener("sprite", [weak](const platform::DisplayEvent& e) {
        if (e.phase != "next" && e.phase != "loop") return false;
        if (auto self = weak.lock()) self->step();
        return false;
    });
}

namespace {
std::shared_ptr<core::animator::AnimatorMask> build(const core::animator::MaskOptions& o) {
    MaskConfig c{.count = o.count, .time = o.time, .scaleX = o.scaleX, .scaleY = o.scaleY, .offsetX = o.offsetX, .offsetY = o.offsetY};
    return AnimatedMask::create(o.target, o.filename, c);
}
}  // namespace

ORV_REGISTER_CLASS(core::animator::MASK_CLASS, core::animator::AnimatorMask, [](const core::animator::MaskOptions& o) { return build(o); });

}  // namespace game::view::element::mask
