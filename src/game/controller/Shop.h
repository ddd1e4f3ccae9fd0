#pragma once
// The shop's calls to the in-app purchase store: it creates the store once during the snapshot
// load, loads the store's prices into the premium packages and starts premium purchases.
#include <memory>
#include <string>

#include "core/application/Controller.h"
#include "game/controller/shop/IapStore.h"

namespace game::controller {

class Shop : public core::application::Controller {
public:
    explicit Shop(core::application::ModelTablePtr models);

    // Creates the in-app purchase store; a second call does nothing.
    void initStore();
    // Hands the store's products to the "shop" model's packages.
    void loadProducts();
    void buyPremium(const std::string& premiumId);
    std::shared_ptr<shop::IapStore> getIapStore() const { return iapStore; }

    // The build's store facts, from the running engine and the build configuration; initStore()
    // adds the purse and the product load. Tests may change them before initStore().
    shop::IapStoreOptions storeOptions;

private:
    std::shared_ptr<shop::IapStore> iapStore;
};

}  // namespace game::controller
