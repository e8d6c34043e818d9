#include "CarSelection_Mini_bs.h"

#include "menu/pages/MenuLinks.h"
#include "menu/pages/UI_manager.h"
#include "menu/showroom/carSelectionUI.h"

void CarSelection_Mini_bs::onMiniCarClick(int carID) {
    MenuLinks::sound("EngineStart");
    if (UI_manager* ui = UI_manager::_instance.get()) {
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
    bar->setValue(showLockedCarsFirst ? 1.0f : static_cast<float>(CarID) * kScrollPerBus);
}
