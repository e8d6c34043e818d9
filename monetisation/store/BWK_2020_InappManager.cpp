/*
 * Runs a small store client around one list of non-consumable ids. Start hands the list to the
 * store, and the store's onInitialized answer fills both store pointers. BuyItemAt refuses to work
 * until then, while RestorePurchases can fall back on a direct lookup. Purchase results arrive
 * through processPurchase and onPurchaseFailed, and OnDestroy withdraws the component from the
 * store.
 */
#include "BWK_2020_InappManager.h"

#include "core/progress/PlayerPrefs.h"

bw::LocalStore* BWK_2020_InappManager::store() { return bw::LocalStore::of(engine()); }

void BWK_2020_InappManager::Start() {
    bw::LocalStore* s = store();
    if (!s) {
        engine().log().trace("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable");
        return;
    }
    std::vector<bw::ProductDefinition> defs;
    for (const auto& id : allInapps) defs.push_back({id, bw::ProductType::NonConsumable});
    s->initialize(std::move(defs), this);
}

void BWK_2020_InappManager::OnDestroy() {
    // Start gave the store a raw pointer to this component, so it is withdrawn before the object
    // goes away.
    if (bw::LocalStore* s = store()) s->removeClient(this);
    // A component that woke later may have replaced mee, so only the current holder clears it.
    if (mee.get() == this) mee = nullptr;
}

void BWK_2020_InappManager::onInitialized() { controllerM = extensions_Provider_M = store(); }

void BWK_2020_InappManager::onInitializeFailed(bw::InitializationFailureReason error) {
    engine().log().trace(std::string("OnInitializeFailed InitializationFailureReason:") +
                         bw::failureReasonName(error));
}

bw::ProcessingResult BWK_2020_InappManager::processPurchase(const bw::StoreProduct& product) {
    InAppCallBacks(product.id);
    return bw::ProcessingResult::Complete;
}

void BWK_2020_InappManager::onPurchaseFailed(const bw::StoreProduct* product,
                                             bw::PurchaseFailureReason reason) {
    engine().log().trace("OnPurchaseFailed: FAIL. Product: '" + (product ? product->id : std::string()) +
                         "', PurchaseFailureReason: " + bw::failureReasonName(reason));
}

void BWK_2020_InappManager::BuyItemAt(int indexx) {
    if (!controllerM) {
        engine().log().trace("Check connection..!");
        return;
    }
    // With three ids, indexes 0 to 2 pick one; -1 or 3 gives an empty id instead of reading
    // outside the list, and the product lookup below decides.
    std::string id = indexx >= 0 && static_cast<size_t>(indexx) < allInapps.size()
                         ? allInapps[static_cast<size_t>(indexx)]
                         : std::string();
    engine().log().trace("BuyItemAt=" + id);
    const bw::StoreProduct* p = controllerM->product(id);
    if (!p || !p->availableToPurchase) {
        engine().log().trace(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
            "purchase");
        return;
    }
    engine().log().trace("Purchasing product : '" + p->id + "'");
    controllerM->initiatePurchase(p->id, this);
}

void BWK_2020_InappManager::RestorePurchases() {
    // Before initialisation the member is still null, so the store is looked up directly.
    bw::LocalStore* s = extensions_Provider_M ? extensions_Provider_M : store();
    if (!s) return;
    bw::Ref<BWK_2020_InappManager> self(this);
    s->restoreTransactions([self](bool ok) {
        if (!ok || !self) return;
        self->engine().log().trace("--- OnInitialized RestoreProducts");
        bw::LocalStore* st = self->store();
        for (const auto& id : self->allInapps) {
            const bw::StoreProduct* p = st ? st->product(id) : nullptr;
            if (!p || !p->hasReceipt) continue;
            self->engine().log().trace("Restored id is=" + id);
            // Written at the first owned product only; later products and later restores leave the
            // stored value alone.
            if (!PlayerPrefs::HasKey("IsRestored")) PlayerPrefs::SetString("IsRestored", "true");
        }
    });
}
