// The local store: catalogue, purchase sheet, receipts in their own file, re-delivery of what was paid
// but not completed, restore, and the scripted refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/services.h"
#include "tests/support/test_support.h"

namespace {

// Records what the store tells a client. Purchases are kept as "id#transaction", which lets a test
// tell a repeated delivery from a new purchase, and answer decides whether the store may complete
// the receipt.
struct Listener : bw::StoreListener {
    int initialized = 0;
    std::vector<std::string> failedInit, processed, failed;
    bw::ProcessingResult answer = bw::ProcessingResult::Complete;
    void onInitialized() override { ++initialized; }
    void onInitializeFailed(bw::InitializationFailureReason r) override {
        failedInit.push_back(bw::failureReasonName(r));
    }
    bw::ProcessingResult processPurchase(const bw::StoreProduct& p) override {
        processed.push_back(p.id + "#" + p.transactionId);
        return answer;
    }
    void onPurchaseFailed(const bw::StoreProduct* p, bw::PurchaseFailureReason r) override {
        // A refusal can come without a product, for example for an unknown id; it is noted as "?".
        failed.push_back(std::string(p ? p->id : "?") + " " + bw::failureReasonName(r));
    }
};

// The third id is deliberately absent from the catalogue written in SetUp.
const std::vector<bw::ProductDefinition> kProducts = {{"ads", bw::ProductType::NonConsumable},
                                                      {"coins", bw::ProductType::Consumable},
                                                      {"not-in-catalogue", bw::ProductType::NonConsumable}};

// The members are public because the refusal cases are lambdas that work on a Store&, through
// which a derived test could not reach protected members.
class Store : public ::testing::Test {
public:
    void SetUp() override {
        data = root.str();
        std::ofstream(root.str() + "/catalogue.json") << R"({"products": [
                 {"id": "ads", "type": "NonConsumable", "title": "Remove Ads", "price": 1.99, "priceText": "$1.99"},
                 {"id": "coins", "type": "Consumable", "title": "Coins", "price": 0.99, "priceText": "0,99 EUR"}]})";
    }
    // A fresh run of the game on the same data folder.
    bw::LocalStore& launch(bw::StoreConfig config = {}) {
        // Counts start again with each launch, so they describe one run only. Whatever a test sets
        // on the listener, such as answer, must therefore be set after launch().
        listener = Listener();
        engine = std::make_unique<bw::Engine>();
        bw::StoreOptions o;
        o.dataDir = data;
        o.catalogueFile = root.str() + "/catalogue.json";
        o.config = config;
        // Overrides the caller's value, so processing takes half a second in these tests whatever
        // config is passed.
        o.config.processingSeconds = 0.5f;
        store = &bw::LocalStore::install(*engine, o);
        store->initialize(kProducts, &listener);
        // Initialisation is reported in a frame, and so are paid purchases left over from an
        // earlier run. Tests can check both as soon as launch() returns.
        engine->stepFrames(1);
        return *store;
    }
    // Buys through the sheet and stops in the frame in which the game hears the answer.
    void buy(const std::string& id) {
        store->initiatePurchase(id);
        engine->stepFrames(1);
        store->sheetBuy();
        // Success and refusal both count as an answer. The loop stops at the first one, or after
        // 120 frames, and steps no further, because one more frame would complete the receipt.
        size_t answers = listener.processed.size() + listener.failed.size();
        for (int i = 0; i < 120 && listener.processed.size() + listener.failed.size() == answers; ++i)
            engine->stepFrames(1);
    }
    // Declared before the engine, so it is destroyed after it and the folder outlives the store
    // that works in it.
    bw::test::TempDir root;
    std::string data;  // the game's data folder
    std::unique_ptr<bw::Engine> engine;
    bw::LocalStore* store = nullptr;
    Listener listener;
};

TEST_F(Store, InitialisesWithTheRegisteredProductsThatTheCatalogueHolds) {
    launch();
    EXPECT_EQ(listener.initialized, 1);
    ASSERT_EQ(store->products().size(), 2u) << "an id the catalogue lacks is skipped";
    EXPECT_EQ(store->product("coins")->priceText, "0,99 EUR");
    EXPECT_EQ(store->product("not-in-catalogue"), nullptr);
}

TEST_F(Store, APurchaseGoesThroughTheSheetAndIsWrittenBeforeTheGameHearsOfIt) {
    launch();
    store->initiatePurchase("ads");
    ASSERT_NE(store->sheet(), nullptr);
    EXPECT_EQ(store->sheet()->product->title, "Remove Ads");
    store->sheetBuy();
    EXPECT_TRUE(store->sheet()->processing);
    // 0.4 s is short of the 0.5 s processing time, so nothing may have been delivered yet.
    engine->stepSeconds(0.4);
    EXPECT_TRUE(listener.processed.empty()) << "still processing";
    for (int i = 0; i < 30 && listener.processed.empty(); ++i) engine->stepFrames(1);
    ASSERT_EQ(listener.processed.size(), 1u);
    EXPECT_EQ(store->sheet(), nullptr);
    auto r = store->receipts();
    ASSERT_EQ(r.size(), 1u);
    // State 1 means paid and 2 completed. The receipt is already there when the game hears of the
    // purchase, so a stop at this moment does not lose it.
    EXPECT_EQ(r[0].state, 1) << "completed only at the next frame's start";
    engine->stepFrames(1);
    EXPECT_EQ(store->receipts()[0].state, 2);
    EXPECT_TRUE(store->product("ads")->hasReceipt);
}

TEST_F(Store, RefusalsArriveAsFailuresWithTheirReasons) {
    // Each case launches with its own config, acts, and compares the last failure with "product
    // reason".
    struct Case {
        const char* name;
        bw::StoreConfig config;
        std::function<void(Store&)> act;
        std::string expected;
    };
    bw::StoreConfig declining;
    declining.declineNext = 1;
    bw::StoreConfig badSignature;
    badSignature.failNextSignature = true;
    std::vector<Case> cases = {
        {"cancelled",
         {},
         [](Store& t) {
             t.store->initiatePurchase("ads");
             t.store->sheetCancel();
         },
         "ads UserCancelled"},
        {"declined", declining, [](Store& t) { t.buy("ads"); }, "ads PaymentDeclined"},
        {"signature", badSignature, [](Store& t) { t.buy("ads"); }, "ads SignatureInvalid"},
        {"unknown product", {}, [](Store& t) { t.store->initiatePurchase("nope"); }, "? ProductUnavailable"},
        {"sheet already open",
         {},
         [](Store& t) {
             // The first sheet stays open, and the refusal names the second product, not the one
             // on the sheet.
             t.store->initiatePurchase("ads");
             t.store->initiatePurchase("coins");
         },
         "coins ExistingPurchasePending"},
        {"owned",
         {},
         [](Store& t) {
             t.buy("ads");
             // This frame completes the first purchase. Only then is the product owned and the
             // second attempt a duplicate.
             t.engine->stepFrames(1);
             t.store->initiatePurchase("ads");
         },
         "ads DuplicateTransaction"},
    };
    int n = 0;
    for (auto& c : cases) {
        // A separate data folder for each case (case0, case1 and so on) keeps receipts apart; an
        // "ads" bought in one case would otherwise be owned in the next.
        data = root.str() + "/case" + std::to_string(n++);
        launch(c.config);
        c.act(*this);
        engine->stepFrames(2);
        ASSERT_FALSE(listener.failed.empty()) << c.name;
        EXPECT_EQ(listener.failed.back(), c.expected) << c.name;
        engine.reset();
    }
}

TEST_F(Store, UnavailableStoreFailsToInitialiseAndRefusesPurchases) {
    bw::StoreConfig c;
    c.unavailable = true;
    launch(c);
    EXPECT_EQ(listener.failedInit, std::vector<std::string>{"PurchasingUnavailable"});
    store->initiatePurchase("ads");
    engine->stepFrames(1);
    // With the store unavailable no product is passed along, hence "?" although "ads" is in the
    // catalogue file.
    EXPECT_EQ(listener.failed, std::vector<std::string>{"? PurchasingUnavailable"});
}

TEST_F(Store, APaidPurchaseNotCompletedIsDeliveredAgainAtTheNextLaunchOnce) {
    launch();
    buy("coins");
    ASSERT_EQ(listener.processed.size(), 1u);
    // Id and transaction together, to be compared with the delivery in the next run.
    std::string first = listener.processed[0];
    engine.reset();  // the game stops before the next frame: the receipt stays paid
    launch();
    ASSERT_EQ(listener.processed.size(), 1u) << "delivered again";
    EXPECT_EQ(listener.processed[0], first) << "the same transaction";
    // The second run's answer was Complete, and this frame turns the receipt from paid to
    // completed. The third launch then has nothing left to deliver.
    engine->stepFrames(1);
    engine.reset();
    launch();
    EXPECT_TRUE(listener.processed.empty()) << "completed now: never again";
    EXPECT_FALSE(store->product("coins")->hasReceipt) << "a completed consumable is not owned";
}

TEST_F(Store, APendingPurchaseStaysUntilConfirmed) {
    launch();
    // Pending leaves the receipt at paid, however many frames pass, until the game confirms it.
    listener.answer = bw::ProcessingResult::Pending;
    buy("ads");
    engine->stepFrames(2);
    EXPECT_EQ(store->receipts()[0].state, 1);
    store->confirmPendingPurchase("ads");
    engine->stepFrames(1);
    EXPECT_EQ(store->receipts()[0].state, 2);
}

TEST_F(Store, RestoreReportsOwnedNonConsumablesAtEveryLaunch) {
    launch();
    buy("ads");
    buy("coins");
    engine->stepFrames(1);
    // Two runs show that restoring does not use up ownership. The completed consumable is not
    // brought back in either.
    for (int run = 0; run < 2; ++run) {
        engine.reset();
        launch();
        bool done = false;
        // The callback is answered in a frame, so done is still false until the step below.
        store->restoreTransactions([&](bool ok) { done = ok; });
        engine->stepFrames(1);
        EXPECT_TRUE(done);
        EXPECT_TRUE(store->product("ads")->hasReceipt);
        EXPECT_FALSE(store->product("coins")->hasReceipt);
    }
}

TEST_F(Store, AnUnreadableReceiptsFileIsLeftAloneAndPurchasesStayOff) {
    // Written before the first launch, so the store meets a file it cannot open as its database.
    // It must report one failure and not replace the file.
    std::ofstream(data + "/receipts.db") << "this is not a database, but it may be the player's";
    launch();
    EXPECT_EQ(listener.initialized, 0);
    EXPECT_EQ(listener.failedInit.size(), 1u);
    std::ifstream in(data + "/receipts.db");
    std::string s((std::istreambuf_iterator<char>(in)), {});
    // Compares the whole content, so an appended or rewritten file would be noticed.
    EXPECT_EQ(s, "this is not a database, but it may be the player's");
}

}  // namespace

// A second client of the same store: it hears of its own initialisation and purchases only, never of
// the game's; what was paid and not completed goes to the game's own client (the first one).
TEST_F(Store, ASecondClientHearsOnlyOfItsOwnPurchases) {
    launch();
    buy("coins");
    engine.reset();  // paid, never completed
    launch();
    ASSERT_EQ(listener.processed.size(), 1u) << "the game's client gets it again";
    Listener second;
    // Initialising a second client adds it beside the first and does not take over the first one's
    // uncompleted purchase.
    store->initialize({{"ads", bw::ProductType::NonConsumable}}, &second);
    engine->stepFrames(1);
    EXPECT_EQ(second.initialized, 1);
    EXPECT_TRUE(second.processed.empty()) << "not the game's uncompleted purchase";
    EXPECT_EQ(listener.initialized, 1) << "the game's client is not told twice";

    // Its purchases: cancelled, then bought; the game's client hears of neither.
    store->initiatePurchase("ads", &second);
    store->sheetCancel();
    engine->stepFrames(1);
    EXPECT_EQ(second.failed, std::vector<std::string>{"ads UserCancelled"});
    // Passing the client routes the answer to it; the calls without one, as in buy(), go to the
    // game's client.
    store->initiatePurchase("ads", &second);
    store->sheetBuy();
    for (int i = 0; i < 60 && second.processed.empty(); ++i) engine->stepFrames(1);
    ASSERT_EQ(second.processed.size(), 1u);
    // Still the one coins purchase delivered again at launch, so the second client's "ads" did not
    // reach this listener.
    EXPECT_EQ(listener.processed.size(), 1u);
    EXPECT_TRUE(listener.failed.empty());

    // The game's purchases go to the game's client.
    buy("coins");
    EXPECT_EQ(second.processed.size(), 1u);
    EXPECT_EQ(listener.processed.size(), 2u);

    // A client that went away hears nothing more; its paid purchase waits for the game's client.
    store->initiatePurchase("ads", &second);
    engine->stepFrames(1);
    // The second client bought "ads" above and frames have passed since, so it is owned now.
    EXPECT_EQ(second.failed.back(), "ads DuplicateTransaction");
    store->removeClient(&second);
    store->initiatePurchase("coins", &second);
    engine->stepFrames(2);
    // The two are the earlier cancellation and the duplicate; the attempt made after removal adds
    // no third.
    EXPECT_EQ(second.failed.size(), 2u);
}
