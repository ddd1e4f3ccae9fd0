/*
 * Upgrades one card on the server and shows the outcome in the overlay. The button is hidden
 * first, and the request leaves only when that is complete. The answer goes into the inventory
 * model, resources before the card, and the view then animates from the old level to the updated
 * card.
 */
#include "game/controller/Cards.h"

#include "game/controller/ServerCall.h"
#include "game/controller/Tutorial.h"
#include "game/model/Inventory.h"
#include "game/model/Reader.h"

namespace game::controller {

void Cards::upgradeCard(std::int64_t cardId, double resourceAmount, const std::shared_ptr<CardUpgradeView>& view) {
    if (!view) return;
    if (auto tutorial = Tutorial::ofGame()) tutorial->customTrigger("upgradeCardStep");
    // The view and the controller are held weakly, because the overlay may close or the controller
    // may go while the button hides or the server answers. Without the controller nothing is sent;
    // without the view the model is still updated.
    std::weak_ptr<CardUpgradeView> weakView = view;
    std::weak_ptr<Cards> weakSelf = std::static_pointer_cast<Cards>(shared_from_this());
    auto showButton = [weakView] {
        if (auto v = weakView.lock()) v->showButton(nullptr);
    };
    view->hideButton([weakSelf, weakView, cardId, resourceAmount, showButton] {
        auto self = weakSelf.lock();
        if (!self) return;
        callGame<Cards>(*self, "Cards.upgrade",
                        {.params = nlohmann::json{{"cardId", cardId}, {"resourceAmount", resourceAmount}},
                         .onSuccess =
                             [weakView, cardId, showButton](Cards& c, const nlohmann::json& result) {
                                 auto inventory = c.getModel<model::Inventory>("inventory");
                                 const model::Reader read(result);
                                 if (read.has("resources")) inventory->resources->updateResources(read.record("resources"));
                                 auto owned = inventory->cards->getCardById(cardId);
                                 // Read before updateCard, so that the animation starts from the
                                 // level before the upgrade. A card that is not in the inventory
                                 // counts as level 0.
                                 const double oldLevel = owned ? owned->base.level.get().value_or(0) : 0;
                                 const nlohmann::json& upgraded = read["cards"].at(0).json();
                                 // An answer without the upgraded card leaves the card as it was and the button back.
                                 if (!upgraded.is_object()) {
                                     showButton();
                                     return;
                                 }
                                 auto updated = inventory->cards->updateCard(upgraded);
                                 if (auto v = weakView.lock()) v->animateCardUpgrade(oldLevel, updated);
                             },
                         .onError = [showButton](Cards&, const nlohmann::json&) { showButton(); },
                         .onConnectionError = [showButton](Cards&) { showButton(); }});
    });
}

}  // namespace game::controller
