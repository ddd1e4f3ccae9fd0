#pragma once
// Selling the premium currency through the device's in-app purchase store. It picks the store the
// build targets, loads the five products' localised prices, starts purchases and turns every
// purchased or restored transaction into one "Shop.buyPremium" upload. A transaction is consumed
// (Google store) and finished only after the server accepted it: a refused or failed upload
// leaves it open in the store, which delivers it again (at the next start, or on a restore).
//
// The sample store serves the desktop simulator in builds that are not "live" only, and marks its
// uploads with a `Store` of its own ("SampleStore") that no live server accepts.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/Shop.h"
#include "game/model/inventory/Resources.h"
#include "platform/system/Store.h"

namespace game::controller::shop {

enum class StoreKind { Apple, Google, Sample };

struct IapStoreOptions {
    std::string targetStore = "none";  // "apple", "google", anything else: neither
    bool simulator = true;
    std::string environment = "live";
    // Where the sample store keeps its open transactions (empty: in memory only).
    std::filesystem::path sampleTransactionsFile;
    // The device store of a kind; unset: the sample store for the simulator and no device store
    // (this platform has none).
    std::function<std::unique_ptr<platform::Store>(StoreKind)> makeStore;
    // The shop controller's loadProducts, run after the device store's start-up.
    std::function<void()> loadProducts;
    // The purse that accepted uploads update.
    std::shared_ptr<model::inventory::Resources> resources;
};

class IapStore : public std::enable_shared_from_this<IapStore> {
public:
    static const std::vector<std::string>& PRODUCT_IDENTIFIERS();
    static constexpr double APPLE_FIRST_TRY_MS = 60;
    static constexpr double APPLE_RETRY_MS = 1000;
    // The `Store` an upload names.
    static std::string storeName(StoreKind kind);

    // Chooses and initialises the store.
    static std::shared_ptr<IapStore> create(IapStoreOptions options);
    ~IapStore();
    IapStore(const IapStore&) = delete;
    IapStore& operator=(const IapStore&) = delete;

    bool isNotAvailable() const { return !store; }
    std::optional<StoreKind> getKind() const { return kind; }
    platform::Store* getStore() const { return store.get(); }
    const std::vector<model::shop::IapProduct>& getProducts() const { return products; }

    // Asks the store for the five products; the callback gets the loaded list later. Refused (with
    // a debug line, and no callback) without a store, or while it cannot load products or is not
    // active.
    void loadProducts(std::function<void(const std::vector<model::shop::IapProduct>&)> callback);
    // Starts the store's purchase; the outcome arrives later as a transaction.
    void buyPremium(const std::string& productId);

    // The receipt payload of the Apple and sample stores: the hex dump between the angle brackets
    // read as bytes, in Base64.
    static std::string receiptPayload(const std::string& receipt);
    // The `premiumData` text of a transaction's upload.
    std::string premiumData(const platform::StoreTransaction& transaction) const;

private:
    explicit IapStore(IapStoreOptions options);
    void start();
    void tryAppleProductLoad();
    void onStoreEvent(const platform::StoreEvent& event);
    void upload(const platform::StoreTransaction& transaction);
    std::string timerTag() const;

    IapStoreOptions options;
    std::optional<StoreKind> kind;
    std::unique_ptr<platform::Store> store;
    std::vector<model::shop::IapProduct> products;
};

}  // namespace game::controller::shop
