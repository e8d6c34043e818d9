/*
 * Turns a thumbnail tap into a bus choice: the index goes to UI_manager, the selection border
 * moves onto the tapped thumbnail and the details panel held by carSelectionUI is refreshed. Each
 * of these is skipped on its own when its object is absent. A tap does not scroll the strip; that
 * is left to the other two methods.
 */
#include "CarSelection_Mini_bs.h"

#include <algorithm>

#include "menu/pages/MenuLinks.h"
#include "menu/pages/UI_manager.h"
#include "menu/showroom/carSelectionUI.h"

void CarSelection_Mini_bs::onMiniCarClick(int carID) {
    MenuLinks::sound("EngineStart");
    if (UI_manager* ui = UI_manager::_instance.get()) {
        // CheckPriceAndLock_bs takes no index, so carIndex has to be set before the call.
        ui->carIndex = carID;
        ui->CheckPriceAndLock_bs();
    }
    if (selectionBorder && carID >= 0 && carID < static_cast<int>(allButtons.size()) &&
        allButtons[static_cast<size_t>(carID)]) {
        bw::Transform& border = selectionBorder->transform();
        border.SetParent(&allButtons[static_cast<size_t>(carID)]->transform(), false);
        border.SetAsLastSibling();
        bw::RectTransform* rt = selectionBorder->rectTransform();
        rt->sizeDelta = kBorderSize;
        rt->anchoredPosition = {0, 0};
    }
    if (carSelectionUI::max && carSelectionUI::max->currentCarDetails)
        carSelectionUI::max->currentCarDetails->showCarDetailsFor(carID);
}

void CarSelection_Mini_bs::moveSliderToThisCar(int CarID) {
    bw::Scrollbar* bar = myScrollRect ? myScrollRect->horizontalScrollbar.get() : nullptr;
    if (!bar) return;
    // Bus 4 gives 0.2; with showLockedCarsFirst the value is 1 whatever the bus.
    bar->setValue(showLockedCarsFirst ? 1.0f : static_cast<float>(CarID) * kScrollPerBus);
}

void CarSelection_Mini_bs::scrollIntoView(int carID) {
    bw::ScrollRect* strip = myScrollRect.get();
    if (!strip || !strip->content || carID < 0 || carID >= static_cast<int>(allButtons.size()) ||
        !allButtons[static_cast<size_t>(carID)])
        return;
    bw::RectTransform* thumb = allButtons[static_cast<size_t>(carID)]->GetComponent<bw::RectTransform>();
    bw::RectTransform* view = strip->viewport ? strip->viewport.get() : strip->rectTransform();
    if (!thumb || !view) return;
    if (auto* ui = engine().system<bw::UISystem>()) ui->layoutNow();  // the page may have just opened
    const bw::Rect t = thumb->screenRect(), v = view->screenRect(), c = strip->content->screenRect();
    // This also keeps the divisor of the final scroll position above zero.
    if (c.width <= v.width || v.width <= 0) return;  // everything is in view
    const float margin = kViewMargin * (v.width / std::max(view->rect().width, 1.0f));  // in pixels
    float shift = 0;  // pixels the content moves left
    if (t.xMin() - margin < v.xMin())
        shift = t.xMin() - margin - v.xMin();
    else if (t.xMax() + margin > v.xMax())
        shift = t.xMax() + margin - v.xMax();
    if (shift == 0) return;
    const float scrolled = v.xMin() - c.xMin();  // pixels of content left of the view
    strip->StopMovement();
    // With a view from 100 to 900, unscrolled content 1600 wide and a thumbnail from 850 to 1000,
    // a 16 pixel margin gives shift 116, and 116 / 800 sets the position to 0.145.
    strip->setHorizontalNormalizedPosition(std::clamp((scrolled + shift) / (c.width - v.width), 0.0f, 1.0f));
}
