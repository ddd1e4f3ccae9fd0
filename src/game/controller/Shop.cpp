/*
 * Buys boosters from the game server and premium packages through the in-app purchase store. Both
 * kinds of booster take one path: the server call, the cards applied to the collection, a new read
 * of the purse, then the caller's callback. initStore() has to run before products can load or a
 * premium purchase can start; until then those calls only leave a debug line. Callbacks given to
 * the store hold the controller weakly, so an answer that arrives after its end is dropped.
 */
#include "game/controller/Shop.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/helper/debugHelper.h"
#include "game/controller/ErrorDialog.h"
#include "game/controller/Resources.h"
#include "game/controller/ServerCall.h"
#include "game/model/Inventory.h"
#include "game/model/Reader.h"
#include "game/model/Translate.h"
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
    // Without a running engine the device facts and the sample file keep the defaults of
    // IapStoreOptions.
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
    // A copy is completed and handed over, so storeOptions itself never holds the purse or the
    // product load.
    auto options = storeOptions;
    // The controller owns the store, so a strong pointer kept in the store's options would let the
    // two keep each other alive.
    std::weak_ptr<Controller> weak = weak_from_this();
    options.loadProducts = [weak] {
        if (auto self = std::static_pointer_cast<Shop>(weak.lock())) self->loadProducts();
    };
    // A missing inventory model is tolerated: options.resources stays unset and the store is still
    // created below.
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

void Shop::buyBooster(std::int64_t boosterId, BoosterCallback callback, std::function<void()> onFailed) {
    buy("Shop.buyBooster", boosterId, std::move(callback), std::move(onFailed));
}

void Shop::buyPremiumBooster(std::int64_t boosterId, BoosterCallback callback, std::function<void()> onFailed) {
    buy("Shop.buyPremiumBooster", boosterId, std::move(callback), std::move(onFailed));
}

void Shop::buy(const char* method, std::int64_t boosterId, BoosterCallback callback, std::function<void()> onFailed) {
    // The two public purchases differ only in the method name. Nothing touches the collection
    // before a successful answer, so a refusal or a missing answer has nothing to undo.
    callGame<Shop>(*this, method,
                   {.params = nlohmann::json{{"boosterId", boosterId}},
                    .onSuccess =
                        [callback](Shop& self, const nlohmann::json& result) {
                            auto cards = self.openBooster(result);
                            auto game = core::gameApplication();
                            auto resources = game ? game->getController<Resources>("resources") : nullptr;
                            // Without the game application or its "resources" controller the purse
                            // is not read again, but the caller still gets its cards.
                            if (!resources) {
                                if (callback) callback(cards);
                                return;
                            }
                            // The cards are in the collection by now. If this read fails, the
                            // callback waits until a retry from the error dialog succeeds.
                            resources->reloadData([callback, cards] {
                                if (callback) callback(cards);
                            });
                        },
                    .onError =
                        [onFailed](Shop&, const nlohmann::json& response) {
                            const std::string code = firstErrorCode(response);
                            // A refusal with the code "X" shows the translated text followed by "
                            // (X)"; one without a code shows the text alone.
                            showErrorDialog(model::translate("shop", "buyFailed") + (code.empty() ? "" : " (" + code + ")"));
                            if (onFailed) onFailed();
                        },
                    .onConnectionError =
                        [onFailed](Shop&) {
                            showErrorDialog(model::translate("general", "connectionError"));
                            if (onFailed) onFailed();
                        }});
}

// Each entry is applied before the next one is read, so a second entry for the same card is
// compared with a collection that already contains the first.
std::vector<BoosterCardInfo> Shop::openBooster(const nlohmann::json& entries) {
    std::vector<BoosterCardInfo> out;
    const model::Reader read(entries, "result");
    if (!read.isList()) {
        // Null counts as an answer without cards and is not reported; other values that are not a
        // list are. Both give an empty result.
        if (!entries.is_null()) read.reportWrong("cards");
        return out;
    }
    auto cards = getModel<model::Inventory>("inventory")->cards;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto entry = read.at(i);
        // An entry without a card record cannot be shown; it is reported and left out.
        const nlohmann::json& cardResult = entry.record("cardResult");
        if (cardResult.empty()) continue;
        BoosterCardInfo info;
        info.action = entry.text("action");
        info.drawn = std::make_shared<model::card::Inventory>(entry.record("cardDrawn"));
        // An added card leaves current and result null, so readers of the info have to expect
        // that.
        if (info.action == "added") {
            cards->addCard(cardResult);
        } else {
            auto owned = cards->getCardById(entry["cardResult"]["cardId"].json());
            // The copy must be taken before updateCard(), or current could no longer show the card
            // as it was before the draw. It stays null when the collection does not know the card.
            if (owned) info.current = std::make_shared<model::card::Inventory>(owned->getCopyOfCurrentData());
            info.result = cards->updateCard(cardResult);
        }
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace game::controller
