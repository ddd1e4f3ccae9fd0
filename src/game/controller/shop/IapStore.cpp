/*
 * Carries a purchase from the device store to the game server and back. start() picks a store kind
 * and hooks up its events. Transactions then arrive in onStoreEvent(), which uploads purchased and
 * restored ones and closes cancelled or failed ones at once. The success handler of an upload
 * settles the transaction with the store and hands the returned resources to the purse. Callbacks
 * that need this object hold it weakly, so a shared_ptr must own it, which create() sees to.
 */
#include "game/controller/shop/IapStore.h"

#include <charconv>
#include <string_view>

#include "connection/Connection.h"
#include "core/TaggedTimer.h"
#include "core/helper/debugHelper.h"
#include "platform/net/Crypto.h"
#include "platform/runtime/Runtime.h"
#include "platform/system/SampleStore.h"

namespace game::controller::shop {

namespace {
namespace debug = core::helper::debugHelper;

// The hexadecimal number that the digits spell as a whole, or none.
std::optional<unsigned> hexNumber(std::string_view digits) {
    unsigned value = 0;
    // from_chars stops at the first character that is no digit, so the comparison with the end is
    // what rejects "4g", which would otherwise read as 4. Empty text fails through the error code.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
}  // namespace

const std::vector<std::string>& IapStore::PRODUCT_IDENTIFIERS() {
    static const std::vector<std::string> ids = {
        "com.tamberlyn.orvantis.60premium",  "com.tamberlyn.orvantis.140premium",  "com.tamberlyn.orvantis.300premium",
        "com.tamberlyn.orvantis.800premium", "com.tamberlyn.orvantis.1700premium",
    };
    return ids;
}

std::string IapStore::storeName(StoreKind k) {
    switch (k) {
        case StoreKind::Apple: return "AppleAppStore";
        case StoreKind::Google: return "GooglePlay";
        case StoreKind::Sample: return "SampleStore";
    }
    return "";
}

std::shared_ptr<IapStore> IapStore::create(IapStoreOptions options) {
    std::shared_ptr<IapStore> s(new IapStore(std::move(options)));
    // start() uses weak_from_this(), which is still empty inside the constructor, so it has to
    // wait until the shared_ptr exists.
    s->start();
    return s;
}

IapStore::IapStore(IapStoreOptions o) : options(std::move(o)) {}

IapStore::~IapStore() {
    // A pending Apple first try or retry runs under this one tag, so a single cancel covers both.
    // It is skipped once the runtime is gone.
    if (platform::Runtime::exists()) core::timer().cancel(timerTag());
}

// The address keeps the tag unique among living objects, so cancelling it leaves the timers of
// another IapStore alone.
std::string IapStore::timerTag() const { return "iapStore." + std::to_string(reinterpret_cast<std::uintptr_t>(this)); }

void IapStore::start() {
    // A named device store wins over the simulator flag: "apple" with simulator set still gives
    // Apple. With neither name, the "live" environment leaves the kind empty even on a simulator.
    if (options.targetStore == "apple") kind = StoreKind::Apple;
    else if (options.targetStore == "google") kind = StoreKind::Google;
    else if (options.simulator && options.environment != "live") kind = StoreKind::Sample;
    if (!kind) {
        debug::print("iapStore: no store for this build (target store '" + options.targetStore + "')");
        return;
    }
    // A supplied makeStore is asked for every kind, Sample included. Without one, Apple and Google
    // end up with a null store and take the exit below.
    if (options.makeStore) {
        store = options.makeStore(*kind);
    } else if (*kind == StoreKind::Sample) {
        platform::SampleStoreSettings settings;
        settings.transactionsFile = options.sampleTransactionsFile;
        settings.log = [](const std::string& line) { debug::print(line); };
        store = std::make_unique<platform::SampleStore>(platform::Runtime::current(), std::move(settings));
    }
    if (!store) {
        debug::print("iapStore: the device store '" + storeName(*kind) + "' is not available on this platform");
        // The kind is emptied along with the missing store, so premiumData() and upload() can test
        // the kind alone.
        kind.reset();
        return;
    }
    // `store` is already assigned here, so an event fired from within init() finds it. This object
    // owns the store, and a strong pointer in the callback could keep both alive in a cycle.
    std::weak_ptr<IapStore> weak = weak_from_this();
    store->init([weak](const platform::StoreEvent& event) {
        if (auto self = weak.lock()) self->onStoreEvent(event);
    });
    // Apple is polled by timer until it is active, while Google's products are requested from the
    // "init" event. The sample store takes neither path.
    if (*kind == StoreKind::Apple)
        core::timer().performWithDelay(
            APPLE_FIRST_TRY_MS,
            [weak](const platform::TimerEvent&) {
                if (auto self = weak.lock()) self->tryAppleProductLoad();
            },
            timerTag());
}

void IapStore::tryAppleProductLoad() {
    if (!store) return;
    // An inactive store is asked again without a limit, at roughly 60, 1060 and 2060 ms after the
    // start. The first active answer ends the chain, because no new timer is set.
    if (store->isActive()) {
        if (options.loadProducts) options.loadProducts();
        return;
    }
    std::weak_ptr<IapStore> weak = weak_from_this();
    core::timer().performWithDelay(
        APPLE_RETRY_MS,
        [weak](const platform::TimerEvent&) {
            if (auto self = weak.lock()) self->tryAppleProductLoad();
        },
        timerTag());
}

void IapStore::loadProducts(std::function<void(const std::vector<model::shop::IapProduct>&)> callback) {
    if (!store || !store->canLoadProducts() || !store->isActive()) {
        debug::print("iapStore: cannot load products now (no store, or the store is not active)");
        return;
    }
    std::weak_ptr<IapStore> weak = weak_from_this();
    store->loadProducts(PRODUCT_IDENTIFIERS(), [weak, callback = std::move(callback)](const platform::ProductList& list) {
        auto self = weak.lock();
        if (!self) return;
        // An empty answer keeps the list of an earlier load, and the callback still runs with it,
        // so the callback may see older products or none.
        if (list.products.empty()) {
            debug::print("iapStore: the store answered no products");
        } else {
            self->products.clear();
            // Ids count from 0 in the order of the store's answer. They are positions in this
            // list, not lasting numbers of a product.
            int id = 0;
            for (const auto& p : list.products) self->products.push_back({id++, p.productIdentifier, p.localizedPrice, p.description});
        }
        if (callback) callback(self->products);
    });
}

void IapStore::buyPremium(const std::string& productId) {
    if (!store) {
        debug::print("iapStore: no store to buy " + productId);
        return;
    }
    store->purchase(productId);
}

std::string IapStore::receiptPayload(const std::string& receipt) {
    std::string digits;
    // The first and last characters are dropped whatever they are, and a receipt shorter than two
    // characters yields an empty payload. For example, "<4865 6c6c6f>" becomes the digits
    // "48656c6c6f", the bytes "Hello" and finally "SGVsbG8=".
    if (receipt.size() >= 2)
        for (char c : receipt.substr(1, receipt.size() - 2))
            if (c != ' ') digits += c;
    std::string bytes;
    // Two digits at a time; a pair that is no hexadecimal number is skipped, and a single digit at
    // the end is a byte of its own.
    for (std::size_t i = 0; i < digits.size(); i += 2)
        if (auto value = hexNumber(std::string_view(digits).substr(i, 2))) bytes += static_cast<char>(*value);
    return platform::base64Encode(bytes);
}

std::string IapStore::premiumData(const platform::StoreTransaction& t) const {
    if (!kind) return "";
    // Payload is text for each kind. Google's receipt is wrapped in an object and dumped first, so
    // the receipt abc becomes {"json":"abc"}, and that is escaped once more inside the outer text.
    // A reader must parse twice.
    const std::string payload =
        kind == StoreKind::Google ? nlohmann::json{{"json", t.receipt}}.dump() : receiptPayload(t.receipt);
    return nlohmann::json{{"Payload", payload}, {"TransactionID", t.identifier.value_or("0")}, {"Store", storeName(*kind)}}.dump();
}

void IapStore::onStoreEvent(const platform::StoreEvent& event) {
    if (event.name == "init") {
        if (event.isError) {
            debug::print("iapStore: store init failed: " + event.errorType + " " + event.errorString);
            return;
        }
        if (kind == StoreKind::Google) {
            if (options.loadProducts) options.loadProducts();
            // Purchases left open by an earlier run come back from restore() as transactions and
            // so reach upload() again.
            if (store) store->restore();
        }
        return;
    }
    if (event.name != "storeTransaction" || !event.transaction) return;
    const auto& t = *event.transaction;
    if (t.isError) {
        debug::print("iapStore: transaction error: " + t.errorType + " " + t.errorString);
        return;
    }
    switch (t.state) {
        case platform::TransactionState::Purchased:
        case platform::TransactionState::Restored: upload(t); break;
        case platform::TransactionState::Cancelled:
        case platform::TransactionState::Failed:
            // There is nothing to upload for these, so the transaction is closed without asking
            // the server.
            if (store) store->finishTransaction(t);
            break;
    }
}

void IapStore::upload(const platform::StoreTransaction& t) {
    if (!kind) return;
    connection::CallOptions call;
    call.params = nlohmann::json{{"productId", t.productIdentifier}, {"premiumData", premiumData(t)}};
    std::weak_ptr<IapStore> weak = weak_from_this();
    // The transaction is captured by value: the reference belongs to the store's event, while the
    // answer may come after that event is over.
    call.onSuccess = [weak, t](const nlohmann::json& result) {
        auto self = weak.lock();
        if (!self || !self->store) return;
        // Google Play does not sell a consumable product again until the earlier purchase is
        // consumed.
        if (self->kind == StoreKind::Google) self->store->consumePurchase(t.productIdentifier);
        self->store->finishTransaction(t);
        // An answer without "resources" still counts as accepted: the transaction is finished by
        // now and only the purse is left as it was.
        if (self->options.resources && result.is_object() && result.contains("resources"))
            self->options.resources->updateResources(result["resources"]);
    };
    // Refused or not answered: the transaction stays open and comes again.
    call.onError = [id = t.identifier.value_or("0")](const nlohmann::json&) {
        debug::print("iapStore: upload of transaction " + id + " refused; it stays open");
    };
    call.onConnectionError = [id = t.identifier.value_or("0")] {
        debug::print("iapStore: upload of transaction " + id + " failed; it stays open");
    };
    connection::game().call("Shop.buyPremium", std::move(call));
}

}  // namespace game::controller::shop
