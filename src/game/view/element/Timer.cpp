/*
 * Draws a given number of seconds as a clock text in a fixed box, optionally next to an icon.
 * Creation lays out the background and icon and may subscribe to an observable, whose changes then
 * arrive through the same update an owner can call directly. Removal ends the subscription and
 * blocks further drawing.
 */
#include "game/view/element/Timer.h"
#include "core/AssetLoader.h"

#include <algorithm>
#include <cmath>

#include "core/helper.h"
#include "platform/display/Image.h"

namespace game::view::element {

std::shared_ptr<Timer> Timer::create(TimerOptions options) {
    auto timer = platform::makeDisplayObject<Timer>();
    timer->options = std::move(options);
    auto& o = timer->options;
    // The icon's width widens the background and shifts the text box: a 24 wide icon gives a 124
    // wide background and a text box starting at 24.
    if (o.icon) timer->iconWidth = o.icon->contentWidth();
    if (!o.hideBackground)
        timer->insert(core::AssetLoader::instance().newImageRect("game/assets/img/ui/box/white.png", TEXT_WIDTH + timer->iconWidth, TEXT_HEIGHT));
    if (o.icon) {
        o.icon->x += 10;
        timer->insert(o.icon);
    }
    if (o.observable) {
        timer->followed = core::WeakObservable<core::Observable<double>>(o.observable);
        // The subscription holds no strong pointer, so it does not keep the timer alive. The
        // timer's address is the key that onRemove unsubscribes with.
        std::weak_ptr<Timer> weak = timer;
        o.observable->subscribe(
            [weak](const double& v, const double&) {
                if (auto self = weak.lock()) self->update(v);
            },
            timer.get());
    }
    return timer;
}

void Timer::update(double newDuration) {
    if (timeText) timeText->removeSelf();
    timeText = nullptr;
    // An update after removal leaves no text behind.
    if (removed) return;
    // Fractions are cut, so 59.9 shows 59 seconds. The argument order of max also turns a NaN into
    // 0.
    const auto seconds = static_cast<std::int64_t>(std::floor(std::max(0.0, newDuration)));
    // One line laid into the text box by the alignment: a text a little wider than the box (the
    // hours form in a wide face) overhangs it instead of wrapping.
    timeText = core::widget::Number::create(core::helper::string::formatTime(seconds, {.hideHours = options.hideHours}),
                                            {.y = 2,
                                             .fontSize = "text",
                                             .fontColor = options.fontColor,
                                             .horizontalAlign = options.horizontalAlign});
    const double textWidth = timeText->textObject() ? timeText->textObject()->measuredWidth() : 0;
    // A 60 wide text gets offset 20 centred or 40 on the right; a 110 wide one gets -5 or -10.
    // Other alignments stay at 0.
    double offset = 0;
    if (options.horizontalAlign == "center") offset = (TEXT_WIDTH - textWidth) / 2;
    else if (options.horizontalAlign == "right") offset = TEXT_WIDTH - textWidth;
    timeText->x = iconWidth + offset;
    insert(timeText);
}

void Timer::onRemove() {
    removed = true;
    // The weak handle yields null once the observable is gone, so the raw pointer in the options
    // is not used here.
    if (auto* o = followed.get()) o->unsubscribe(this);
    followed.reset();
    options.observable = nullptr;
    Group::onRemove();
}

}  // namespace game::view::element
