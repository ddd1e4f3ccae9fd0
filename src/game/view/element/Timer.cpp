#include "game/view/element/Timer.h"

#include <algorithm>
#include <cmath>

#include "core/helper.h"
#include "platform/display/Image.h"

namespace game::view::element {

std::shared_ptr<Timer> Timer::create(TimerOptions options) {
    auto timer = platform::makeDisplayObject<Timer>();
    timer->options = std::move(options);
    auto& o = timer->options;
    if (o.icon) timer->iconWidth = o.icon->contentWidth();
    if (!o.hideBackground)
        timer->insert(platform::Image::create("game/assets/img/ui/box/white.png", TEXT_WIDTH + timer->iconWidth, TEXT_HEIGHT));
    if (o.icon) {
        o.icon->x += 10;
        timer->insert(o.icon);
    }
    if (o.observable) {
        auto* self = timer.get();
        o.observable->subscribe([self](const double& v, const double&) { self->update(v); }, self);
    }
    return timer;
}

void Timer::update(double newDuration) {
    if (timeText) timeText->removeSelf();
    timeText = nullptr;
    if (removed) return;
    const auto seconds = static_cast<std::int64_t>(std::floor(std::max(0.0, newDuration)));
    timeText = core::widget::Number::create(core::helper::string::formatTime(seconds, {.hideHours = options.hideHours}),
                                            {.width = TEXT_WIDTH,
                                             .height = TEXT_HEIGHT,
                                             .x = iconWidth,
                                             .y = 2,
                                             .fontSize = "text",
                                             .fontColor = options.fontColor,
                                             .horizontalAlign = options.horizontalAlign});
    insert(timeText);
}

void Timer::onRemove() {
    removed = true;
    if (options.observable) options.observable->unsubscribe(this);
    options.observable = nullptr;
    Group::onRemove();
}

}  // namespace game::view::element
