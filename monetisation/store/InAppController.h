// The purchase controller: registers the catalogue with the store, starts purchases, receives the
// store's answers, restores what the player owns at every launch and keeps each product's localised
// price for the buy buttons. Pages hear the outcome of any purchase through two static events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/services.h"

class InAppController : public bw::Component, public bw::StoreListener {
public:
    static inline bw::Ref<InAppController> _Instance;  // the cached controller

    // The store's ids, in the catalogue's fixed order (configuration).
    std::vector<std::string> ConsumableProducts{"com.brindlewick.coinpack"};
    std::vector<std::string> NonConsumableProducts{
        "com.brindlewick.removeads",         "com.brindlewick.allbuses",
        "com.brindlewick.alllevels",         "com.brindlewick.everything",
        "com.brindlewick.allbuses.discount", "com.brindlewick.alllevels.discount"};
    int UnlockAllLevelsIndex = 2, LevelsDiscountIndex = 5;
    int UnlockAllUpgradesIndex = 1, UpgradesDiscountIndex = 4;
    static inline const std::string kProductIDSubscription = "subscription";

    bw::Ref<bw::SceneObject> ClickedBuyBtn;  // the button that started the last purchase
    std::string productId;                   // id of the last product asked for
    int lastInAppIndex = -1;                 // catalogue position asked for last
    bool lastNonConsumable = false;          // which list that position was taken from

    // Raised when any purchase completes or fails (no product information). Handlers are keyed so
    // that a page can remove its own; removing one that is not there does nothing.
    using Handler = std::function<void()>;
    static int addSuccessHandler(Handler h);
    static int addFailHandler(Handler h);
    static void removeSuccessHandler(int id);
    static void removeFailHandler(int id);
    static size_t successHandlerCount() { return success_.size(); }
    static size_t failHandlerCount() { return fail_.size(); }

    void Awake() override { _Instance = this; }
    void Start() override;
    void OnDestroy() override;

    // The cached controller, or the first one found in the loaded scenes (then cached); null when
    // there is none (the play scene opened on its own).
    static InAppController* instance();

    void InitializePurchasing();
    bool IsInitialized() const { return initialized_; }
    // Buys entry InAppIndex of the non-consumable (IsNonConsumable) or consumable catalogue.
    void BuyProductID(int InAppIndex, bool IsNonConsumable, bw::SceneObject* BuyBtn);
    void BuyProductID(const std::string& InAppID);
    void BuySubscription() { BuyProductID(kProductIDSubscription); }
    // The player owns NonConsumableProducts[Index] (a store receipt exists).
    bool IsRestorableProduct(int Index);
    void checkUnlockAllPurchase(const std::string& id);
    void RestorePurchases();

    // Store notifications.
    void onInitialized() override;
    void onInitializeFailed(bw::InitializationFailureReason error) override;
    bw::ProcessingResult processPurchase(const bw::StoreProduct& product) override;
    void onPurchaseFailed(const bw::StoreProduct* product, bw::PurchaseFailureReason reason) override;

    static void fields(bw::Fields<InAppController>& f) {
        f("ConsumableProducts", &InAppController::ConsumableProducts);
        f("NonConsumableProducts", &InAppController::NonConsumableProducts);
        f("UnlockAllLevelsIndex", &InAppController::UnlockAllLevelsIndex);
        f("LevelsDiscountIndex", &InAppController::LevelsDiscountIndex);
        f("UnlockAllUpgradesIndex", &InAppController::UnlockAllUpgradesIndex);
        f("UpgradesDiscountIndex", &InAppController::UpgradesDiscountIndex);
    }
    static void methods(bw::Methods<InAppController>& m) {
        m("BuySubscription", &InAppController::BuySubscription);
        m("RestorePurchases", &InAppController::RestorePurchases);
    }

    static void resetStatics() {
        _Instance = nullptr;
        success_.clear();
        fail_.clear();
        nextHandler_ = 1;
    }

private:
    bw::LocalStore* store();
    static void raise(std::vector<std::pair<int, Handler>>& list);
    static inline std::vector<std::pair<int, Handler>> success_, fail_;
    static inline int nextHandler_ = 1;
    bool initialized_ = false;
};
