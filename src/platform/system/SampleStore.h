#pragma once
// The development stand-in for a device store, for the desktop simulator in builds that are not
// "live": five sample products, and purchases that succeed at once with the sample receipt. Its
// transactions carry identifiers of their own ("fakeStore-..."). Like a device store it keeps the
// transactions that were not finished: across starts (in its transactions file) they are delivered
// again after init(), and restore() delivers them again as restored. Every answer reaches its
// callback or the listener at a later frame, never inside the call.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/system/Store.h"

namespace platform {

struct SampleStoreSettings {
    // The receipt of every purchase, in the hex-dump form "<xxxxxxxx xxxxxxxx ...>".
    std::string receipt = defaultReceipt();
    // Where the open transactions are kept; empty: in memory only.
    std::filesystem::path transactionsFile;
    // Debug output.
    std::function<void(const std::string&)> log;

    static std::string defaultReceipt();
};

class SampleStore final : public Store {
public:
    static const std::vector<StoreProduct>& products();
    static constexpr std::size_t MAX_TRANSACTIONS_FILE = 256 * 1024;

    SampleStore(Runtime& runtime, SampleStoreSettings settings);
    ~SampleStore() override;

    void init(Listener listener) override;
    bool isActive() const override { return true; }
    bool canLoadProducts() const override { return true; }
    void loadProducts(const std::vector<std::string>& productIdentifiers,
                      std::function<void(const ProductList&)> onLoaded) override;
    void purchase(const std::string& productIdentifier) override;
    void restore() override;
    void consumePurchase(const std::string& productIdentifier) override;
    void finishTransaction(const StoreTransaction& transaction) override;

    // Purchased and not yet finished, oldest first.
    const std::vector<StoreTransaction>& openTransactions() const { return open_; }

private:
    void later(std::function<void()> fn);
    void deliver(StoreTransaction transaction);
    void readOpen();
    void writeOpen() const;
    void log(const std::string& line) const;

    Runtime& runtime_;
    SampleStoreSettings settings_;
    Listener listener_;
    std::vector<StoreTransaction> open_;
    std::string tag_;
    std::uint64_t counter_ = 0;
};

}  // namespace platform
