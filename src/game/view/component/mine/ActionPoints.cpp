/*
 * Shows the action points left in the mine and reacts to two values of the model. A change of the
 * points goes to onPoints(), which swaps the number and adds or removes the purchase buttons; a
 * change of the duration goes to onSeconds(), which rebuilds the timer. Both handlers replace
 * their display objects instead of updating them. startInteraction() is separate and only swaps
 * and plays the effect.
 */
#include "game/view/component/mine/ActionPoints.h"

#include "core/Application.h"
#include "core/AssetLoader.h"
#include "core/application/view/Manager.h"
#include "core/helper/stringHelper.h"
#include "game/view/effect/Registry.h"

namespace game::view::component::mine {

std::shared_ptr<ActionPoints> ActionPoints::create(const std::shared_ptr<model::Mine>& mineModel) {
    auto counter = platform::makeDisplayObject<ActionPoints>();
    counter->model = mineModel;
    counter->effect = effect::buildEffect("mine.ActionPoints", "0.73");
    // The counter works without an effect, so the pointer is tested wherever it is used.
    if (counter->effect) {
        counter->effect->alpha = 0;
        counter->insert(counter->effect);
    }
    counter->image = core::AssetLoader::instance().newImageRect(IMAGE, IMAGE_WIDTH, IMAGE_HEIGHT);
    counter->image->x = 25;
    counter->image->y = 22;
    counter->insert(counter->image);
    if (mineModel) {
        // The callbacks hold the counter weakly, so a subscription does not keep it alive. The raw
        // pointer passed with them is the key that onRemove() unsubscribes with.
        std::weak_ptr<ActionPoints> weak = counter;
        mineModel->actionPoints.subscribe(
            [weak](const std::optional<double>& v, const std::optional<double>&) {
                if (auto self = weak.lock()) self->onPoints(v);
            },
            counter.get());
        mineModel->duration.subscribe(
            [weak](double v, double) {
                if (auto self = weak.lock()) self->onSeconds(v);
            },
            counter.get());
    }
    return counter;
}

void ActionPoints::onPoints(const std::optional<double>& value) {
    if (!image || image->isRemoved()) return;
    if (points) points->removeSelf();
    // A missing value counts as 0 points: it shows as zero, dims the picture to 0.6 and brings up
    // the purchase buttons.
    const double v = value.value_or(0);
    points = core::widget::Number::create(core::helper::stringHelper::numberToText(v), {.width = 52,
                                                                                          .height = 37,
                                                                                          .fontSize = "header1",
                                                                                          .fontColor = "beige",
                                                                                          .verticalAlign = "center",
                                                                                          .horizontalAlign = "center"});
    points->x = 59;
    points->y = 72;
    insert(points);
    const double alpha = v == 0 ? ALPHA::noPointsLeft : ALPHA::defaultAlpha;
    image->alpha = alpha;
    points->alpha = alpha;
    if (v <= BUY_THRESHOLD) {
        // At 5 points or fewer the buttons are made once and then kept, so going from 5 to 4
        // changes only the number.
        if (buyActionPointsButton) return;
        // Measured before the icon is inserted, so that the icon does not count towards the size
        // of the invisible button.
        const double width = contentWidth(), height = contentHeight();
        buyActionPointsButton = element::button::Icon::create({.icon = "buy_more", .onPress = &ActionPoints::openPurchase});
        buyActionPointsButton->x = width / 2 + 20;
        buyActionPointsButton->y = 25;
        insert(buyActionPointsButton);
        invisibleBuyButton = element::button::Invisible::create({.width = width, .height = height, .onPress = &ActionPoints::openPurchase});
        const auto b = childrenBounds();
        invisibleBuyButton->x = b.xMin;
        invisibleBuyButton->y = b.yMin;
        // Inserted after the icon; both buttons call openPurchase(), so a press on either one has
        // the same result.
        insert(invisibleBuyButton);
        return;
    }
    if (buyActionPointsButton) buyActionPointsButton->removeSelf();
    if (invisibleBuyButton) invisibleBuyButton->removeSelf();
    // The pointers must be cleared too: the check for an existing button above would otherwise
    // block new ones the next time the points run low.
    buyActionPointsButton = nullptr;
    invisibleBuyButton = nullptr;
}

void ActionPoints::removeTimer() {
    if (timerBg) timerBg->removeSelf();
    if (timer) timer->removeSelf();
    timerBg = nullptr;
    timer = nullptr;
}

void ActionPoints::onSeconds(double seconds) {
    removeTimer();
    // The old timer is already gone here, so a duration of zero or less simply leaves none on
    // show.
    if (seconds <= 0 || !image || image->isRemoved()) return;
    timerBg = platform::Rect::create(75, 24, 6);
    timerBg->setFillColor(0.96f, 0.91f, 0.78f);
    timerBg->x = 46;
    timerBg->y = 139;
    insert(timerBg);
    timer = core::widget::Number::create(
        core::helper::stringHelper::formatTime(static_cast<std::int64_t>(seconds), {.hideHours = true}),
        {.width = 75, .height = 24, .fontSize = "text", .fontColor = "black", .verticalAlign = "center", .horizontalAlign = "center"});
    timer->x = 46;
    timer->y = 139;
    insert(timer);
}

void ActionPoints::startInteraction() {
    // The former effect is removed first, as the end of a run only hides it and leaves it in the
    // group.
    if (effect) effect->removeSelf();
    std::weak_ptr<ActionPoints> weak = std::static_pointer_cast<ActionPoints>(shared_from_this());
    effect = effect::playEffect("mine.ActionPoints", "0.73", std::static_pointer_cast<platform::Group>(shared_from_this()), [weak] {
        if (auto self = weak.lock(); self && self->effect) self->effect->alpha = 0;
    });
    if (!effect) return;
    insert(1, effect);
    effect->alpha = 1;
}

void ActionPoints::openPurchase() {
    // Without an application or a view the press does nothing.
    auto game = core::gameApplication();
    if (game && game->view) game->view->showOverlay("mine.BuyActionPoints");
}

void ActionPoints::onRemove() {
    // The model is held weakly and may be gone already, in which case there is nothing to
    // unsubscribe from.
    if (auto m = model.lock()) {
        m->actionPoints.unsubscribe(this);
        m->duration.unsubscribe(this);
    }
    platform::Group::onRemove();
}

}  // namespace game::view::component::mine
