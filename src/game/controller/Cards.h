#pragma once
// The card upgrade, between the upgrade overlay and the server.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/application/Controller.h"
#include "game/model/card/Inventory.h"

namespace game::controller {

// The card upgrade overlay's side of an upgrade.
class CardUpgradeView {
public:
    virtual ~CardUpgradeView() = default;
    virtual void hideButton(std::function<void()> onComplete) = 0;
    virtual void showButton(std::function<void()> onComplete) = 0;
    virtual void animateCardUpgrade(double oldLevel, const std::shared_ptr<model::card::Inventory>& newModel) = 0;
};

class Cards : public core::application::Controller {
public:
    using core::application::Controller::Controller;
    // Sends the tutorial trigger "upgradeCardStep", hides the view's button, then "Cards.upgrade"; the button comes back after a refusal or a
    // transport failure.
    void upgradeCard(std::int64_t cardId, double resourceAmount, const std::shared_ptr<CardUpgradeView>& view);
    void upgradeCardLevel(std::int64_t, const std::shared_ptr<CardUpgradeView>&) {}
};

}  // namespace game::controller
