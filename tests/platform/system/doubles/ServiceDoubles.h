#pragma once
// Test doubles of the device services this machine cannot have: push notifications, an in-app
// purchase store and the customer-support service. Each records the calls it gets; the store and
// the push service let a test deliver what the device would answer.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/system/PushService.h"
#include "platform/system/Store.h"
#include "platform/system/SupportService.h"

namespace testsupport {

class FakePushService : public platform::PushService {
public:
    void registerForPush(const std::vector<std::string>& types) override { registrations.push_back(types); }
    std::optional<std::string> token() const override { return token_; }
    void setBadge(int number) override { badge_ = number; }
    int badge() const override { return badge_; }

    // The device's answer to a registration: the runtime's "notification" event with the token.
    void deliverToken(platform::Runtime& runtime, const std::string& token) {
        token_ = token;
        runtime.events().dispatchEvent({platform::event::NOTIFICATION, {{"type", "remoteRegistration"}, {"token", token}}});
    }

    std::vector<std::vector<std::string>> registrations;

private:
    std::optional<std::string> token_;
    int badge_ = 0;
};

class FakeStore : public platform::Store {
public:
    void init(Listener listener) override {
        listener_ = std::move(listener);
        ++inits;
    }
    bool isActive() const override { return active; }
    bool canLoadProducts() const override { return canLoad; }
    void loadProducts(const std::vector<std::string>& ids, std::function<void(const platform::ProductList&)> onLoaded) override {
        productRequests.push_back(ids);
        platform::ProductList list;
        for (const auto& id : ids) {
            auto it = catalogue.find(id);
            if (it == catalogue.end()) list.invalidProducts.push_back(id);
            else list.products.push_back(it->second);
        }
        if (onLoaded) onLoaded(list);
    }
    void purchase(const std::string& productIdentifier) override { purchases.push_back(productIdentifier); }
    void restore() override { ++restores; }
    void consumePurchase(const std::string& productIdentifier) override { consumed.push_back(productIdentifier); }
    void finishTransaction(const platform::StoreTransaction& t) override { finished.push_back(t); }

    // What the device store would send to the listener given to init().
    void deliver(const platform::StoreEvent& e) {
        if (listener_) listener_(e);
    }
    void deliverTransaction(const platform::StoreTransaction& t) { deliver({"storeTransaction", t}); }

    bool active = true;
    bool canLoad = true;
    std::map<std::string, platform::StoreProduct> catalogue;
    int inits = 0, restores = 0;
    std::vector<std::vector<std::string>> productRequests;
    std::vector<std::string> purchases, consumed;
    std::vector<platform::StoreTransaction> finished;

private:
    Listener listener_;
};

class FakeSupportService : public platform::SupportService {
public:
    void setUserId(const std::string& userId) override { userIds.push_back(userId); }
    void showFaq() override { ++faqShown; }
    void showFeedback() override { ++feedbackShown; }

    std::vector<std::string> userIds;
    int faqShown = 0, feedbackShown = 0;
};

}  // namespace testsupport
