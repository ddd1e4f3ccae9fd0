#include "game/controller/Shop.h"

#include "core/ClassRegistry.h"
#include "core/helper/debugHelper.h"
#include "game/model/Inventory.h"
#include "game/model/Shop.h"
#include "gameconfig.h"
#include "platform/engine/Engine.h"

namespace game::controller {

ORV_REGISTER_CLASS("game.controller.Shop", core::application::Controller,
                   [](core::application::ModelTablePtr models) { return std::make_shared<Shop>(std::move(models)); });

namespace {
namespace debug = core::helper::debugHelper;
}

Shop::Shop(core::application::ModelTablePtr models) : Controller(std::move(models)) {
    storeOptions.environment = gameconfig().environment;
    if (platform::Engine::exists()) {
        auto& engine = platform::Engine::current();
        storeOptions.targetStore = engine.device().targetStore();
        storeOptions.simulator = engine.device().isSimulator();
        storeOptions.sampleTransactionsFile = engine.files().documentsDirectory() / "sampleStoreTransactions.json";
    }
}

void Shop::initStore() {
    if (iapStore) {
        debug::print("iapStore already inited");
        return;
    }
    debug::print("Trying to init iapStore");
    auto options = storeOptions;
    std::weak_ptr<Controller> weak = weak_from_this();
    options.loadProducts = [weak] {
        if (auto self = std::static_pointer_cast<Shop>(weak.lock())) self->loadProducts();
    };
    try {
        options.resources = getModel<model::Inventory>("inventory")->resources;
    } catch (const core::ProgrammingError&) {
        debug::print("iapStore: no inventory model; accepted purchases do not update the purse");
    }
    iapStore = shop::IapStore::create(std::move(options));
}

void Shop::loadProducts() {
    if (!iapStore || iapStore->isNotAvailable()) {
        debug::print("No iapStore initialized. Using Emulator?");
        return;
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    iapStore->loadProducts([weak](const std::vector<model::shop::IapProduct>& products) {
        auto self = std::static_pointer_cast<Shop>(weak.lock());
        if (!self) return;
        try {
            self->getModel<model::Shop>("shop")->initIAPPremium(products);
        } catch (const core::ProgrammingError&) {
            debug::print("iapStore: no shop model for the store's prices");
        }
    });
}

void Shop::buyPremium(const std::string& premiumId) {
    debug::print("Buy premium  [" + premiumId + "]");
    if (iapStore) iapStore->buyPremium(premiumId);
}

}  // namespace game::controller
