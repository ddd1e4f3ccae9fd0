/*
 * Builds a tutorial text panel, places it on the screen and runs its appearance, its marker
 * shimmer and its end. create() builds the box at alpha 0 and then calls fadeIn(), at once or from
 * a delay timer. fadeIn() starts the alpha transition and, if there is a marker, the chain of
 * shimmer timers. The flag shimmering_ and the shared tag_ tie these together: callbacks that are
 * already scheduled check the flag, while cancelling goes by the tag.
 */
#include "game/view/component/tutorial/TutorialTextBox.h"

#include "core/AssetLoader.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "core/widget/Text.h"
#include "game/view/effect/codeEffect/BloomEffect.h"
#include "game/view/element/box/RepeatBox.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::tutorial {

std::shared_ptr<TutorialTextBox> TutorialTextBox::create(const std::string& msg, BoxPosition x, BoxPosition y,
                                                         bool delayAppearance, std::function<void()> callbackWhenVisible,
                                                         bool displayTapToContinueText, double textHeightOffset,
                                                         double boxWidth) {
    auto box = platform::makeDisplayObject<TutorialTextBox>();
    // The tag must be set before anything is scheduled, because the delay timer, the fade
    // transition and the shimmer timers carry it and onRemove() cancels by it.
    box->tag_ = "tutorialTextBox." + core::helper::generateId();
    box->delayAppearance_ = delayAppearance;
    box->build(msg, x, y, displayTapToContinueText, textHeightOffset, boxWidth);
    box->alpha = 0;
    if (!delayAppearance) {
        box->fadeIn(std::move(callbackWhenVisible));
    } else {
        // The timer holds only a weak pointer, so a pending appearance does not keep the box
        // alive. If the box is gone or invalid by then, callbackWhenVisible is dropped without
        // being called.
        std::weak_ptr<TutorialTextBox> weak = box;
        core::timer().performWithDelay(
            APPEARANCE_DELAY,
            [weak, cb = std::move(callbackWhenVisible)](const platform::TimerEvent&) mutable {
                if (auto self = weak.lock(); self && self->isValid()) self->fadeIn(std::move(cb));
            },
            box->tag_);
    }
    return box;
}

void TutorialTextBox::build(const std::string& msg, const BoxPosition& xPos, const BoxPosition& yPos, bool tapToContinue,
                            double textHeightOffset, double boxWidth) {
    auto textGroup = platform::Group::create();
    // BOX_WIDTH - TEXT_WIDTH is the fixed side space of 1.5 * 55 = 82.5, so the text width follows
    // the box: 812 gives 729.5 and a boxWidth of 600 gives 517.5.
    textGroup->insert(core::widget::Text::create(msg, {.width = boxWidth - (BOX_WIDTH - TEXT_WIDTH),
                                                       .multiline = true,
                                                       .fontSize = "header3",
                                                       .fontColor = "darkGrey",
                                                       .horizontalAlign = "left"}));
    textGroup->x = TEXT_OFFSET_X;
    textGroup->y = TEXT_OFFSET_Y;
    insert(textGroup);
    if (tapToContinue) {
        marker_ = core::AssetLoader::instance().newImageRect(MARKER_IMAGE, MARKER_WIDTH, MARKER_HEIGHT);
        insert(marker_);
    }
    // The height follows the wrapped text: a text 100 high with no offset gives 100 + 90 = 190, or
    // 222 with the marker's extra 32.
    const double height = textGroup->contentHeight() + textHeightOffset + BOX_HEIGHT_ADD + (marker_ ? MARKER_HEIGHT_ADD : 0);
    auto box = element::box::RepeatBox::create({.width = boxWidth, .height = height});
    insert(box);
    if (marker_) {
        marker_->x = box->contentWidth() - MARKER_RIGHT;
        marker_->y = box->contentHeight() - MARKER_BOTTOM;
    }
    // The panel can be made only once the text height is known, so it is inserted last and then
    // moved behind the text and the marker.
    box->toBack();

    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    // Read after all children are in, since the placement below depends on the final size of the
    // whole group.
    const double width = contentWidth(), boxHeight = contentHeight();
    // A string other than "left" or "right" centres the box with the standard offset. With w =
    // 1200 and width = 800, "right" gives 380, "center" gives 200 - 90 = 110, and a numeric offset
    // of 30 gives 230.
    if (const auto* a = std::get_if<std::string>(&xPos))
        x = *a == "left" ? SCREEN_EDGE_MARGIN : *a == "right" ? w - width - SCREEN_EDGE_MARGIN : w / 2 - width / 2 + STANDARD_X_OFFSET;
    else
        x = w / 2 - width / 2 + std::get<double>(xPos);
    // The same scheme for y: other strings centre the box, here with a standard offset of 0.
    if (const auto* a = std::get_if<std::string>(&yPos))
        y = *a == "top" ? SCREEN_EDGE_MARGIN : *a == "bottom" ? h - boxHeight - SCREEN_EDGE_MARGIN : h / 2 - boxHeight / 2 + STANDARD_Y_OFFSET;
    else
        y = h / 2 - boxHeight / 2 + std::get<double>(yPos);
}

void TutorialTextBox::fadeIn(std::function<void()> callbackWhenVisible) {
    std::weak_ptr<TutorialTextBox> weak = std::static_pointer_cast<TutorialTextBox>(shared_from_this());
    platform::TransitionParams p;
    p.properties = {{"alpha", 1}};
    p.time = FADE_IN_DURATION;
    p.tag = tag_;
    p.onComplete = [weak, cb = std::move(callbackWhenVisible)] {
        auto self = weak.lock();
        if (!self || !self->isValid()) return;
        // Set before the callback, so that isFullyVisible() already returns true inside it.
        self->visible_ = true;
        if (cb) cb();
    };
    platform::runtime().transitions().to(shared_from_this(), std::move(p));
    if (!marker_) return;
    // The handle of the first timer is not kept, so this flag is what makes that timer do nothing
    // if stopShimmer() runs within the first 4000 ms.
    shimmering_ = true;
    core::timer().performWithDelay(
        SHIMMER_FIRST_MS,
        [weak](const platform::TimerEvent&) {
            auto self = weak.lock();
            if (!self || !self->isValid() || !self->shimmering_) return;
            self->shimmer();
            // Later shimmers repeat on this timer, at about 6000 ms, 8000 ms and so on after the
            // fade-in started. A run of 1300 ms fits into the 2000 ms interval.
            self->shimmerTimer_ = core::timer().performWithDelay(
                SHIMMER_EVERY_MS,
                [weak](const platform::TimerEvent&) {
                    if (auto s = weak.lock(); s && s->isValid() && s->shimmering_) s->shimmer();
                },
                0, self->tag_);
        },
        tag_);
}

void TutorialTextBox::shimmer() {
    if (!marker_ || !marker_->isValid()) return;
    effect::codeEffect::CodeEffectOptions o;
    o.effectName = SHIMMER_EFFECT;
    o.time = SHIMMER_MS;
    o.createCopy = true;
    o.createCopyImmediate = true;
    // One effect at a time: a previous run is cancelled before its pointer is replaced.
    if (shimmerEffect_) shimmerEffect_->cancel();
    shimmerEffect_ = effect::codeEffect::BloomEffect::create(marker_, o);
    shimmerEffect_->run();
}

void TutorialTextBox::stopShimmer() {
    shimmering_ = false;
    // Moving the pointer out empties shimmerEffect_ before cancel() runs, so a second call finds
    // nothing left to cancel.
    if (auto running = std::move(shimmerEffect_)) running->cancel();
    if (shimmerTimer_ && platform::Runtime::exists()) core::timer().cancel(*shimmerTimer_);
    shimmerTimer_.reset();
}

void TutorialTextBox::fadeOut(std::function<void()> callbackWhenInvisible) {
    stopShimmer();
    // A fade-in that is still running would raise alpha again after it is set to 0 below, so it is
    // cancelled first.
    platform::runtime().transitions().cancelTag(tag_);
    alpha = 0;  // FADE_OUT_DURATION
    visible_ = false;
    invalidateContent();
    if (callbackWhenInvisible) callbackWhenInvisible();
}

void TutorialTextBox::onRemove() {
    stopShimmer();
    // A box can be removed while the runtime is already gone; then there are no timers or
    // transitions left to reach.
    if (platform::Runtime::exists()) {
        core::timer().cancel(tag_);
        platform::runtime().transitions().cancelTag(tag_);
    }
    Group::onRemove();
}

}  // namespace game::view::component::tutorial
