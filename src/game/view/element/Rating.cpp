/*
 * Shows a number on a bar with an icon and keeps it in step with an observable. create builds the
 * fixed images and subscribes, and each notification goes to setValue, which replaces the number
 * widget. Until a first value is set there is no number and the text is empty. onRemove ends the
 * subscription.
 */
#include "game/view/element/Rating.h"
#include "core/AssetLoader.h"

#include <cmath>

#include "core/helper/stringHelper.h"
#include "platform/display/Image.h"

namespace game::view::element {
namespace {
constexpr double BAR_W = 103, BAR_H = 48, BAR_Y = 44, ICON_W = 67, ICON_H = 77;
}

std::shared_ptr<Rating> Rating::create(core::Observable<double>* model) {
    auto r = platform::makeDisplayObject<Rating>();
    auto bar = core::AssetLoader::instance().newImageRect("game/assets/img/ui/resource/bar.png", BAR_W, BAR_H);
    bar->y = BAR_Y;
    r->insert(bar);
    auto icon = core::AssetLoader::instance().newImageRect("game/assets/img/ui/resource/rating.png", ICON_W, ICON_H);
    // Centres the icon over the bar: (103 - 67) / 2 = 18.
    icon->x = (BAR_W - ICON_W) / 2;
    r->insert(icon);
    r->model = core::WeakObservable<core::Observable<double>>(model);
    if (model) {
        // The callback must not own the badge, or the subscription would keep it alive. The raw
        // pointer passed as the second argument is the key that onRemove uses to unsubscribe.
        std::weak_ptr<Rating> weak = r;
        model->subscribe(
            [weak](const double& v, const double&) {
                if (auto self = weak.lock()) self->setValue(v);
            },
            r.get());
    }
    return r;
}

void Rating::setValue(double v) {
    if (value) value->removeSelf();
    // Whole values such as 12.0 are formatted as integers, while 12.5 goes to the floating-point
    // overload.
    const std::string text = v == std::floor(v) ? core::helper::stringHelper::formatNumber(static_cast<std::int64_t>(v))
                                                : core::helper::stringHelper::formatNumber(v);
    value = core::widget::Number::create(text, {.width = BAR_W - 16,
                                                .height = BAR_H,
                                                .x = 8,
                                                .y = BAR_Y,
                                                .fontSize = "header3",
                                                .fontColor = "beige",
                                                .verticalAlign = "center",
                                                .horizontalAlign = "center"});
    insert(value);
}

void Rating::onRemove() {
    // The model may be gone before the badge, so it is checked before unsubscribing.
    if (auto* m = model.get()) m->unsubscribe(this);
    model.reset();
    Group::onRemove();
}

}  // namespace game::view::element
