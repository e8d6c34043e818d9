// A second, minimal store client: it registers its own list of non-consumable products, buys them by
// position and restores them, but grants nothing (every purchase is reported complete). The game's
// purchases go through InAppController; nothing in the game calls this one. The store keeps the two
// apart: this client hears only of its own purchases, and a purchase it started that was never
// completed comes to InAppController at the next launch.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/services.h"

class BWK_2020_InappManager : public bw::Component, public bw::StoreListener {
public:
    static inline bw::Ref<BWK_2020_InappManager> mee;  // set when created

    std::vector<std::string> allInapps;               // store product ids (configuration)
    bw::LocalStore* controllerM = nullptr;            // the store, once it has initialised
    bw::LocalStore* extensions_Provider_M = nullptr;  // its restore operation, likewise

    void Awake() override { mee = this; }
    void Start() override;
    void OnDestroy() override;

    void BuyItemAt(int indexx);
    void RestorePurchases();
    void InAppCallBacks(const std::string& InappID) { (void)InappID; }

    void onInitialized() override;
    void onInitializeFailed(bw::InitializationFailureReason error) override;
    bw::ProcessingResult processPurchase(const bw::StoreProduct& product) override;
    void onPurchaseFailed(const bw::StoreProduct* product, bw::PurchaseFailureReason reason) override;

    static void fields(bw::Fields<BWK_2020_InappManager>& f) {
        f("allInapps", &BWK_2020_InappManager::allInapps);
    }
    static void methods(bw::Methods<BWK_2020_InappManager>& m) {
        m("RestorePurchases", &BWK_2020_InappManager::RestorePurchases);
    }
    static void resetStatics() { mee = nullptr; }

private:
    bw::LocalStore* store();
};
