// The local store's purchase sheet: the product, its price, Buy and Cancel, and a short "processing"
// state after Buy. It draws whatever sheet the store has open.
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class PurchaseSheetPage : public bw::Component {
public:
    bw::Ref<bw::SceneObject> Sheet, BuyBtn, CancelBtn, Processing;
    bw::Ref<bw::Text> Title, Description, Price;

    void Awake() override;
    void Update() override;
    void BuyClick();
    void CancelClick();

    static void methods(bw::Methods<PurchaseSheetPage>& m) {
        m("BuyClick", &PurchaseSheetPage::BuyClick);
        m("CancelClick", &PurchaseSheetPage::CancelClick);
    }

private:
    void build();
    const void* shownProduct_ = nullptr;
    bool shownProcessing_ = false;
};
