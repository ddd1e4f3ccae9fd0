/*
 * Shows and hides a finger through its animator's visibility and pairs a drag with a nearly clear
 * rectangle that listens for touches. A touch that begins hides the finger and starts a timer to
 * show it again, while the move itself runs on. The rectangle is placed on the stage, not inside
 * the finger, so stopDragging() has to remove it explicitly.
 */
#include "game/view/component/tutorial/TutorialDragging.h"

#include "core/TaggedTimer.h"
#include "core/application/layer/StageLayers.h"
#include "core/helper/displayObjectHelper.h"
#include "platform/display/Display.h"

namespace game::view::component::tutorial {

std::shared_ptr<TutorialDragging> TutorialDragging::create() {
    auto finger = platform::makeDisplayObject<TutorialDragging>();
    // Runs after construction because build() calls the virtual hide(), which a base constructor
    // could not dispatch to this class.
    finger->build(LAYOUT);
    return finger;
}

void TutorialDragging::show() {
    if (!core::helper::displayObjectHelper::isValidDisplayObject(animation_)) return;
    animation_->isVisible = true;
    animation_->invalidateContent();
}

void TutorialDragging::hide() {
    if (!core::helper::displayObjectHelper::isValidDisplayObject(animation_)) return;
    animation_->isVisible = false;
    animation_->invalidateContent();
}

void TutorialDragging::startDragging(double startX, double startY, double endX, double endY, int iterations,
                                     std::function<void()> callback) {
    Finger::startDragging(startX, startY, endX, endY, iterations, std::move(callback));
    // A drag started over a running one keeps the detector it has, so just one listens at a time.
    if (!detector_) makeDetector();
}

void TutorialDragging::makeDetector() {
    cancelReshow();
    const auto& display = platform::Display::current();
    detector_ = platform::Rect::create(display.contentWidth(), display.contentHeight());
    detector_->setFillColor(0, 0, 0, 1);
    detector_->alpha = 0.01;
    detector_->name = "tutorialFingerDetector";
    std::weak_ptr<TutorialDragging> weak = std::static_pointer_cast<TutorialDragging>(shared_from_this());
    detector_->addEventListener("touch", [weak](const platform::DisplayEvent& e) {
        auto self = weak.lock();
        if (!self || !self->isValid() || e.phase != "began") return false;
        self->hide();
        // Dropping the earlier timer makes the delay count from the latest touch: touches at 0 and
        // 5000 ms bring the finger back at 13000 ms, not at 8000.
        self->cancelReshow();
        self->reshow_ = core::timer().performWithDelay(
            RESHOW_HAND_AFTER_MS,
            [weak](const platform::TimerEvent&) {
                if (auto s = weak.lock(); s && s->isValid()) {
                    // This timer has fired, so its handle is cleared and a later cancelReshow()
                    // has nothing to cancel.
                    s->reshow_.reset();
                    s->show();
                }
            },
            self->tag_);
        return false;
    });
    core::application::layer::placeOnStage(detector_, core::application::layer::StageLayer::FingerDetector);
}

void TutorialDragging::cancelReshow() {
    if (reshow_ && platform::Runtime::exists()) core::timer().cancel(*reshow_);
    reshow_.reset();
}

void TutorialDragging::stopDragging() {
    Finger::stopDragging();
    if (!detector_) return;
    detector_->removeEventListeners("touch");
    detector_->removeSelf();
    cancelReshow();
    detector_.reset();
}

void TutorialDragging::startTapping(std::optional<double> fx, std::optional<double> fy) { playAt(fx, fy); }

void TutorialDragging::stopTapping() { pauseAnimation(); }

void TutorialDragging::onRemove() {
    stopDragging();
    stopTapping();
    // The base calls the virtual stopDragging() again; with detector_ already reset, that second
    // call returns early.
    Finger::onRemove();
}

}  // namespace game::view::component::tutorial
