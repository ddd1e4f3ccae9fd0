/*
 * Draws a number over a picture and animates both. The text is rebuilt for each new value and the
 * picture is exchanged when its path changes, while both go into the same content group, which is
 * the snapshot's if there is one. Changes to the content end in a refresh so that a snapshot is
 * drawn again. Apart from the removal fade, transitions carry the badge's tag, which lets removal
 * cancel them together. Once `removed` is set, new values, pictures and pops are ignored.
 */
#include "game/view/element/card/component/AbstractValue.h"
#include "core/AssetLoader.h"

#include "core/helper.h"
#include "core/helper/colorHelper.h"
#include "core/helper/displayObjectHelper.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element::card::component {

namespace {
constexpr const char* DESATURATE = "filter.desaturate";
}

std::shared_ptr<AbstractValue> AbstractValue::create(AbstractValueOptions options) {
    auto badge = platform::makeDisplayObject<AbstractValue>(std::move(options));
    badge->build();
    return badge;
}

AbstractValue::AbstractValue(AbstractValueOptions options)
    : transitionTag(core::helper::generateId()), options_(std::move(options)) {}

void AbstractValue::build() {
    if (options_.snapshot.value_or(false)) {
        snapshot_ = core::helper::displayObjectHelper::createSnapshot(options_.width, options_.height);
        // The content keeps its own coordinates (0, 0 at the snapshot's corner).
        snapshot_->group()->anchorChildren = false;
        snapshot_->group()->x = 0;
        snapshot_->group()->y = 0;
        insert(snapshot_);
    }
    set(options_.value, options_.fontColor);
    // Loads the first picture without a fade. The number already exists by now, so switchImage()
    // has to lift it above the picture.
    activate(true);
}

void AbstractValue::refresh() {
    if (snapshot_) snapshot_->invalidate();
}

// Changes only the drawn colour. `color_` keeps the name given to set(), which lets activate()
// restore it after deactivate() has drawn another.
void AbstractValue::colorText(const std::string& color) {
    if (!text) return;
    text->setFontColor(color);
    drawnColor_ = core::helper::colorHelper::getColor(color);
    refresh();
}

void AbstractValue::set(std::optional<double> value, std::optional<std::string> fontColor) {
    if (removed) return;
    // The new text takes over the old one's alpha, so the number of a dimmed badge stays dimmed at
    // 0.5 when its value changes.
    const double oldAlpha = text ? text->alpha : 1;
    if (text) text->removeSelf();
    // The value is kept as given although an absent one is drawn as 0, so animateChange() still
    // sees a step from absent to 0 as a change.
    value_ = value;
    color_ = fontColor.value_or("white");
    core::widget::TextOptions o;
    o.width = options_.width;
    o.height = options_.height;
    o.x = options_.textOffsetX.value_or(0);
    o.y = options_.textOffsetY.value_or(0);
    o.fontSize = options_.fontSize;
    o.fontColor = color_;
    o.borderColor = "black";
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    text = core::widget::Number::create(value.value_or(0), o);
    text->alpha = oldAlpha;
    drawnColor_ = text->options.fontColor;
    content().insert(text);
    refresh();
}

// Does nothing for the path already shown, so repeated activate() calls don't restart the fade.
void AbstractValue::switchImage(const std::string& path, bool instant) {
    if (removed || path == imageName_) return;
    imageName_ = path;
    auto& transitions = platform::runtime().transitions();
    if (background) {
        auto old = background;
        if (instant) old->removeSelf();
        else {
            platform::TransitionParams p;
            p.properties = {{"alpha", 0}};
            p.time = IMAGE_FADE_MS;
            p.tag = transitionTag;
            // `background` soon points to the new picture, so the callbacks hold the old one
            // themselves. It is removed on completion and on cancel alike, or a cancelled fade
            // would leave it in the group.
            p.onComplete = [old] { old->removeSelf(); };
            p.onCancel = [old] { old->removeSelf(); };
            transitions.to(old, std::move(p));
        }
    }
    background = core::AssetLoader::instance().newImageRect(path, options_.width, options_.height);
    // A newly loaded picture has no filter yet, so the dimmed state is applied to it again.
    if (dimmed_) background->setFilter({DESATURATE, {{"intensity", static_cast<float>(DIMMED_DESATURATION)}}});
    content().insert(1, background);
    if (text) text->toFront();
    if (!instant) {
        background->alpha = 0;
        platform::TransitionParams p;
        p.properties = {{"alpha", 1}};
        p.time = IMAGE_FADE_MS;
        p.tag = transitionTag;
        transitions.to(background, std::move(p));
    }
    refresh();
}

// The colour is restored even when the picture is unchanged and switchImage() returns early.
void AbstractValue::activate(bool instant) {
    switchImage(options_.imageActive, instant);
    if (!removed) colorText(color_);
}

// Without an inactive picture the active one stays, and only the colour can change.
void AbstractValue::deactivate(bool instant, std::optional<std::string> fontColor) {
    switchImage(options_.imageInactive.value_or(options_.imageActive), instant);
    if (!removed && fontColor) colorText(*fontColor);
}

void AbstractValue::setDimming(bool isDimmed, std::optional<double> time) {
    dimmed_ = isDimmed;
    const double ms = time.value_or(DEFAULT_DIMMING_TIME_MS);
    const double intensity = isDimmed ? DIMMED_DESATURATION : 0;
    const double textAlpha = isDimmed ? DIMMED_TEXT_ALPHA : 1;
    auto& transitions = platform::runtime().transitions();
    if (background) {
        // Starts from the intensity now on the picture, so reversing a half-finished fade
        // continues from there instead of jumping. With no such filter it starts at 0.
        double current = 0;
        if (background->filter() && background->filter()->name == DESATURATE) {
            auto it = background->filter()->params.find("intensity");
            if (it != background->filter()->params.end()) current = it->second;
        }
        // The filter must be in place before the transition, which animates its intensity. With a
        // time of 0 the final value is set directly.
        background->setFilter({DESATURATE, {{"intensity", static_cast<float>(ms > 0 ? current : intensity)}}});
        if (ms > 0) {
            platform::TransitionParams p;
            p.properties = {{"fill.effect.intensity", intensity}};
            p.time = ms;
            p.tag = transitionTag;
            std::weak_ptr<AbstractValue> weak = std::static_pointer_cast<AbstractValue>(shared_from_this());
            // Redraws a snapshot once the final intensity is reached; the weak pointer keeps the
            // fade from holding the badge alive.
            p.onComplete = [weak] {
                if (auto self = weak.lock()) self->refresh();
            };
            transitions.to(background, std::move(p));
        }
    }
    if (text) {
        if (ms > 0) {
            platform::TransitionParams p;
            p.properties = {{"alpha", textAlpha}};
            p.time = ms;
            p.tag = transitionTag;
            transitions.to(text, std::move(p));
        } else {
            text->alpha = textAlpha;
        }
    }
    refresh();
}

void AbstractValue::pop(int iterations, std::function<void()> onComplete) {
    if (removed) return;
    auto& transitions = platform::runtime().transitions();
    // A pop still running is cancelled and the badge put back to its start. Otherwise its enlarged
    // scale would be saved as the new start, and the badge would grow with each quick change.
    if (transition) {
        transitions.cancel(transition);
        transition = {};
        x = startX;
        y = startY;
        xScale = startScaleX;
        yScale = startScaleY;
    }
    startX = x;
    startY = y;
    startScaleX = xScale;
    startScaleY = yScale;
    const double w = options_.width, h = options_.height;
    xScale = POP_SCALE * startScaleX;
    yScale = POP_SCALE * startScaleY;
    // Moves the badge by half its growth so that it swells around its centre: at width 40 and
    // scale 1 it grows to 60, and x moves left by 10.
    x = startX - (w * xScale - w * startScaleX) / 2;
    y = startY - (h * yScale - h * startScaleY) / 2;
    platform::TransitionParams p;
    // The badge jumps to the enlarged size at once; the transition only shrinks it back.
    p.properties = {{"xScale", startScaleX}, {"yScale", startScaleY}, {"x", startX}, {"y", startY}};
    p.time = POP_MS;
    // Zero or a negative count still gives one run.
    p.iterations = std::max(1, iterations);
    p.tag = transitionTag;
    std::weak_ptr<AbstractValue> weak = std::static_pointer_cast<AbstractValue>(shared_from_this());
    p.onComplete = [weak, onComplete = std::move(onComplete)] {
        // The handle is cleared so the next pop does not reset the position to an old start. The
        // caller's callback runs even if the badge is gone.
        if (auto self = weak.lock()) self->transition = {};
        if (onComplete) onComplete();
    };
    transition = transitions.to(shared_from_this(), std::move(p));
}

void AbstractValue::animateChange(std::optional<double> newValue, std::optional<std::string> fontColor, int iterations,
                                  std::function<void()> onComplete) {
    if (removed) return;
    const std::string wanted = core::helper::colorHelper::getColor(fontColor.value_or("white"));
    // Compares with the colour actually drawn, not with `color_`: after deactivate() has
    // recoloured the number, the same value in white still counts as a change. When nothing
    // changes, onComplete is not called.
    if (newValue == value_ && text && wanted == drawnColor_) return;
    pop(iterations, std::move(onComplete));
    set(newValue, fontColor);
}

void AbstractValue::animateAdd(std::function<void()> onComplete) { pop(1, std::move(onComplete)); }

void AbstractValue::animateRemove(std::function<void()> onComplete) {
    // Set first, so that nothing arriving during the fade changes the badge.
    removed = true;
    auto& transitions = platform::runtime().transitions();
    transitions.cancelTag(transitionTag);
    transition = {};
    platform::TransitionParams p;
    p.properties = {{"alpha", 0}};
    p.time = REMOVE_FADE_MS;
    // This fade has no tag, so cancelTag(transitionTag) does not end it. It only brings alpha to
    // 0; taking the badge out of its parent is left to the caller.
    p.onComplete = std::move(onComplete);
    transitions.to(shared_from_this(), std::move(p));
}

void AbstractValue::onRemove() {
    removed = true;
    // The badge may be removed when the runtime no longer exists; there are then no transitions to
    // cancel.
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(transitionTag);
    transition = {};
    if (background) background->removeSelf();
    if (text) text->removeSelf();
    Group::onRemove();
}

}  // namespace game::view::element::card::component
