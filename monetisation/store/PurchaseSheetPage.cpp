/*
 * Builds the purchase sheet and keeps it in step with the store by polling. Update reads the
 * store's open sheet each frame and compares it with the product and processing state last drawn,
 * so texts and buttons are touched only on a change. The buttons just forward to the store; the
 * page closes when the store's sheet is gone, not on the click.
 */
#include "PurchaseSheetPage.h"

#include "monetisation/pages/PageKit.h"
#include "platform/services/services.h"

void PurchaseSheetPage::Awake() {
    // A sheet already assigned is kept; otherwise the whole page is built in code. Either way it
    // starts hidden until Update finds an open sheet.
    if (!Sheet) build();
    if (Sheet) Sheet->SetActive(false);
}

void PurchaseSheetPage::build() {
    using namespace pagekit;
    canvas(gameObject(), 1000);
    bw::SceneObject* sheet = fill(&transform(), "Sheet");
    Sheet = sheet;
    shade(&sheet->transform(), bw::Color::rgb8(0, 0, 0, 0x90));
    // A bottom sheet in the store's own light colours, so it reads as the store and not the game.
    bw::SceneObject* card = element(&sheet->transform(), "Card", {0, -190}, {760, 340});
    image(card, bw::Color::rgb8(0xF4, 0xF6, 0xF9), "panel", true, true);
    bw::Transform* c = &card->transform();
    bw::Color ink = bw::Color::rgb8(0x20, 0x24, 0x2C);
    label(c, "Store", "BRINDLEWICK STORE", {0, 135}, {700, 30}, 20, bw::Color::rgb8(0x5F, 0x6B, 0x7A), true);
    Title = label(c, "Title", "", {-90, 85}, {520, 50}, 32, ink, true);
    Price = label(c, "Price", "", {250, 85}, {200, 50}, 32, bw::Color::rgb8(0x1A, 0x73, 0xE8), true);
    Description = label(c, "Description", "", {0, 20}, {700, 60}, 22, bw::Color::rgb8(0x4A, 0x52, 0x5E));
    // The button callbacks hold a reference they can test, so a click does nothing once the page
    // is gone.
    bw::Ref<PurchaseSheetPage> self(this);
    BuyBtn = button(c, "Buy", "BUY", {165, -95}, {300, 80}, bw::Color::rgb8(0x1A, 0x73, 0xE8), [self] {
                 if (self) self->BuyClick();
             })->gameObject();
    CancelBtn =
        button(c, "Cancel", "CANCEL", {-165, -95}, {300, 80}, bw::Color::rgb8(0x9A, 0xA3, 0xAF), [self] {
            if (self) self->CancelClick();
        })->gameObject();
    // Shares the row of the two buttons at height -95; Update shows either the buttons or this
    // label.
    bw::SceneObject* processing = element(c, "Processing", {0, -95}, {700, 80});
    Processing = processing;
    label(&processing->transform(), "Label", "Processing...", {0, 0}, {700, 80}, 30, ink, true);
}

void PurchaseSheetPage::Update() {
    bw::LocalStore* store = bw::LocalStore::of(engine());
    const bw::LocalStore::Sheet* s = store ? store->sheet() : nullptr;
    if (!s || !s->product) {
        if (Sheet && Sheet->activeSelf()) Sheet->SetActive(false);
        shownProduct_ = nullptr;
        return;
    }
    if (Sheet && !Sheet->activeSelf()) {
        Sheet->SetActive(true);
        shownProduct_ = nullptr;
        // Storing the opposite state forces the comparison below to differ on opening. If
        // processing is false, this becomes true, and the block below then shows Buy and Cancel
        // and hides the label.
        shownProcessing_ = !s->processing;
    }
    // Compares addresses, not contents; the reset on opening makes the texts refill even for the
    // same product.
    if (shownProduct_ != s->product) {
        shownProduct_ = s->product;
        if (Title) Title->setText(s->product->title);
        if (Price) Price->setText(s->product->priceText);
        if (Description) Description->setText(s->product->description);
    }
    if (shownProcessing_ != s->processing) {
        shownProcessing_ = s->processing;
        if (BuyBtn) BuyBtn->SetActive(!s->processing);
        if (CancelBtn) CancelBtn->SetActive(!s->processing);
        if (Processing) Processing->SetActive(s->processing);
    }
}

void PurchaseSheetPage::BuyClick() {
    if (bw::LocalStore* store = bw::LocalStore::of(engine())) store->sheetBuy();
}

void PurchaseSheetPage::CancelClick() {
    if (bw::LocalStore* store = bw::LocalStore::of(engine())) store->sheetCancel();
}
