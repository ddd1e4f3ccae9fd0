/*
 * Runs an achievement prompt through its stages by chained callbacks: show, a hold timer, hide,
 * removal, then the caller's onComplete. While a prompt is up, a frame listener keeps the layer
 * above whatever else reaches the stage. The callbacks hold weak pointers, so none of them keeps a
 * removed layer or prompt alive. Removing the layer stops both the listener and the timer, which
 * is found by the layer's own tag.
 */
#include "game/view/component/achievements/Overlay.h"

#include "core/TaggedTimer.h"
#include "core/application/layer/StageLayers.h"
#include "core/helper.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::achievements {

std::shared_ptr<Overlay> Overlay::create() {
    auto layer = platform::makeDisplayObject<Overlay>();
    layer->tag_ = core::helper::generateId();
    core::application::layer::placeOnStage(layer, core::application::layer::StageLayer::AchievementPrompts);
    return layer;
}

void Overlay::showPrompt(const model::Achievements::Entry& entry, std::function<void()> onComplete) {
    keepInFront(true);
    auto prompt = reached::Prompt::create(entry);
    const auto& display = platform::Display::current();
    const auto box = prompt->childrenBounds();
    // The bounds need not start at 0, so their minimum is subtracted: with a screen 800 wide and a
    // box from -50 to 150, x becomes 300 + 50 = 350 and the left edge lands at 300.
    prompt->setPlace((display.contentWidth() - box.width()) / 2 - box.xMin,
                     display.contentHeight() - BOTTOM_MARGIN - box.height() - box.yMin);
    insert(prompt);
    prompt_ = prompt;
    std::weak_ptr<Overlay> weakSelf = std::static_pointer_cast<Overlay>(shared_from_this());
    std::weak_ptr<reached::Prompt> weakPrompt = prompt;
    prompt->show([weakSelf, weakPrompt, onComplete = std::move(onComplete)] {
        auto self = weakSelf.lock();
        // A removed layer must start no hold timer: onRemove has already cancelled its tag and
        // would not catch a new one.
        if (!self || self->isRemoved()) return;
        core::timer().performWithDelay(
            HOLD_MS,
            [weakPrompt, onComplete](const platform::TimerEvent&) {
                auto shown = weakPrompt.lock();
                if (!shown || shown->isRemoved()) return;
                shown->hide([weakPrompt, onComplete] {
                    auto gone = weakPrompt.lock();
                    if (!gone) return;
                    // The parent is read before removeSelf, which detaches the prompt from it.
                    auto layer = std::dynamic_pointer_cast<Overlay>(gone->parent());
                    gone->removeSelf();
                    // Stops the listener before onComplete, which may show the next prompt; the
                    // other way round, this call would switch off the listener of that new prompt.
                    if (layer) layer->keepInFront(false);
                    if (onComplete) onComplete();
                });
            },
            self->tag_);
    });
}

void Overlay::keepInFront(bool on) {
    if (!platform::Runtime::exists()) return;
    auto& events = platform::Runtime::current().events();
    // Any earlier listener goes first, so repeated calls leave at most one registered; 0 stands
    // for none.
    if (frameListener_) events.removeEventListener(frameListener_);
    frameListener_ = 0;
    if (!on) return;
    core::application::layer::bringToFront(shared_from_this());
    std::weak_ptr<Overlay> weak = std::static_pointer_cast<Overlay>(shared_from_this());
    frameListener_ = events.addEventListener(platform::event::ENTER_FRAME, [weak](const platform::Event&) {
        auto self = weak.lock();
        auto stage = self ? self->parent() : nullptr;
        if (!stage) return false;
        // Only the touch band (finger detectors, flight blockers) stays above the prompts.
        for (int i = stage->numChildren(); i >= 1; --i) {
            // Walks down from the topmost child. With scene, layer, new scene, finger detector,
            // the detector is skipped and the new scene triggers the move; meeting the layer
            // itself first means nothing needs moving.
            auto child = stage->child(i);
            if (child == self) break;
            const auto layer = core::application::layer::stageLayerOf(child.get());
            if (layer == core::application::layer::StageLayer::FingerDetector ||
                layer == core::application::layer::StageLayer::FlightBlocker)
                continue;
            core::application::layer::bringToFront(self);
            // Stops here because the move has changed the child order being walked.
            break;
        }
        return false;
    });
}

void Overlay::onRemove() {
    keepInFront(false);
    if (platform::Runtime::exists()) core::timer().cancel(tag_);
    Group::onRemove();
}

}  // namespace game::view::component::achievements
