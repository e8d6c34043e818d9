// Buy buttons: show a product's stored price, start its purchase, and follow the outcome through the
// purchase controller's events. InAppPopBuyItem is the one on the offer pages, which takes its product
// from the controller's index fields.
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

enum class InAppCategory { Consumable = 0, NonConsumable = 1 };
enum class InAppType {
    None = 0,
    UnlockAllUpgradsType = 1,
    UnlockAllUpgradesDiscountType = 2,
    UnlockAllLevelsType = 3,
    UnlockAllLevelsDiscountType = 4
};

class BuyItem : public bw::Component {
public:
    int Index = 0;
    bw::Ref<bw::Text> PriceTxt;
    bool ShowPrice = true;
    int DiscountIndex = -1;
    InAppCategory inAppCategory = InAppCategory::Consumable;

    void OnEnable() override;
    void OnDisable() override;
    void BuyClicked(int InAppIndex);
    void SuccessCallBack();
    void FailCallBack();
    bool subscribed() const { return successId_ != 0; }

    static void fields(bw::Fields<BuyItem>& f);

protected:
    virtual void deriveProduct() {}
    virtual bool declaresFocus() const { return false; }

private:
    void unsubscribe();
    bw::Button* button() const { return GetComponent<bw::Button>(); }
    int successId_ = 0, failId_ = 0;
    bool registered_ = false;
};

class InAppPopBuyItem : public BuyItem {
public:
    InAppType TypeOfProduct = InAppType::None;
    static void fields(bw::Fields<InAppPopBuyItem>& f);

protected:
    void deriveProduct() override;
    bool declaresFocus() const override { return true; }
};
