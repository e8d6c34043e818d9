/*
 * Runs a buy button from display to outcome. OnEnable settles which product the button stands for,
 * whether it can still be bought and which price to show. BuyClicked subscribes to the purchase
 * controller's events for non-consumables and then starts the purchase, through AdManager when
 * there is one. Success ends the subscription, failure keeps it for another try, and disabling the
 * button drops it.
 */
#include "BuyItem.h"

#include "core/progress/PlayerPrefs.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/store/InAppController.h"
#include "monetisation/pages/ExitPopUp.h"

void BuyItem::fields(bw::Fields<BuyItem>& f) {
    f("Index", &BuyItem::Index);
    f("PriceTxt", &BuyItem::PriceTxt);
    f("ShowPrice", &BuyItem::ShowPrice);
    f("DiscountIndex", &BuyItem::DiscountIndex);
    // The names map to the numeric values of InAppCategory, so the two must be changed together.
    f("inAppCategory", &BuyItem::inAppCategory, {{"Consumable", 0}, {"NonConsumable", 1}});
}

void InAppPopBuyItem::fields(bw::Fields<InAppPopBuyItem>& f) {
    f("Index", &InAppPopBuyItem::Index);
    f("PriceTxt", &InAppPopBuyItem::PriceTxt);
    f("ShowPrice", &InAppPopBuyItem::ShowPrice);
    f("inAppCategory", &InAppPopBuyItem::inAppCategory, {{"Consumable", 0}, {"NonConsumable", 1}});
    f("TypeOfProduct", &InAppPopBuyItem::TypeOfProduct,
      {{"None", 0},
       {"UnlockAllUpgradsType", 1},
       {"UnlockAllUpgradesDiscountType", 2},
       {"UnlockAllLevelsType", 3},
       {"UnlockAllLevelsDiscountType", 4}});
}

void InAppPopBuyItem::deriveProduct() {
    InAppController* iap = InAppController::instance();
    // With None, or without a controller, the Index and category set on the component stay as they
    // are.
    if (!iap || TypeOfProduct == InAppType::None) return;
    switch (TypeOfProduct) {
        case InAppType::UnlockAllUpgradsType:
            Index = iap->UnlockAllUpgradesIndex;
            break;
        case InAppType::UnlockAllUpgradesDiscountType:
            Index = iap->UpgradesDiscountIndex;
            break;
        case InAppType::UnlockAllLevelsType:
            Index = iap->UnlockAllLevelsIndex;
            break;
        case InAppType::UnlockAllLevelsDiscountType:
            Index = iap->LevelsDiscountIndex;
            break;
        case InAppType::None:
            break;
    }
    inAppCategory = InAppCategory::NonConsumable;
}

void BuyItem::OnEnable() {
    // Must come first: the ownership test and the price key below both use the Index and category
    // that it may replace.
    deriveProduct();
    if (!PriceTxt && ShowPrice) {
        // Takes the first text found under the children, in child order, so a button with several
        // texts needs PriceTxt set explicitly.
        for (bw::Transform* c : transform().children())
            if (auto* t = c->gameObject().GetComponentInChildren<bw::Text>(true)) {
                PriceTxt = t;
                break;
            }
    }
    InAppController* iap = InAppController::instance();
    bw::Button* b = button();
    if (inAppCategory == InAppCategory::NonConsumable) {
        if (iap && iap->IsInitialized() && b) {
            b->interactable = true;
            // A non-consumable that is already owned cannot be bought again, so its button stays
            // visible but disabled.
            if (iap->IsRestorableProduct(Index)) {
                engine().log().trace("------------ It is purchased Already");
                b->interactable = false;
            } else {
                // The full-price and discounted offers are separate products for the same unlock.
                // Owning the discounted one must therefore also disable the full-price button; a
                // DiscountIndex of -1 means there is no such counterpart.
                if (Index == iap->UnlockAllLevelsIndex)
                    DiscountIndex = iap->LevelsDiscountIndex;
                else if (Index == iap->UnlockAllUpgradesIndex)
                    DiscountIndex = iap->UpgradesDiscountIndex;
                if (DiscountIndex != -1 && iap->IsRestorableProduct(DiscountIndex)) b->interactable = false;
            }
        }
    } else if (b) {
        b->interactable = true;
    }
    // Non-consumable 3 reads its price from "nonConsumableProducts_3". When no price is stored,
    // the text keeps what it already shows.
    std::string key =
        (inAppCategory == InAppCategory::NonConsumable ? "nonConsumableProducts_" : "consumableProducts_") +
        std::to_string(Index);
    if (ShowPrice && PriceTxt && PlayerPrefs::HasKey(key))
        PriceTxt->setText(PlayerPrefs::GetString(key, "BUY"));
    // OnEnable runs each time the button appears, and a second click listener would start two
    // purchases with one click. The listener reads Index at the click, so a product derived later
    // is respected.
    if (!registered_ && b) {
        registered_ = true;
        bw::Ref<BuyItem> self(this);
        b->onClick.AddListener([self] {
            if (self) self->BuyClicked(self->Index);
        });
    }
}

void BuyItem::OnDisable() { unsubscribe(); }

void BuyItem::unsubscribe() {
    if (successId_) InAppController::removeSuccessHandler(successId_);
    if (failId_) InAppController::removeFailHandler(failId_);
    // Zeroed ids make a repeated call harmless and let the next BuyClicked subscribe again.
    successId_ = failId_ = 0;
}

void BuyItem::BuyClicked(int InAppIndex) {
    engine().log().trace("----- BuyClicked");
    if (declaresFocus()) ExitPopUp::setExpectedFocus();
    // Subscribing comes before the purchase starts, so that even an immediate outcome is heard.
    // The test for 0 keeps a retry after a failure from adding the handlers twice.
    if (inAppCategory == InAppCategory::NonConsumable && successId_ == 0) {
        bw::Ref<BuyItem> self(this);
        successId_ = InAppController::addSuccessHandler([self] {
            if (self) self->SuccessCallBack();
        });
        failId_ = InAppController::addFailHandler([self] {
            if (self) self->FailCallBack();
        });
    }
    if (AdManager::instance) {
        AdManager::instance->BuyItem(InAppIndex, inAppCategory == InAppCategory::NonConsumable, gameObject());
    } else if (InAppController* iap = InAppController::instance()) {
        iap->BuyProductID(InAppIndex, inAppCategory == InAppCategory::NonConsumable, gameObject());
    }
}

void BuyItem::SuccessCallBack() {
    engine().log().trace("-------------- InAppSuccessCallBack");
    unsubscribe();
    // A consumable can be bought again at once; a non-consumable is now owned, so its button goes
    // off.
    if (bw::Button* b = button()) b->interactable = inAppCategory == InAppCategory::Consumable;
}

void BuyItem::FailCallBack() {
    engine().log().trace("-------------- InAppFailedCallBack");
    // The handlers stay subscribed here, ready for the player's next attempt.
    if (bw::Button* b = button()) b->interactable = true;
}
