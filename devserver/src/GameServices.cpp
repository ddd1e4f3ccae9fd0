/*
 * Sells premium currency for store purchases over one RPC method and books a transaction once. A
 * request passes the parameter, product, store and receipt checks without the lock; then the mutex
 * is taken for the refusal switch, the set of credited keys and the balance. The credit goes to
 * the purse callback when one is set and otherwise to the object's own balance. install captures
 * this, so the object has to outlive the use of the method table it fills.
 */
#include "GameServices.h"

#include <optional>

#include <openssl/evp.h>

#include "platform/runtime/BoundedJson.h"

namespace devserver {

namespace {

// Both bounds hold for premiumData and again for a GooglePlay payload, which is JSON text inside
// that JSON and is parsed on its own with the depth counted afresh.
constexpr std::size_t MAX_PREMIUM_DATA = 64 * 1024;
constexpr std::size_t MAX_PREMIUM_DATA_DEPTH = 4;

// A JSON text no larger than MAX_PREMIUM_DATA and nested at most MAX_PREMIUM_DATA_DEPTH deep.
std::optional<nlohmann::json> boundedParse(const std::string& text) {
    return platform::json::parseBounded(text, {.maxBytes = MAX_PREMIUM_DATA, .maxDepth = MAX_PREMIUM_DATA_DEPTH});
}

bool isBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return false;
    // Four characters decode to three bytes, padding included, so 8 characters need a 6 byte
    // buffer. EVP_DecodeBlock answers a negative number for text it cannot decode.
    std::string out(text.size() / 4 * 3, '\0');
    return EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(text.data()),
                           static_cast<int>(text.size())) >= 0;
}

// A missing key and a value of another type both come back as empty text, so callers test for
// empty instead of handling a type error.
std::string text(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

const std::map<std::string, int>& GameServices::premiumProducts() {
    static const std::map<std::string, int> products = {
        {"com.tamberlyn.orvantis.60premium", 60},   {"com.tamberlyn.orvantis.140premium", 140},
        {"com.tamberlyn.orvantis.300premium", 300}, {"com.tamberlyn.orvantis.800premium", 800},
        {"com.tamberlyn.orvantis.1700premium", 1700},
    };
    return products;
}

void GameServices::install(std::map<std::string, RpcMethod>& methods) {
    methods["Shop.buyPremium"] = [this](const RpcCall& call) { return buyPremium(call); };
}

// Shop.buyPremium {productId, premiumData}: premiumData is the JSON text of {Payload, TransactionID,
// Store}. A transaction already credited is accepted again without a second credit, so a client
// that lost the answer can finish it.
RpcReply GameServices::buyPremium(const RpcCall& call) {
    const nlohmann::json params = call.request.value("params", nlohmann::json::object());
    if (!params.is_object()) return RpcReply::failure({"invalid_params"});
    const std::string productId = text(params, "productId");
    auto product = premiumProducts().find(productId);
    if (product == premiumProducts().end()) return RpcReply::failure({"invalid_product"});
    auto data = boundedParse(text(params, "premiumData"));
    if (!data || !data->is_object()) return RpcReply::failure({"invalid_premium_data"});
    const std::string payload = text(*data, "Payload"), transactionId = text(*data, "TransactionID"), store = text(*data, "Store");
    if (payload.empty() || transactionId.empty()) return RpcReply::failure({"invalid_premium_data"});
    bool validPayload = false;
    if (store == "AppleAppStore" || store == SAMPLE_STORE) {
        validPayload = isBase64(payload);
    } else if (store == "GooglePlay") {
        auto receipt = boundedParse(payload);
        validPayload = receipt && receipt->is_object() && receipt->contains("json") && (*receipt)["json"].is_string();
    } else {
        return RpcReply::failure({"invalid_store"});
    }
    if (!validPayload) return RpcReply::failure({"invalid_receipt"});

    std::lock_guard lock(mutex_);
    // Refused before the key is recorded, so the client can send the same transaction again later
    // and still get its credit.
    if (refusePremium_) return RpcReply::failure({"store_unavailable"});
    // Without a transaction id ("0") the receipt itself names the purchase.
    const std::string key = store + "/" + transactionId + (transactionId == "0" ? "/" + payload : "");
    // insert tells whether the key is new: a repeat finds it there, credit is false and nothing is
    // added below.
    const bool credit = credited_.insert(key).second;
    double balance = premium_;
    if (purse_) {
        const std::string session = call.request.is_object() && call.request.contains("session") && call.request["session"].is_string()
                                        ? call.request["session"].get<std::string>()
                                        : "";
        // The callback runs while mutex_ is held, so it must not call back into this object. A
        // repeat calls it with 0, because its answer is also the balance reported.
        balance = purse_(session, credit ? product->second : 0);
    } else if (credit) {
        balance = premium_ += product->second;
    }
    return RpcReply::success({{"resources", {{"premium", balance}}}, {"credited", credit}});
}

void GameServices::setPurse(std::function<double(const std::string& session, double added)> credit) {
    std::lock_guard lock(mutex_);
    purse_ = std::move(credit);
}

void GameServices::setRefusePremium(bool refuse) {
    std::lock_guard lock(mutex_);
    refusePremium_ = refuse;
}

void GameServices::setPremium(double amount) {
    std::lock_guard lock(mutex_);
    premium_ = amount;
}

double GameServices::premium() const {
    std::lock_guard lock(mutex_);
    return premium_;
}

int GameServices::creditedCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(credited_.size());
}

}  // namespace devserver
