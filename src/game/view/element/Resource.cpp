/*
 * Shows an amount beside an icon and animates it when the observed model changes. The first
 * notification is shown at once through setValue; later ones go to setTargetValue, which sets a
 * step and starts a repeating timer whose tick moves the shown value until it meets the target.
 * Timer, subscription and pulse transition all end in onRemove.
 */
#include "game/view/element/Resource.h"
#include "core/AssetLoader.h"

#include <cmath>

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element {
namespace {
constexpr double BAR_X = 60, BAR_Y = 10, BAR_W = 119, BAR_H = 34;
constexpr double ICON_X = 37.5, ICON_Y = 3, ICON_SIZE = 44;
// The number field starts at 76 and, 103 wide, ends at 179, the bar's right edge (60 + 119). With
// a buy button it narrows to 78 and ends at 154.
constexpr double NUMBER_X = 76;

std::string grouped(double value) {
    // Below 9e15 a whole double converts exactly to a 64-bit integer. Larger values, infinities
    // and NaN take the floating-point overload, which avoids an out-of-range cast.
    if (value == std::floor(value) && std::abs(value) < 9e15)
        return core::helper::string::formatNumber(static_cast<std::int64_t>(value));
    return core::helper::string::formatNumber(value);
}
}  // namespace

std::shared_ptr<Resource> Resource::create(const std::string& type, Amount* model, std::function<void()> orderMoreFunc,
                                           std::shared_ptr<const void> keepAlive) {
    auto counter = platform::makeDisplayObject<Resource>();
    counter->type = type;
    counter->model = core::WeakObservable<Amount>(model);
    counter->keepAlive = std::move(keepAlive);
    counter->timerTag = core::helper::generateId();
    // Comes last because it reads the type and model, and needs a shared pointer to the counter to
    // exist for weak_from_this.
    counter->build(std::move(orderMoreFunc));
    return counter;
}

void Resource::build(std::function<void()> orderMoreFunc) {
    auto bar = core::AssetLoader::instance().newImageRect("game/assets/img/ui/resource/bar.png", BAR_W, BAR_H);
    bar->x = BAR_X;
    bar->y = BAR_Y;
    insert(bar);
    auto icon = core::AssetLoader::instance().newImageRect("game/assets/img/ui/resource/" + type + ".png", ICON_SIZE, ICON_SIZE);
    icon->x = ICON_X;
    icon->y = ICON_Y;
    insert(icon);
    if (orderMoreFunc) {
        // Width and button are settled before subscribing, because setValue reads both.
        numberWidth = 78;
        buyButton = button::Icon::create({.icon = "buy_more", .onPress = std::move(orderMoreFunc)});
        buyButton->x = 146.5;  // 5 points beyond the width of bar and icon together
        buyButton->y = 9;
    }
    if (auto* amount = model.get()) {
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        auto* self = this;
        amount->subscribe(
            [weak, self](const double& value, const double&) {
                // The raw pointer is touched only after the weak one shows that the counter still
                // exists.
                if (weak.expired() || self->removed) return;
                if (!self->shownValue) self->setValue(value);
                else self->setTargetValue(value);
            },
            this);
    }
    if (buyButton) insert(buyButton);
}

std::string Resource::getShownText() const { return number ? number->text : ""; }

void Resource::setValue(double value) {
    shownValue = value;
    if (number) number->removeSelf();
    number = core::widget::Number::create(grouped(value), {.width = numberWidth,
                                                          .height = BAR_H,
                                                          .x = NUMBER_X,
                                                          .y = BAR_Y,
                                                          .fontSize = "header4",
                                                          .fontColor = "beige",
                                                          .verticalAlign = "center",
                                                          .horizontalAlign = "center"});
    // Once the button is a child, the number takes its index and pushes it up, so the button stays
    // on top: with bar, icon and button the number goes in at 3. Without a button it is appended.
    insert(buyButton ? numChildren() : numChildren() + 1, number);
}

void Resource::setTargetValue(double value) {
    targetValue = value;
    const double shown = shownValue.value_or(0);
    const double diff = targetValue - shown;
    // A rise from 100 to 150 gives ceil(2.5) = 3 per tick and takes 17 ticks; a fall from 100 to 0
    // gives ceil(-12.5) = -12 and takes 9. A fall of less than 8 rounds to a zero step, which tick
    // resolves by jumping straight to the target.
    step = std::ceil(diff / (targetValue >= shown ? RISE_TICKS : FALL_TICKS));
    // A running count keeps its timer and simply goes on with the new target and step.
    if (tickTimer) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    tickTimer = core::timer().performWithDelay(
        TICK_MS,
        [weak](const platform::TimerEvent&) {
            if (auto self = std::dynamic_pointer_cast<Resource>(weak.lock())) self->tick();
        },
        0, timerTag);
}

void Resource::tick() {
    if (removed) {
        core::timer().cancel(timerTag);
        tickTimer.reset();
        return;
    }
    double next = shownValue.value_or(0) + step;
    // Clamping stops the count from overshooting and makes next exactly the target at the end, so
    // the equality test below can end the timer.
    next = step >= 0 ? std::min(next, targetValue) : std::max(next, targetValue);
    setValue(next);
    if (next == targetValue) {
        core::timer().cancel(timerTag);
        tickTimer.reset();
    }
}

// Enlarges the counter about its centre, then eases it back to scale 1. An interrupted pulse
// leaves it scaled and shifted, so the rest state is restored before measuring. At scale 1.15 a
// width of 200 grows by 30, so x moves 15 to the left.
void Resource::pulse(double scale) {
    auto& transitions = platform::Runtime::current().transitions();
    if (pulseTransition) transitions.cancel(pulseTransition);
    pulseTransition = {};
    if (!core::helper::displayObject::isValidDisplayObject(shared_from_this())) return;
    // Taken once, at the first pulse, before any pulse has shifted the counter.
    if (!restPosition) restPosition = std::make_pair(x, y);
    xScale = yScale = 1;
    x = restPosition->first;
    y = restPosition->second;
    const double w = width(), h = height();
    xScale = yScale = scale;
    x = restPosition->first - (w * scale - w) / 2;
    y = restPosition->second - (h * scale - h) / 2;
    platform::TransitionParams p;
    p.properties = {{"xScale", 1}, {"yScale", 1}, {"x", restPosition->first}, {"y", restPosition->second}};
    p.time = PULSE_MS;
    pulseTransition = transitions.to(shared_from_this(), p);
}

void Resource::onRemove() {
    removed = true;
    // Unsubscribing comes before keepAlive is released, since that pointer may be what holds the
    // model's owner.
    if (auto* amount = model.get()) amount->unsubscribe(this);
    model.reset();
    if (pulseTransition && platform::Runtime::exists())
        platform::Runtime::current().transitions().cancel(pulseTransition);
    core::timer().cancel(timerTag);
    tickTimer.reset();
    if (number) number->removeSelf();
    number = nullptr;
    keepAlive.reset();
    Group::onRemove();
}

}  // namespace game::view::element
