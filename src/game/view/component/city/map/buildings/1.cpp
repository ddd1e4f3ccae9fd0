/*
 * Adds the tax gold to the common building view. The icon starts with the current amount, and
 * between onShow() and onHide() a subscription passes changes on to it. A tap on the gold goes to
 * the tax controller together with this view and the tapped point.
 */
#include "game/view/component/city/map/buildings/1.h"

#include "core/Application.h"
#include "game/controller/Tutorial.h"
#include "game/model/Taxes.h"

namespace game::view::component::city::map::buildings {

// The icon exists only after build(), so its callback is set afterwards. It holds a weak pointer
// because the view owns the icon and the icon owns the callback; a strong one would keep the view
// alive for ever.
std::shared_ptr<Building1> Building1::create(model::city::buildings::AbstractPtr model) {
    auto view = platform::makeDisplayObject<Building1>(std::move(model));
    view->build();
    std::weak_ptr<Building1> weak = view;
    if (view->buildingIcon)
        view->buildingIcon->onGoldTap = [weak](double x, double y) {
            if (auto self = weak.lock()) self->onTapGold(x, y);
        };
    return view;
}

std::shared_ptr<model::Taxes> Building1::taxes() const {
    auto game = core::gameApplication();
    return game ? game->getModel<model::Taxes>("taxes") : nullptr;
}

// build() calls this through the base class when it creates the icon; without a game or tax model
// the amount is 0.
double Building1::getGold() const {
    auto t = taxes();
    return t ? t->current.get() : 0;
}

void Building1::onShow() {
    // Dropping an earlier subscription first lets onShow() be called repeatedly without
    // subscribing twice.
    onHide();
    auto t = taxes();
    if (!t) return;
    subscribedTaxes = t;
    std::weak_ptr<Building1> weak = std::static_pointer_cast<Building1>(shared_from_this());
    t->current.subscribe(
        [weak](double gold, double) {
            auto self = weak.lock();
            if (self && self->buildingIcon) self->buildingIcon->setGold(gold);
        },
        this);
}

void Building1::onHide() {
    // Unsubscribes from the same model that onShow() used, even if the game has another by now; if
    // that model is gone there is nothing to undo.
    if (auto t = subscribedTaxes.lock()) t->current.unsubscribe(this);
    subscribedTaxes.reset();
}

void Building1::onTapGold(double localX, double localY) {
    auto game = core::gameApplication();
    auto taxController = game ? game->getController<controller::Taxes>("taxes") : nullptr;
    if (!taxController || !buildingIcon) return;
    // The tap arrives in the icon's coordinates, while collect() is given content coordinates.
    const auto point = buildingIcon->localToContent(localX, localY);
    taxController->collect(std::static_pointer_cast<Building1>(shared_from_this()), point.x, point.y);
    if (auto checks = controller::Tutorial::ofGame()) checks->checkGoldCollectionState();
}

void Building1::animateGoldGain(double gold, std::function<void()> onComplete) {
    if (buildingIcon) buildingIcon->animateGoldGain(gold, std::move(onComplete));
    else if (onComplete) onComplete();
}

void Building1::onRemove() {
    onHide();
    Abstract::onRemove();
}

}  // namespace game::view::component::city::map::buildings
