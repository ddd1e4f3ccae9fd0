// The devserver's "Shop.buyPremium" and "Config.set": what it accepts, refuses and credits.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "GameServices.h"
#include "GameWorld.h"

namespace {

using devserver::GameServices;
using nlohmann::json;

// The tests call the devserver's methods directly, with no network between: `call` builds the
// request record, the service returns a reply, and `answer` parses its body for comparison. The
// shop tests keep one `GameServices` through a whole test, so premium and known transactions add
// up from call to call. The settings test has a `GameWorld` install its methods into a map and
// calls them by name with a session, then reads the result back through "Init.get".
devserver::RpcCall call(const std::string& method, const json& params) {
    devserver::RpcCall c;
    c.endpoint = "game";
    c.request = {{"method", method}, {"params", params}};
    return c;
}

json answer(const devserver::RpcReply& reply) { return json::parse(reply.body); }

// The shop takes premium data as JSON text inside the params, not as a nested record, hence the
// dump.
std::string premiumData(const std::string& payload, const std::string& id, const std::string& store) {
    return json{{"Payload", payload}, {"TransactionID", id}, {"Store", store}}.dump();
}

TEST(DevserverShop, PremiumDataIsCheckedBeforeAnyCredit) {
    std::string deep = "1";
    // Wraps the 1 in fifty arrays: valid JSON that can be refused only for its depth or its kind.
    for (int i = 0; i < 50; ++i) deep = "[" + deep + "]";
    const std::string product = "com.tamberlyn.orvantis.60premium";
    struct Case {
        const char* what;
        json params;
        const char* error;  // none: accepted
    };
    // Each refused case differs from an accepted one in a single respect, so the error code can be
    // tied to that respect. The payload's form depends on the store: the "GooglePlay" case carries
    // JSON text with a `json` member, the other two accepted cases plain Base64.
    const Case cases[] = {
        {"sample store", {{"productId", product}, {"premiumData", premiumData("YWJj", "fakeStore-1", "SampleStore")}}, nullptr},
        {"apple store", {{"productId", product}, {"premiumData", premiumData("YWJj", "A-1", "AppleAppStore")}}, nullptr},
        {"google store", {{"productId", product}, {"premiumData", premiumData(json{{"json", "r"}}.dump(), "G-1", "GooglePlay")}}, nullptr},
        {"unknown product", {{"productId", "com.tamberlyn.orvantis.5premium"}, {"premiumData", premiumData("YWJj", "1", "SampleStore")}},
         "invalid_product"},
        {"premium data no JSON", {{"productId", product}, {"premiumData", "{Payload"}}, "invalid_premium_data"},
        {"premium data a record, not its text", {{"productId", product}, {"premiumData", json{{"Payload", "YWJj"}}}}, "invalid_premium_data"},
        {"premium data nested too deep", {{"productId", product}, {"premiumData", deep}}, "invalid_premium_data"},
        {"premium data too large", {{"productId", product}, {"premiumData", premiumData(std::string(70000, 'A'), "1", "SampleStore")}},
         "invalid_premium_data"},
        {"no transaction id", {{"productId", product}, {"premiumData", premiumData("YWJj", "", "SampleStore")}}, "invalid_premium_data"},
        {"another store", {{"productId", product}, {"premiumData", premiumData("YWJj", "1", "OtherStore")}}, "invalid_store"},
        {"payload no Base64", {{"productId", product}, {"premiumData", premiumData("a b!", "1", "AppleAppStore")}}, "invalid_receipt"},
        {"google payload without json", {{"productId", product}, {"premiumData", premiumData("{}", "1", "GooglePlay")}}, "invalid_receipt"},
        {"no params", json::array(), "invalid_params"},
    };
    GameServices services;
    // Counts the accepted cases so far, since the services object and its premium carry over from
    // one case to the next.
    int credited = 0;
    for (const auto& c : cases) {
        const json a = answer(services.buyPremium(call("Shop.buyPremium", c.params)));
        if (c.error) {
            // The whole answer is compared, so a refusal may hold nothing beyond its one error
            // code.
            EXPECT_EQ(a, json({{"success", false}, {"result", {{"errors", {c.error}}}}})) << c.what;
        } else {
            ++credited;
            // The accepted cases bring the total to 60, 120 and 180; credit given by a refused
            // case in between would break this sum.
            EXPECT_EQ(a["result"]["resources"]["premium"], 60 * credited) << c.what;
        }
    }
    EXPECT_EQ(services.creditedCount(), 3);
}

TEST(DevserverShop, EachTransactionIsCreditedOnce) {
    GameServices services;
    // A starting amount other than zero shows that a purchase adds to the premium: 5 + 300 = 305.
    services.setPremium(5);
    const json params = {{"productId", "com.tamberlyn.orvantis.300premium"},
                         {"premiumData", premiumData("YWJj", "fakeStore-9", "SampleStore")}};
    EXPECT_EQ(answer(services.buyPremium(call("Shop.buyPremium", params)))["result"],
              json({{"resources", {{"premium", 305}}}, {"credited", true}}));
    EXPECT_EQ(answer(services.buyPremium(call("Shop.buyPremium", params)))["result"],
              json({{"resources", {{"premium", 305}}}, {"credited", false}}))
        << "delivered again: accepted, not credited";
    // Without a transaction id each receipt is a purchase of its own.
    for (const char* receipt : {"YWJj", "ZGVm", "YWJj"})
        services.buyPremium(call("Shop.buyPremium", {{"productId", "com.tamberlyn.orvantis.60premium"},
                                                     {"premiumData", premiumData(receipt, "0", "AppleAppStore")}}));
    // The transaction id "0" counts as none, so the receipt identifies the purchase. The third
    // receipt repeats the first and brings nothing: 305 + 2 * 60 = 425.
    EXPECT_EQ(services.premium(), 425);
    services.setRefusePremium(true);
    // These params were accepted twice above, the second time as a repeat; with the switch on,
    // even a known transaction is refused.
    EXPECT_FALSE(answer(services.buyPremium(call("Shop.buyPremium", params)))["success"]);
}

TEST(DevserverShop, SettingsWithinTheirRangesAreWhatTheNextSnapshotHolds) {
    devserver::GameWorld world;
    std::map<std::string, devserver::RpcMethod> methods;
    world.install(methods);
    // Runs a method as the given session. The look-up with `at` throws if the world did not
    // install a method of that name, so a missing method fails the test.
    auto sessionCall = [&](const std::string& method, const json& params, const std::string& session) {
        auto c = call(method, params);
        c.request["session"] = session;
        return answer(methods.at(method)(c));
    };
    struct Case {
        json params;
        bool accepted;
    };
    // Three valid changes come first, then values that must be refused: 101 for a volume, 2 for a
    // switch, an unknown id, a fraction, a group given as text and an unknown group.
    const Case cases[] = {
        {{{"settingGroup", 2}, {"settingId", 2}, {"value", 40}}, true},
        {{{"settingGroup", 1}, {"settingId", 3}, {"value", 1}}, true},
        {{{"settingGroup", 1}, {"settingId", 1}, {"value", 0}}, true},
        {{{"settingGroup", 2}, {"settingId", 1}, {"value", 101}}, false},
        {{{"settingGroup", 1}, {"settingId", 2}, {"value", 2}}, false},
        {{{"settingGroup", 2}, {"settingId", 4}, {"value", 10}}, false},
        {{{"settingGroup", 2}, {"settingId", 1}, {"value", 40.5}}, false},
        {{{"settingGroup", "2"}, {"settingId", 1}, {"value", 40}}, false},
        {{{"settingGroup", 3}, {"settingId", 1}, {"value", 1}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sessionCall("Config.set", c.params, "s1")["success"], c.accepted) << c.params.dump();
    // Group 1 shows up as `pushNotifications` and group 2 as `audio`. Audio 2 is now 40, and push
    // settings 1 and 3 are 0 and 1, as accepted; audio 1 is still 80 although 101, 40.5 and a
    // group given as text were tried on it.
    EXPECT_EQ(sessionCall("Init.get", json::object(), "s1")["result"]["config"]["settings"],
              (json{{"pushNotifications", {{"1", 0}, {"2", 1}, {"3", 1}}}, {"audio", {{"1", 80}, {"2", 40}, {"3", 100}}}}));
    // Another character's settings are its own.
    EXPECT_EQ(sessionCall("Init.get", json::object(), "s2")["result"]["config"]["settings"],
              devserver::GameWorld::seedSnapshot()["config"]["settings"]);
}

}  // namespace
