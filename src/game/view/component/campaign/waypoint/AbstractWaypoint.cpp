/*
 * Drives a map waypoint through its life: build assembles the dots, the tap area and a far
 * picture, setImage swaps pictures, and fadeIn reveals the dots before the picture. Opacity sits
 * on two levels: the picture group is switched between 0 and 1, while the image inside it is what
 * gradually fades. A new picture starts to fade in at once only if the path already counts as
 * visible; otherwise its group stays at 0 until fadeInWaypoint raises it. build has to run first,
 * on an object already owned by a shared_ptr.
 */
#include "game/view/component/campaign/waypoint/AbstractWaypoint.h"

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "core/helper/Animator.h"
#include "game/model/Number.h"
#include "game/view/component/campaign/Tween.h"
#include "game/view/effect/codeEffect/BloomEffect.h"
#include "game/view/element/mask/AnimatedMask.h"

namespace game::view::component::campaign::waypoint {

// The path must exist before setImage runs, since setImage asks it whether the picture may show. A
// missing x or y becomes 0, and active turns true last, once the children are in place.
void AbstractWaypoint::build(const WaypointOptions& options) {
    id = options.waypointId;
    timerTag = core::helper::generateId();
    x = model::numberField(options.waypointConfig, "x").value_or(0);
    y = model::numberField(options.waypointConfig, "y").value_or(0);
    path = path::Path::create(options.waypointConfig.value("path", nlohmann::json()), options.immediateVisible);
    insert(path);
    clickArea = platform::Rect::create(CLICK_AREA_SIZE, CLICK_AREA_SIZE);
    clickArea->setFillColor(0, 0, 0);
    clickArea->alpha = 0.01;
    clickArea->x = CLICK_AREA_OFFSET_X;
    clickArea->y = CLICK_AREA_OFFSET_Y;
    insert(clickArea);
    // Weak, because the listener belongs to a child of this group; a strong pointer would let the
    // two keep each other alive.
    std::weak_ptr<AbstractWaypoint> weak = std::static_pointer_cast<AbstractWaypoint>(shared_from_this());
    clickArea->addEventListener("tap", [weak](const platform::DisplayEvent&) {
        auto self = weak.lock();
        return self && self->tapWaypoint();
    });
    setImage(options.imageConfig, false, 0);
    active = true;
}

// The result goes back to the tap event: false while the far picture shows or after removal, true
// once openOverlay has run.
bool AbstractWaypoint::tapWaypoint() {
    if (!active || !isEnabled) return false;
    openOverlay();
    return true;
}

void AbstractWaypoint::setImage(const nlohmann::json& imageConfig, bool enabled, double, std::function<void()> callback) {
    callToActionConfig = imageConfig.is_object() ? imageConfig.value("callToAction", nlohmann::json()) : nlohmann::json();
    isEnabled = enabled;
    std::shared_ptr<AbstractImage> next;
    // Both kinds start with their inner image at alpha 0, so the later fade covers the full range.
    if (enabled) next = NearImage::create(imageConfig, false);
    else next = FarImage::create(imageConfig, false);
    insert(next);
    // The picture was inserted last and would otherwise lie above the tap area.
    if (clickArea) clickArea->toFront();
    if (auto old = waypointImage) {
        // fadeOut scales by opacity as well: a picture at 0.5 is passed 250 ms and is gone after
        // 125. Without an inner image the old group is removed at once.
        const double opacity = old->getImage() ? old->getImage()->alpha : 0;
        old->fadeOut(IMAGE_FADE * opacity, [old] { old->removeSelf(); });
    }
    waypointImage = next;
    // Anchoring belongs to the picture just replaced; the new one still has its configured
    // offsets.
    callToActionAnchored = false;
    if (path && path->isPathVisible()) {
        next->alpha = 1;
        next->fadeIn(IMAGE_FADE, std::move(callback));
    } else {
        next->alpha = 0;
    }
}

void AbstractWaypoint::fadeIn(std::function<void(int)> callback) {
    std::weak_ptr<AbstractWaypoint> weak = std::static_pointer_cast<AbstractWaypoint>(shared_from_this());
    // A waypoint removed while its dots are running gets no picture fade, and the callback is then
    // not called.
    path->fadeIn([weak, callback] {
        if (auto self = weak.lock(); self && !self->isRemoved()) self->fadeInWaypoint(callback);
    });
}

void AbstractWaypoint::fadeInWaypoint(std::function<void(int)> callback) {
    auto picture = waypointImage;
    // Copied so that the completion can report the id without touching the waypoint, which it does
    // not keep alive.
    const int waypointId = id;
    if (!picture) {
        if (callback) callback(waypointId);
        return;
    }
    picture->alpha = 1;
    picture->fadeIn(WAYPOINT_FADE, [callback, waypointId] {
        if (callback) callback(waypointId);
    });
}

void AbstractWaypoint::fadeInRelatedWaypoints(std::function<void(int)> callback) {
    if (callback) callback(id);
}

void AbstractWaypoint::showHighlight(double r, double g, double b, double a) {
    // The earlier highlight goes first, so repeated calls never stack rectangles.
    if (highlight) highlight->removeSelf();
    highlight = platform::Rect::create(143, 80);
    highlight->setFillColor(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
    highlight->x = -70;
    highlight->y = -52;
    highlight->xScale = highlight->yScale = 0.7;
    insert(1, highlight);
    element::mask::MaskConfig mask{.count = 22, .time = 800, .offsetX = -71, .offsetY = -40};
    if (auto animated = element::mask::AnimatedMask::create(highlight, "campaign.waypoint.pointwave", mask)) animated->runMask(false);
}

void AbstractWaypoint::callToAction(std::function<void()> callback) {
    auto picture = waypointImage;
    auto inner = picture ? picture->getImage() : nullptr;
    if (!inner || inner->isRemoved()) {
        core::timer().cancel(timerTag);
        if (callback) callback();
        return;
    }
    // Flashes start at 0, 495 and 990 ms and are given 1200 ms each, so they overlap and the last
    // one outlasts the 1500 ms pulse. The weak pointer and the isRemoved test let a flash skip a
    // picture that was swapped out meanwhile.
    for (int i = 0; i < 3; ++i) {
        std::weak_ptr<platform::DisplayObject> weakInner = inner;
        core::timer().performWithDelay(CALL_TO_ACTION_DURATION * 0.33 * i, [weakInner](const platform::TimerEvent&) {
            auto target = weakInner.lock();
            if (!target || target->isRemoved()) return;
            effect::codeEffect::CodeEffectOptions o;
            o.effectName = "LeftTopToRightBottomStrong";
            o.time = CALL_TO_ACTION_DURATION * 0.8;
            o.createCopyImmediate = true;
            if (auto bloom = effect::codeEffect::BloomEffect::create(target, o)) bloom->run(nullptr);
        }, timerTag);
    }
    auto scaleOf = [this](const char* key, double fallback) {
        return model::numberField(callToActionConfig, key).value_or(fallback);
    };
    const double xMin = scaleOf("xScaleMin", CALL_TO_ACTION_SCALE_MIN), yMin = scaleOf("yScaleMin", CALL_TO_ACTION_SCALE_MIN);
    const double xMax = scaleOf("xScaleMax", CALL_TO_ACTION_SCALE_MAX), yMax = scaleOf("yScaleMax", CALL_TO_ACTION_SCALE_MAX);
    const double w = inner->width() * inner->xScale, h = inner->height() * inner->yScale;
    if (!callToActionAnchored) {
        // Scale about the inner picture's centre.
        callToActionAnchored = true;
        // The group moves to the image's centre and the image back by the same amount, so nothing
        // shifts on screen: an image at x 10 and 40 wide gives group x 30 and image x -20. This
        // assumes a group still at 0, so a second pass on the same picture would displace it; the
        // flag prevents that.
        picture->x = inner->x + w / 2;
        picture->y = inner->y + h / 2;
        inner->x -= picture->x;
        inner->y -= picture->y;
    }
    const double startX = picture->x, startY = picture->y;
    std::vector<core::helper::TransitionStep> steps;
    // Small and large alternate three times and the last step returns to scale 1, about 214 ms
    // each. Each step repeats the same x and y, which keeps the centre fixed.
    const double scales[][2] = {{xMin, yMin}, {xMax, yMax}, {xMin, yMin}, {xMax, yMax}, {xMin, yMin}, {xMax, yMax}, {1, 1}};
    for (const auto& s : scales) {
        core::helper::TransitionStep step;
        step.duration = CALL_TO_ACTION_DURATION / 7;
        step.xScale = s[0];
        step.yScale = s[1];
        step.x = startX;
        step.y = startY;
        steps.push_back(std::move(step));
    }
    steps.back().onComplete = std::move(callback);
    core::helper::animator().playTransitionList(picture, std::move(steps));
}

// Cancelling by tag stops flashes not yet started, and clearing active makes tapWaypoint refuse
// from here on.
void AbstractWaypoint::onRemove() {
    core::timer().cancel(timerTag);
    active = false;
    platform::Group::onRemove();
}

}  // namespace game::view::component::campaign::waypoint
