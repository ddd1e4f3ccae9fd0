/*
 * Plays a store without a device: products come from a fixed list, and each purchase of a known
 * one is added to the list of open transactions, written to the file and then handed to the
 * listener. Everything sent back goes through a one-shot timer carrying this object's tag, which
 * the destructor cancels. The constructor reads the file, init() sends what it found, and
 * finishTransaction() takes entries out again, so file and list change together.
 */
#include "platform/system/SampleStore.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/runtime/BoundedJson.h"
#include "platform/system/Files.h"

namespace platform {

namespace {

// The return after the switch covers a value outside the enumerators. Entries of the open list
// carry Purchased, so that is the name written to the file.
const char* stateName(TransactionState s) {
    switch (s) {
        case TransactionState::Purchased: return "purchased";
        case TransactionState::Restored: return "restored";
        case TransactionState::Cancelled: return "cancelled";
        case TransactionState::Failed: return "failed";
    }
    return "failed";
}

}  // namespace

// 852 groups of hexadecimal digits (the last one of four) of a text that says what it is.
std::string SampleStoreSettings::defaultReceipt() {
    const std::string text = "orvantis sample store receipt: not from a device store, accepted by the development server only. ";
    std::string hex;
    // 851 full groups of 8 digits and one of 4 make 6812 digits. Each byte of the text adds two,
    // so the loop ends on exactly that length after 3406 bytes, starting the text over as often as
    // needed.
    const std::size_t digits = 851 * 8 + 4;
    for (std::size_t i = 0; hex.size() < digits; ++i) {
        // Two digits and the terminating NUL.
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(text[i % text.size()]));
        hex += byte;
    }
    std::string receipt = "<";
    for (std::size_t i = 0; i < hex.size(); i += 8) {
        if (i > 0) receipt += ' ';
        receipt += hex.substr(i, 8);
    }
    return receipt + ">";
}

const std::vector<StoreProduct>& SampleStore::products() {
    // Built once and returned by reference, so iterators from separate products() calls belong to
    // the same vector and may be compared, as the searches below do.
    static const std::vector<StoreProduct> list = {
        {"com.tamberlyn.orvantis.60premium", "60 Zirozeve (Orvantis)", "60 Zirozeve", "4,99 TEST"},
        {"com.tamberlyn.orvantis.140premium", "140 Zirozeve (Orvantis)", "140 Zirozeve", "9,99 TEST"},
        {"com.tamberlyn.orvantis.300premium", "300 Zirozeve (Orvantis)", "300 Zirozeve", "19,99 TEST"},
        {"com.tamberlyn.orvantis.800premium", "800 Zirozeve (Orvantis)", "800 Zirozeve", "49,99 TEST"},
        {"com.tamberlyn.orvantis.1700premium", "1700 Zirozeve (Orvantis)", "1700 Zirozeve", "99,99 TEST"},
    };
    return list;
}

SampleStore::SampleStore(Runtime& runtime, SampleStoreSettings settings)
    : runtime_(runtime), settings_(std::move(settings)) {
    std::random_device rd;
    // The random digits keep the timers of two stores apart, so that destroying one does not
    // cancel the answers of the other. purchase() also takes part of its identifiers from here.
    tag_ = "sampleStore." + std::to_string(rd()) + std::to_string(rd());
    readOpen();
}

// Pending timers hold a bare `this` (see deliver()), so they must be gone before the members are.
SampleStore::~SampleStore() { runtime_.timers().cancelTag(tag_); }

void SampleStore::log(const std::string& line) const {
    if (settings_.log) settings_.log("SampleStore: " + line);
}

// The delay is 0 and the count 1: the function runs once, when the timers are next served, and not
// within the caller's own call.
void SampleStore::later(std::function<void()> fn) {
    runtime_.timers().performWithDelay(0, [fn = std::move(fn)](const TimerEvent&) { fn(); }, 1, tag_);
}

// The listener is looked up when the timer fires, not when the transaction is queued, so one set
// in between gets it. Without a listener the transaction is dropped here, but an open one stays in
// open_ and comes again with init() or restore().
void SampleStore::deliver(StoreTransaction transaction) {
    later([this, t = std::move(transaction)] {
        if (listener_) listener_({"storeTransaction", t});
    });
}

void SampleStore::init(Listener listener) {
    log("init");
    listener_ = std::move(listener);
    // Transactions left open by an earlier start come again, as a device store delivers them.
    for (const auto& t : open_) deliver(t);
}

// Sorts the ids into known and unknown at once and delays only the callback. Both lists follow the
// order of the ids asked for, and an id given twice appears twice.
void SampleStore::loadProducts(const std::vector<std::string>& ids, std::function<void(const ProductList&)> onLoaded) {
    ProductList list;
    for (const auto& id : ids) {
        auto it = std::find_if(products().begin(), products().end(), [&](const StoreProduct& p) { return p.productIdentifier == id; });
        if (it == products().end()) list.invalidProducts.push_back(id);
        else list.products.push_back(*it);
    }
    later([list = std::move(list), onLoaded = std::move(onLoaded)] {
        if (onLoaded) onLoaded(list);
    });
}

void SampleStore::purchase(const std::string& productIdentifier) {
    StoreTransaction t;
    t.productIdentifier = productIdentifier;
    const bool known = std::any_of(products().begin(), products().end(),
                                   [&](const StoreProduct& p) { return p.productIdentifier == productIdentifier; });
    if (!known) {
        // A failed purchase gets no identifier and no receipt and never enters open_, so there is
        // nothing to finish or to restore.
        t.state = TransactionState::Failed;
        t.isError = true;
        t.errorType = "invalidProduct";
        t.errorString = "unknown product " + productIdentifier;
        deliver(std::move(t));
        return;
    }
    t.state = TransactionState::Purchased;
    // "sampleStore." is 12 characters long, so substr(12, 6) takes the first six characters after
    // it, which are random digits. With the time and the counter they keep identifiers distinct
    // across starts, within one second and between stores.
    t.identifier = "fakeStore-" + std::to_string(runtime_.epochSeconds()) + "-" + tag_.substr(12, 6) + "-" + std::to_string(++counter_);
    t.receipt = settings_.receipt;
    // Kept and written before delivery: if the program ends before the listener has dealt with the
    // purchase, the next start still delivers it.
    open_.push_back(t);
    writeOpen();
    log("purchase " + productIdentifier + " as " + *t.identifier);
    deliver(std::move(t));
}

void SampleStore::restore() {
    log("restore");
    // Works on copies, so the entries in open_ stay Purchased and can be restored again until they
    // are finished.
    for (auto t : open_) {
        t.state = TransactionState::Restored;
        deliver(std::move(t));
    }
}

void SampleStore::consumePurchase(const std::string& productIdentifier) { log("consume " + productIdentifier); }

void SampleStore::finishTransaction(const StoreTransaction& transaction) {
    log("finish " + transaction.identifier.value_or("(no identifier)"));
    const auto before = open_.size();
    // Every open entry has an identifier, so a transaction without one, such as a failed purchase,
    // matches nothing and the file is left alone.
    std::erase_if(open_, [&](const StoreTransaction& t) { return t.identifier == transaction.identifier; });
    if (open_.size() != before) writeOpen();
}

void SampleStore::readOpen() {
    if (settings_.transactionsFile.empty()) return;
    std::error_code ec;
    // A missing file is normal before the first purchase and is passed over without a log line.
    if (!std::filesystem::exists(settings_.transactionsFile, ec)) return;
    const auto size = std::filesystem::file_size(settings_.transactionsFile, ec);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (ec || size > MAX_TRANSACTIONS_FILE) {
        log("transactions file unreadable or too large, ignored: " + settings_.transactionsFile.string());
        return;
    }
    auto text = Files::readFile(settings_.transactionsFile);
    // A failed read and a failed parse both become a null value, so the one array check below
    // handles them together with a file of the wrong shape.
    auto list = text ? json::parseBounded(*text).value_or(nlohmann::json()) : nlohmann::json();
    if (!list.is_array()) {
        log("transactions file is no list, ignored: " + settings_.transactionsFile.string());
        return;
    }
    for (const auto& e : list) {
        // An entry without both strings is skipped on its own; the rest of the list still loads.
        if (!e.is_object() || !e.contains("identifier") || !e["identifier"].is_string() || !e.contains("productIdentifier") ||
            !e["productIdentifier"].is_string())
            continue;
        StoreTransaction t;
        // The state in the file is not read, and the receipt comes from the current settings, as
        // it is not stored.
        t.state = TransactionState::Purchased;
        t.identifier = e["identifier"].get<std::string>();
        t.productIdentifier = e["productIdentifier"].get<std::string>();
        t.receipt = settings_.receipt;
        open_.push_back(std::move(t));
    }
}

// Writes the whole list each time, so it must be called after open_ has changed. A failure is only
// logged: the transactions stay open in memory for this run.
void SampleStore::writeOpen() const {
    if (settings_.transactionsFile.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : open_)
        list.push_back({{"identifier", t.identifier.value_or("")}, {"productIdentifier", t.productIdentifier}, {"state", stateName(t.state)}});
    std::error_code ec;
    // The error code is not looked at; if the directory cannot be used, the write below fails and
    // that is what gets logged.
    std::filesystem::create_directories(settings_.transactionsFile.parent_path(), ec);
    auto result = Files::writeFileAtomic(settings_.transactionsFile, list.dump());
    if (!result) log("cannot keep the open transactions: " + result.error);
}

}  // namespace platform
