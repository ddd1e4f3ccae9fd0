// The in-app purchase store against the devserver over loopback: device stores as test doubles,
// the sample store as it runs in development builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameServices.h"
#include "GameWorld.h"
#include "HttpServer.h"
#include "connection/Connection.h"
#include "connection/NetSupport.h"
#include "core/RuntimeFixture.h"
#include "game/controller/Shop.h"
#include "game/model/Inventory.h"
#include "game/model/Shop.h"
#include "platform/system/SampleStore.h"
#include "platform/system/TempDir.h"
#include "platform/system/doubles/ServiceDoubles.h"

namespace {

using game::controller::shop::IapStore;
using game::controller::shop::IapStoreOptions;
using game::controller::shop::StoreKind;
using nlohmann::json;
using platform::StoreTransaction;
using platform::TransactionState;

// The device store double, noting consume and finish in one log so that their order shows.
class DeviceStore : public testsupport::FakeStore {
public:
    // The log is kept by reference and must outlive the store. The fixture owns it, and the stores
    // are local to the tests.
    explicit DeviceStore(std::vector<std::string>& log) : log_(log) {}
    void consumePurchase(const std::string& id) override {
        log_.push_back("consume " + id);
        FakeStore::consumePurchase(id);
    }
    void finishTransaction(const StoreTransaction& t) override {
        // A transaction without an identifier is logged as "finish -", so it can still be told
        // apart from a missing call.
        log_.push_back("finish " + t.identifier.value_or("-"));
        FakeStore::finishTransaction(t);
    }

private:
    std::vector<std::string>& log_;
};

// The error fields keep their defaults; a test that needs an error event sets them on the result.
StoreTransaction transaction(TransactionState state, std::optional<std::string> id, std::string product, std::string receipt) {
    StoreTransaction t;
    t.state = state;
    t.identifier = std::move(id);
    t.productIdentifier = std::move(product);
    t.receipt = std::move(receipt);
    return t;
}

// Connects a store to a running devserver and lets a test follow a purchase all the way. The
// double delivers a transaction, the store uploads it as "Shop.buyPremium", the server accepts or
// refuses it, and an accepted one is finished and its premium shows in the inventory. The uploads
// are read from the server's recorded calls, and the consume and finish calls from the log.
class IapStoreFixture : public coretest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ASSERT_TRUE(server.start());
        connection::game().setUrl(server.gameUrl());
    }
    void TearDown() override {
        server.stop();
        RuntimeTest::TearDown();
    }

    // A store of the given kind on a device-store double.
    std::shared_ptr<IapStore> deviceStore(const char* target) {
        IapStoreOptions o;
        o.targetStore = target;
        o.simulator = false;
        // The store gets the inventory's own resources object, so a credited purchase is visible
        // to the test through the inventory.
        o.resources = inventory->resources;
        // Only counts the calls. Nothing is requested from the double, so a test can check when
        // loading is triggered without having to supply products.
        o.loadProducts = [this] { ++productLoads; };
        o.makeStore = [this](StoreKind) {
            auto s = std::make_unique<DeviceStore>(log);
            // Ownership passes to the store and the test keeps a plain pointer, which is valid
            // only while that store lives. The tests use it right after create, so the device
            // store must have been made by then.
            fake = s.get();
            return s;
        };
        return IapStore::create(o);
    }
    std::vector<json> uploads() const {
        std::vector<json> out;
        for (const auto& c : server.callsOf("Shop.buyPremium")) out.push_back(c.request["params"]);
        return out;
    }
    // Waits for at least n uploads, so a surplus one does not end in a timeout; tests that care
    // about the exact number compare it separately.
    bool waitForUploads(std::size_t n) { return nettest::pumpUntil(*rt, [&] { return uploads().size() >= n; }); }
    // Until the client has written n debug lines holding the text (a refused or failed upload).
    bool waitForLines(const std::string& text, int n) {
        return nettest::pumpUntil(*rt, [&] {
            // The count starts from zero over all the lines on each check, so n is the total so
            // far and not the number of new lines.
            int found = 0;
            for (const auto& line : debugLines) found += line.find(text) != std::string::npos ? 1 : 0;
            return found >= n;
        });
    }
    bool until(const std::function<bool()>& done) { return nettest::pumpUntil(*rt, done); }
    // The condition is never true, so this pumps for the whole time. Tests use it before checking
    // that something did not happen.
    void settle(double ms = 200) { nettest::pumpUntil(*rt, [] { return false; }, ms); }

    devserver::HttpServer server;
    std::shared_ptr<game::model::Inventory> inventory = std::make_shared<game::model::Inventory>();
    std::vector<std::string> log;
    DeviceStore* fake = nullptr;
    int productLoads = 0;
};

TEST_F(IapStoreFixture, GoogleTransactionIsConsumedThenFinishedAfterAcceptance) {
    auto store = deviceStore("google");
    ASSERT_EQ(store->getKind(), StoreKind::Google);
    // The init event loads the products and restores the purchases.
    fake->deliver({"init"});
    EXPECT_EQ(productLoads, 1);
    EXPECT_EQ(fake->restores, 1);

    const std::string receipt = R"({"orderId":"GPA.1","purchaseToken":"tok"})";
    fake->deliverTransaction(transaction(TransactionState::Purchased, "T-77", "com.tamberlyn.orvantis.140premium", receipt));
    ASSERT_TRUE(waitForUploads(1));
    const auto sent = uploads().at(0);
    EXPECT_EQ(sent["productId"], "com.tamberlyn.orvantis.140premium");
    const json data = json::parse(sent["premiumData"].get<std::string>());
    // The receipt is nested twice: it becomes the string under "json", and that object is dumped
    // into the string "Payload". The server would have to parse both levels to reach the purchase
    // token.
    EXPECT_EQ(data, json({{"Payload", json{{"json", receipt}}.dump()}, {"TransactionID", "T-77"}, {"Store", "GooglePlay"}}));
    // Consume and finish follow the server's answer, so having seen the upload is not enough and
    // the log needs a wait of its own.
    ASSERT_TRUE(until([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"consume com.tamberlyn.orvantis.140premium", "finish T-77"}));
    // The inventory starts at 0. The 40 is the balance the server already had, which arrives
    // together with the 140 bought.
    EXPECT_EQ(inventory->resources->premium.get(), 40 + 140);

    // An init error leads to nothing.
    fake->deliver({"init", std::nullopt, true, "service", "unavailable"});
    EXPECT_EQ(productLoads, 1);
}

TEST_F(IapStoreFixture, AppleTransactionWithoutIdentifierIsFinishedNeverConsumed) {
    auto store = deviceStore("apple");
    fake->active = false;
    // Product load tries 60 ms after start, then every second until the store is active.
    advance(60);
    advance(2000);
    // By now the attempts at 60, 1060 and 2060 ms have all found the store inactive.
    EXPECT_EQ(productLoads, 0);
    fake->active = true;
    // Reaches 3060 ms, the next attempt, which finds the store active and loads.
    advance(1000);
    EXPECT_EQ(productLoads, 1);
    // Three more seconds bring no second load, so the retries end with the first success.
    advance(3000);
    EXPECT_EQ(productLoads, 1);

    fake->deliverTransaction(transaction(TransactionState::Purchased, std::nullopt, "com.tamberlyn.orvantis.60premium", "<616263>"));
    ASSERT_TRUE(waitForUploads(1));
    const json data = json::parse(uploads().at(0)["premiumData"].get<std::string>());
    // The receipt is hex text: 61 62 63 are the bytes of "abc", which is "YWJj" in Base64. The
    // missing identifier is sent as "0".
    EXPECT_EQ(data, json({{"Payload", "YWJj"}, {"TransactionID", "0"}, {"Store", "AppleAppStore"}}));
    ASSERT_TRUE(until([&] { return log.size() == 1; }));
    EXPECT_EQ(log, (std::vector<std::string>{"finish -"}));
    EXPECT_EQ(inventory->resources->premium.get(), 40 + 60);
}

TEST_F(IapStoreFixture, ReceiptPayloads) {
    const std::pair<std::string, std::string> cases[] = {
        {"<61 62 63>", "YWJj"},   // the bytes of "abc"
        {"<6162 63>", "YWJj"},
        {"<61zz62 6>", "YWIG"},   // "zz" skipped; the last single digit is the byte 6
        {"<>", ""},
    };
    // Brackets and blanks are dropped, hex digits become bytes, and the bytes become Base64. For
    // "<61zz62 6>" the bytes are 61, 62 and 06; regrouped into six-bit values they are 24, 22, 8
    // and 6, which gives "YWIG".
    for (const auto& [receipt, payload] : cases) EXPECT_EQ(IapStore::receiptPayload(receipt), payload) << receipt;
}

TEST_F(IapStoreFixture, RefusedUploadStaysOpenUntilDeliveredAgain) {
    auto store = deviceStore("apple");
    server.gameServices().setRefusePremium(true);
    const auto purchased = transaction(TransactionState::Purchased, "A-1", "com.tamberlyn.orvantis.800premium", "<01 02>");
    fake->deliverTransaction(purchased);
    ASSERT_TRUE(waitForLines("refused; it stays open", 1));
    EXPECT_TRUE(fake->finished.empty()) << "refused: neither consumed nor finished";
    // Still 0 and not 40, since no accepted answer has brought the server's balance yet.
    EXPECT_EQ(inventory->resources->premium.get(), 0);

    // The store delivers it again as restored: uploaded again, accepted, finished.
    server.gameServices().setRefusePremium(false);
    // The copy keeps the identifier "A-1" and the receipt, and only the state differs, so the
    // server can recognise the same purchase.
    auto restored = purchased;
    restored.state = TransactionState::Restored;
    fake->deliverTransaction(restored);
    ASSERT_TRUE(until([&] { return fake->finished.size() == 1; }));
    EXPECT_EQ(uploads().size(), 2u);
    EXPECT_EQ(fake->finished[0].identifier, "A-1");
    EXPECT_EQ(inventory->resources->premium.get(), 40 + 800);

    // Delivered once more, the server accepts it without crediting it twice.
    fake->deliverTransaction(restored);
    ASSERT_TRUE(until([&] { return fake->finished.size() == 2; }));
    EXPECT_EQ(uploads().size(), 3u);
    // Reads the balance from the server's own world. Crediting the purchase twice would show 1640
    // here instead of 840.
    EXPECT_EQ(server.gameWorld().snapshotOf("")["resources"]["resources"]["premium"], 40 + 800);
}

TEST_F(IapStoreFixture, CancelledFailedAndErrorTransactions) {
    auto store = deviceStore("apple");
    fake->deliverTransaction(transaction(TransactionState::Cancelled, "C-1", "com.tamberlyn.orvantis.60premium", ""));
    fake->deliverTransaction(transaction(TransactionState::Failed, "F-1", "com.tamberlyn.orvantis.60premium", ""));
    auto error = transaction(TransactionState::Purchased, "E-1", "com.tamberlyn.orvantis.60premium", "<01>");
    // The error flag outweighs the state: although it says Purchased, this event is neither
    // uploaded nor finished. Cancelled and failed transactions are finished without an upload.
    error.isError = true;
    error.errorType = "network";
    fake->deliverTransaction(error);
    settle();
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"finish C-1", "finish F-1"}));
}

TEST_F(IapStoreFixture, ProductAnswers) {
    auto store = deviceStore("google");
    fake->catalogue = {{"com.tamberlyn.orvantis.300premium", {"com.tamberlyn.orvantis.300premium", "300", "300 Z", "3 EUR"}},
                       {"com.tamberlyn.orvantis.60premium", {"com.tamberlyn.orvantis.60premium", "60", "60 Z", "1 EUR"}},
                       {"com.tamberlyn.orvantis.1700premium", {"com.tamberlyn.orvantis.1700premium", "1700", "1700 Z", "9 EUR"}}};
    std::vector<game::model::shop::IapProduct> got;
    store->loadProducts([&](const auto& products) { got = products; });
    using P = game::model::shop::IapProduct;
    // The result runs from the smallest package to the largest, although the catalogue lists 300
    // first. The indexes are consecutive, so products that the store did not return leave no gap.
    // The store's last two texts change places: the price comes before the description.
    EXPECT_EQ(got, (std::vector<P>{{0, "com.tamberlyn.orvantis.60premium", "1 EUR", "60 Z"},
                                   {1, "com.tamberlyn.orvantis.300premium", "3 EUR", "300 Z"},
                                   {2, "com.tamberlyn.orvantis.1700premium", "9 EUR", "1700 Z"}}));
    EXPECT_EQ(fake->productRequests.at(0), IapStore::PRODUCT_IDENTIFIERS());

    // No products: the list stays, the callback still comes. Not active: refused without callback.
    fake->catalogue.clear();
    // Emptied so that the three products checked next can only come from the second callback,
    // which hands out the list kept from the first load.
    got.clear();
    store->loadProducts([&](const auto& products) { got = products; });
    EXPECT_EQ(got.size(), 3u);
    fake->active = false;
    bool called = false;
    store->loadProducts([&](const auto&) { called = true; });
    EXPECT_FALSE(called);
}

// The sample store, as a development build on the desktop runs it.
class SampleStoreFixture : public IapStoreFixture {
protected:
    // Acts as one start of the game. Each call builds a new controller over the same inventory,
    // shop model and transactions file, so a transaction left open by one start is found by the
    // next. The options must be set before initStore, which creates the store from them.
    std::shared_ptr<game::controller::Shop> startShop(const std::string& environment = "dev") {
        auto models = std::make_shared<core::application::ModelTable>();
        (*models)["inventory"] = inventory;
        (*models)["shop"] = shopModel;
        auto shop = std::make_shared<game::controller::Shop>(models);
        shop->storeOptions.targetStore = "none";
        shop->storeOptions.simulator = true;
        shop->storeOptions.environment = environment;
        shop->storeOptions.sampleTransactionsFile = dir.path() / "documents" / "sampleStoreTransactions.json";
        shop->initStore();
        return shop;
    }
    const platform::SampleStore& sample(const std::shared_ptr<game::controller::Shop>& shop) {
        // The cast to a reference throws if the shop runs on another kind of store, so a wrong
        // setup fails at once. The result must not be used after the shop is gone.
        return dynamic_cast<const platform::SampleStore&>(*shop->getIapStore()->getStore());
    }

    testsupport::TempDir dir{"orv-sample-store"};
    std::shared_ptr<game::model::Shop> shopModel = std::make_shared<game::model::Shop>();
};

TEST_F(SampleStoreFixture, PurchaseUploadsWithTheSampleStoresOwnMark) {
    json packages = json::array();
    // Each package starts with the price "server", so a price replaced by the store can be
    // recognised.
    for (const auto& id : IapStore::PRODUCT_IDENTIFIERS()) packages.push_back({{"price", "server"}, {"premiumId", id}});
    shopModel->init({{"premium", packages}});
    auto shop = startShop();
    ASSERT_EQ(shop->getIapStore()->getKind(), StoreKind::Sample);
    shop->initStore();  // once only
    EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), "iapStore already inited"), debugLines.end());

    // Opening the shop loads the sample prices.
    shop->loadProducts();
    // Index 4 is the last of the five packages. The result of the wait is not checked here; after
    // a timeout the price comparison below fails.
    nettest::pumpUntil(*rt, [&] { return shopModel->premium[4]->price.get() != "server"; });
    std::vector<std::string> prices;
    for (const auto& p : shopModel->premium) prices.push_back(p->price.get());
    EXPECT_EQ(prices, (std::vector<std::string>{"4,99 TEST", "9,99 TEST", "19,99 TEST", "49,99 TEST", "99,99 TEST"}));

    shop->buyPremium("com.tamberlyn.orvantis.300premium");
    ASSERT_TRUE(waitForUploads(1));
    const auto sent = uploads().at(0);
    EXPECT_EQ(sent["productId"], "com.tamberlyn.orvantis.300premium");
    const json data = json::parse(sent["premiumData"].get<std::string>());
    EXPECT_EQ(data["Store"], "SampleStore");
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    // The rest of the identifier is left open.
    EXPECT_EQ(data["TransactionID"].get<std::string>().rfind("fakeStore-", 0), 0u);
    // The sample receipt goes through the same hex to Base64 conversion as an Apple receipt.
    EXPECT_EQ(data["Payload"], IapStore::receiptPayload(platform::SampleStoreSettings::defaultReceipt()));
    ASSERT_TRUE(nettest::pumpUntil(*rt, [&] { return inventory->resources->premium.get() == 40 + 300; }));
    EXPECT_TRUE(sample(shop).openTransactions().empty()) << "finished after acceptance";

    // A second purchase is a transaction of its own, credited too.
    shop->buyPremium("com.tamberlyn.orvantis.60premium");
    // The purchases add up: 40 from the server, 300 from the first and 60 from this one.
    ASSERT_TRUE(nettest::pumpUntil(*rt, [&] { return inventory->resources->premium.get() == 40 + 360; }));
}

TEST_F(SampleStoreFixture, RefusedUploadIsUploadedAgainAtTheNextStart) {
    server.gameServices().setRefusePremium(true);
    {
        // The block ends the first start by releasing the shop, so only the transactions file
        // carries the purchase over to the next one.
        auto shop = startShop();
        shop->buyPremium("com.tamberlyn.orvantis.1700premium");
        ASSERT_TRUE(waitForLines("refused; it stays open", 1));
        ASSERT_EQ(sample(shop).openTransactions().size(), 1u) << "refused: still open";
    }
    // The server is down at the next start: the transaction fails again and stays.
    server.stop();
    {
        auto shop = startShop();
        // No purchase is made in this block; starting the store is enough to upload the open
        // transaction again. The text is "failed" because no server answers, where the first start
        // had "refused".
        ASSERT_TRUE(waitForLines("failed; it stays open", 1));
        EXPECT_EQ(sample(shop).openTransactions().size(), 1u);
    }
    ASSERT_TRUE(server.start());
    connection::game().setUrl(server.gameUrl());
    // Must come before startShop, because the upload begins with the start.
    server.gameServices().setRefusePremium(false);
    auto shop = startShop();
    ASSERT_TRUE(waitForUploads(2)) << "the refused upload and this one (the server kept its calls)";
    ASSERT_TRUE(nettest::pumpUntil(*rt, [&] { return inventory->resources->premium.get() == 40 + 1700; }));
    EXPECT_TRUE(sample(shop).openTransactions().empty());
    // Three starts tried to upload the same purchase, and it was credited once.
    EXPECT_EQ(server.gameServices().creditedCount(), 1);
}

TEST_F(SampleStoreFixture, RestoreUploadsOpenTransactionsAgain) {
    auto shop = startShop();
    server.gameServices().setRefusePremium(true);
    shop->buyPremium("com.tamberlyn.orvantis.140premium");
    ASSERT_TRUE(waitForLines("refused; it stays open", 1));
    server.gameServices().setRefusePremium(false);
    // Called on the platform store directly. It delivers its open transactions again, and the
    // purchase store uploads them as if they were new.
    shop->getIapStore()->getStore()->restore();
    ASSERT_TRUE(waitForUploads(2));
    ASSERT_TRUE(nettest::pumpUntil(*rt, [&] { return sample(shop).openTransactions().empty(); }));
    EXPECT_EQ(inventory->resources->premium.get(), 40 + 140);
    shop->getIapStore()->getStore()->restore();  // nothing open any more
    settle();
    // A restore with no open transactions sends nothing: the two uploads are the refused one and
    // the accepted one.
    EXPECT_EQ(uploads().size(), 2u);
}

TEST_F(SampleStoreFixture, LiveBuildsHaveNoSampleStore) {
    // Only the environment differs from the other tests. With "live" the same target and simulator
    // settings give no store at all, and loading or buying then only leaves a debug line.
    auto shop = startShop("live");
    EXPECT_TRUE(shop->getIapStore()->isNotAvailable());
    shop->loadProducts();
    shop->buyPremium("com.tamberlyn.orvantis.60premium");
    settle();
    EXPECT_TRUE(uploads().empty());
    EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), "No iapStore initialized. Using Emulator?"), debugLines.end());
}

}  // namespace
