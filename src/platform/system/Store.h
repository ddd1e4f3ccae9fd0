#pragma once
// A device's in-app purchase store. Outcomes of purchases and restores, and the answer to init
// on stores that send one, reach the listener given to init().
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct StoreProduct {
    std::string productIdentifier;
    std::string title;
    std::string description;
    std::string localizedPrice;
};

struct ProductList {
    std::vector<StoreProduct> products;            // in the store's order
    std::vector<std::string> invalidProducts;      // identifiers the store does not know
};

enum class TransactionState { Purchased, Restored, Cancelled, Failed };

struct StoreTransaction {
    TransactionState state = TransactionState::Failed;
    std::optional<std::string> identifier;  // absent on some stores and states
    std::string productIdentifier;
    std::string receipt;
    bool isError = false;
    std::string errorType;
    std::string errorString;
};

struct StoreEvent {
    std::string name;  // "init" or "storeTransaction"
    std::optional<StoreTransaction> transaction;  // "storeTransaction"
    bool isError = false;                         // "init": initialisation failed
    std::string errorType;
    std::string errorString;
};

class Store {
public:
    using Listener = std::function<void(const StoreEvent&)>;
    virtual ~Store() = default;

    virtual void init(Listener listener) = 0;
    virtual bool isActive() const = 0;
    virtual bool canLoadProducts() const = 0;
    virtual void loadProducts(const std::vector<std::string>& productIdentifiers,
                              std::function<void(const ProductList&)> onLoaded) = 0;
    virtual void purchase(const std::string& productIdentifier) = 0;
    virtual void restore() = 0;
    // Marks a bought consumable as used so it can be bought again (stores that need it).
    virtual void consumePurchase(const std::string& productIdentifier) = 0;
    virtual void finishTransaction(const StoreTransaction& transaction) = 0;
};

}  // namespace platform
