/*
 * Connects the store to the game's unlocks. Start registers both catalogues; once the store
 * answers, onInitialized restores owned products and stores the price texts. A purchase goes from
 * BuyProductID to the store and returns through processPurchase, which records the transaction,
 * tells the success handlers and applies the unlocks. Restoring applies the same unlocks without a
 * transaction mark or handlers. Handler lists are static, so they are shared by all instances and
 * outlive any one controller.
 */
#include "InAppController.h"

#include "core/level/EngineSlot.h"
#include "core/progress/PlayerPrefs.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/ads/CallbacksController.h"
#include "monetisation/pages/ExitPopUp.h"

namespace {
// A transaction's entitlement is granted once: the mark is written with the entitlement, in the
// same commit of the stored settings.
std::string grantKey(const std::string& transactionId) { return "InAppGranted_" + transactionId; }
}  // namespace

// A successful search is cached in _Instance. While none is found, each call searches the scenes
// again, so callers must accept null.
InAppController* InAppController::instance() {
    if (_Instance) return _Instance.get();
    if (EngineSlot::current) _Instance = EngineSlot::current->FindObjectOfType<InAppController>(true);
    return _Instance.get();
}

int InAppController::addSuccessHandler(Handler h) {
    // Both lists draw from one counter: if a success handler gets 1, a fail handler added next
    // gets 2. An id therefore belongs to one list only and must be removed through the matching
    // function.
    success_.emplace_back(nextHandler_, std::move(h));
    return nextHandler_++;
}
int InAppController::addFailHandler(Handler h) {
    fail_.emplace_back(nextHandler_, std::move(h));
    return nextHandler_++;
}
void InAppController::removeSuccessHandler(int id) {
    std::erase_if(success_, [id](const auto& p) { return p.first == id; });
}
void InAppController::removeFailHandler(int id) {
    std::erase_if(fail_, [id](const auto& p) { return p.first == id; });
}

void InAppController::raise(std::vector<std::pair<int, Handler>>& list) {
    // A handler may remove itself or others: walk a copy, skipping the ones removed meanwhile.
    auto copy = list;
    for (auto& [id, h] : copy) {
        // Membership is checked against the live list just before each call. If handlers 1, 2 and
        // 3 are registered and 1 removes 2, then 2 is skipped and 3 still runs. A handler added
        // during the walk is not in the copy and waits for the next event.
        bool still = false;
        for (auto& p : list) still = still || p.first == id;
        if (still && h) h();
    }
}

bw::LocalStore* InAppController::store() { return bw::LocalStore::of(engine()); }

void InAppController::Start() {
    if (!initialized_) InitializePurchasing();
}

void InAppController::OnDestroy() {
    // Another controller may have become the listener since, and its registration must survive
    // this one's end.
    if (auto* s = store(); s && s->listener() == this) s->setListener(nullptr);
}

void InAppController::InitializePurchasing() {
    // Start makes the same test, but this method is public and can be called directly; a second
    // call after success must not register the catalogue again.
    if (IsInitialized()) return;
    bw::LocalStore* s = store();
    if (!s) {
        engine().log().trace("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable");
        return;
    }
    std::vector<bw::ProductDefinition> defs;
    for (const auto& id : ConsumableProducts) defs.push_back({id, bw::ProductType::Consumable});
    for (const auto& id : NonConsumableProducts) defs.push_back({id, bw::ProductType::NonConsumable});
    s->initialize(std::move(defs), this);
}

void InAppController::onInitialized() {
    initialized_ = true;
    engine().log().trace("--- OnInitialized");
    bw::LocalStore* s = store();
    std::string list = "products=";
    for (const auto& p : s->products()) list += p.id + ";";
    engine().log().trace(list);
    // Runs at each successful initialisation, so owned products are unlocked again at launch
    // without the player asking.
    RestorePurchases();
    auto price = [&](const std::vector<std::string>& ids, const char* prefix) {
        for (size_t i = 0; i < ids.size(); ++i) {
            const bw::StoreProduct* p = s->product(ids[i]);
            if (!p) continue;
            // The key is the prefix plus the list position: the first consumable is stored under
            // consumableProducts_0, the second non-consumable under nonConsumableProducts_1.
            // Reordering a list therefore moves its prices to other keys. A product the store does
            // not know is skipped and keeps whatever text was stored before.
            PlayerPrefs::SetString(prefix + std::to_string(i), p->priceText);
            engine().log().trace("price of product=" + std::to_string(p->price) + " " + p->priceText);
        }
    };
    price(ConsumableProducts, "consumableProducts_");
    price(NonConsumableProducts, "nonConsumableProducts_");
}

void InAppController::onInitializeFailed(bw::InitializationFailureReason error) {
    engine().log().trace(std::string("OnInitializeFailed InitializationFailureReason:") +
                         bw::failureReasonName(error));
}

void InAppController::BuyProductID(int InAppIndex, bool IsNonConsumable, bw::SceneObject* BuyBtn) {
    engine().log().trace("--------- BuyProductID");
    // The request is remembered before any check, so these fields also describe an attempt that is
    // refused below.
    lastInAppIndex = InAppIndex;
    lastNonConsumable = IsNonConsumable;
    const auto& list = IsNonConsumable ? NonConsumableProducts : ConsumableProducts;
    std::string id = InAppIndex >= 0 && static_cast<size_t>(InAppIndex) < list.size()
                         ? list[static_cast<size_t>(InAppIndex)]
                         : std::string();
    ClickedBuyBtn = BuyBtn;
    BuyProductID(id);
}

void InAppController::BuyProductID(const std::string& InAppID) {
    ExitPopUp::setExpectedFocus();
    // Kept as the fallback name for onPurchaseFailed, which may be called without a product.
    productId = InAppID;
    if (!IsInitialized()) {
        engine().log().trace("BuyProductID FAIL. Not initialized.");
        return;
    }
    bw::LocalStore* s = store();
    const bw::StoreProduct* p = s ? s->product(InAppID) : nullptr;
    if (!p || !p->availableToPurchase) {
        engine().log().trace(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
            "purchase");
        return;
    }
    engine().log().trace("Purchasing product asychronously: '" + p->id + "'");
    s->initiatePurchase(p->id);
}

bool InAppController::IsRestorableProduct(int Index) {
    // Not being ready and an index outside the list both count as not owned.
    if (!IsInitialized() || Index < 0 || static_cast<size_t>(Index) >= NonConsumableProducts.size())
        return false;
    const bw::StoreProduct* p = store()->product(NonConsumableProducts[static_cast<size_t>(Index)]);
    return p && p->hasReceipt;
}

void InAppController::checkUnlockAllPurchase(const std::string& id) {
    // Compares by position, so the four index fields must follow the order of
    // NonConsumableProducts. With the defaults, the discounted all-buses id sits at 4, equal to
    // UpgradesDiscountIndex, and unlocks the same upgrades as the full-price id at 1. An index
    // outside the list matches nothing.
    auto at = [this, &id](int i) {
        return i >= 0 && static_cast<size_t>(i) < NonConsumableProducts.size() &&
               NonConsumableProducts[static_cast<size_t>(i)] == id;
    };
    if (at(UnlockAllUpgradesIndex) || at(UpgradesDiscountIndex)) AdManager::UpgradeUnlocked(1);
    if (at(UnlockAllLevelsIndex) || at(LevelsDiscountIndex)) AdManager::LevelsUnlocked(1);
}

bw::ProcessingResult InAppController::processPurchase(const bw::StoreProduct& product) {
    engine().log().trace("------------------ process purchase");
    std::string key = grantKey(product.transactionId);
    if (PlayerPrefs::GetInt(key, 0) > 0) {
        // Delivered again after the game stopped between the grant and the store's completion.
        engine().log().trace("Purchase already granted: " + product.transactionId);
        return bw::ProcessingResult::Complete;
    }
    // Only reached when the stored value is not above zero, so a missing mark becomes 1 and a
    // repeat delivery stops at the test above.
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1);
    // Handlers run before the unlocks below and get no product id; they learn only that some
    // purchase succeeded.
    raise(success_);
    if (CallbacksController::instance) {
        CallbacksController::instance->InAppCallBacks(product.id);
    } else {
        // The entitlement's first step needs no scene: ads go off at least.
        PlayerPrefs::SetString("NoAds", "true");
    }
    // Runs with or without a CallbacksController, so bus and level unlocks do not depend on the
    // loaded scene.
    checkUnlockAllPurchase(product.id);
    return bw::ProcessingResult::Complete;
}

void InAppController::onPurchaseFailed(const bw::StoreProduct* product, bw::PurchaseFailureReason reason) {
    raise(fail_);
    engine().log().trace("OnPurchaseFailed: FAIL. Product: '" + (product ? product->id : productId) +
                         "', PurchaseFailureReason: " + bw::failureReasonName(reason));
}

void InAppController::RestorePurchases() {
    bw::LocalStore* s = store();
    if (!s) return;
    bw::Ref<InAppController> self(this);
    s->restoreTransactions([self](bool ok) {
        if (!ok || !self) return;
        self->engine().log().trace("--- OnInitialized RestoreProducts");
        bw::LocalStore* st = self->store();
        // Only non-consumables are walked; a consumable is used up and has no lasting ownership to
        // restore.
        for (const auto& id : self->NonConsumableProducts) {
            const bw::StoreProduct* p = st->product(id);
            if (!p || !p->hasReceipt) continue;
            self->engine().log().trace("Restored id is=" + id);
            // The toast appears once per stored IsRestored key, while the unlocks below are
            // applied again on every restore.
            if (!PlayerPrefs::HasKey("IsRestored")) {
                AdManager::ShowToast("Restored successfully");
                PlayerPrefs::SetString("IsRestored", "true");
            }
            if (CallbacksController::instance) CallbacksController::instance->InAppCallBacks(id);
            self->checkUnlockAllPurchase(id);
        }
    });
}
