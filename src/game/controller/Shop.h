#pragma once
// The shop's calls to the in-app purchase store: it creates the store once during the snapshot
// load, loads the store's prices into the premium packages and starts premium purchases.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/application/Controller.h"
#include "game/controller/shop/IapStore.h"
#include "game/model/card/Inventory.h"

namespace game::controller {

// One card of an opened booster: the drawn card, the owned card before the draw (none for a card
// new to the collection) and after it, and the server's word for what happened ("added" or not).
struct BoosterCardInfo {
    std::shared_ptr<model::card::Inventory> drawn, current, result;
    std::string action;
};

class Shop : public core::application::Controller {
public:
    using BoosterCallback = std::function<void(const std::vector<BoosterCardInfo>& cards)>;

    explicit Shop(core::application::ModelTablePtr models);

    // Creates the in-app purchase store; a second call does nothing.
    void initStore();
    // Hands the store's products to the "shop" model's packages.
    void loadProducts();
    void buyPremium(const std::string& premiumId);
    // "Shop.buyBooster" / "Shop.buyPremiumBooster" {boosterId}: the cards go into the collection,
    // then the purse is read again ("Resources.get": the answer is the card list alone) and the
    // callback receives the cards. A refusal or a transport failure shows the error dialog, changes
    // nothing and calls onFailed.
    void buyBooster(std::int64_t boosterId, BoosterCallback callback, std::function<void()> onFailed = {});
    void buyPremiumBooster(std::int64_t boosterId, BoosterCallback callback, std::function<void()> onFailed = {});
    // The booster answer's entries applied to the collection, in list order.
    std::vector<BoosterCardInfo> openBooster(const nlohmann::json& entries);
    std::shared_ptr<shop::IapStore> getIapStore() const { return iapStore; }

    // The build's store facts, from the running engine and the build configuration; initStore()
    // adds the purse and the product load. Tests may change them before initStore().
    shop::IapStoreOptions storeOptions;

private:
    void buy(const char* method, std::int64_t boosterId, BoosterCallback callback, std::function<void()> onFailed);
    std::shared_ptr<shop::IapStore> iapStore;
};

}  // namespace game::controller
