#pragma once
// The game endpoint's premium-currency purchases: "Shop.buyPremium" checks a store transaction's
// `premiumData` and credits each transaction once. Besides the device stores it accepts the
// development sample store ("SampleStore"), which no live server does.
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "HttpServer.h"

namespace devserver {

class GameServices {
public:
    static constexpr const char* SAMPLE_STORE = "SampleStore";
    // The premium currency that each product gives.
    static const std::map<std::string, int>& premiumProducts();

    // Adds the methods to an endpoint's method table.
    void install(std::map<std::string, RpcMethod>& methods);

    RpcReply buyPremium(const RpcCall& call);

    // The purse of the buying character: credits that session's premium and answers the new
    // amount. Without one, a balance of this object's own is credited (see setPremium).
    void setPurse(std::function<double(const std::string& session, double added)> credit);

    // Test controls: refuse every upload (as a server whose store check is down), and the balance
    // used without a purse.
    void setRefusePremium(bool refuse);
    void setPremium(double amount);
    double premium() const;
    // Transactions credited so far.
    int creditedCount() const;

private:
    mutable std::mutex mutex_;
    bool refusePremium_ = false;
    double premium_ = 0;
    std::function<double(const std::string&, double)> purse_;
    std::set<std::string> credited_;
};

}  // namespace devserver
