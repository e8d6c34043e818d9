/*
 * Steps the showroom index, hides every bus but the one it names and records that bus as the
 * selected one. A click raises the controller's isonCarSelection flag, moves Current_Bus, copies
 * it to the controller's carIndex and calls the matching button method, and only then switches the
 * models, so page and showroom work from the same index. Without a live UI_manager the index and
 * the buttons still change, but no bus is switched.
 */
#include "BusSelectionHandler.h"

#include <algorithm>
#include <vector>

#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/UI_manager.h"
#include "platform/physics/physics.h"

void BusSelectionHandler::Start() { setInteractable(PreBTN.get(), false); }

void BusSelectionHandler::setInteractable(bw::SceneObject* buttonObject, bool on) {
    if (!buttonObject) return;
    if (auto* b = buttonObject->GetComponent<bw::Button>()) b->interactable = on;
}

void BusSelectionHandler::OnButtonClick(const std::string& ButtonName) {
    if (ButtonName != "Next" && ButtonName != "Prev") return;
    // Bus_Selection_Cam stays still until this flag is set, so it is raised before the step.
    if (UI_manager::_instance) UI_manager::_instance->isonCarSelection = true;
    if (ButtonName == "Next")
        OnNextClick();
    else
        OnPrevClick();
}

void BusSelectionHandler::OnNextClick() {
    Current_Bus += 1;
    // From bus 8, Next reaches 9: the button goes off here, yet the step carries on and shows bus
    // 9.
    if (Current_Bus == kLastBus) setInteractable(NextBTN.get(), false);
    if (Current_Bus > kLastBus) {
        Current_Bus = kLastBus + 1;
        return;
    }
    setInteractable(PreBTN.get(), true);
    if (UI_manager* ui = UI_manager::_instance.get()) {
        ui->carIndex = Current_Bus;
        ui->NextButton();
    }
    SetCameraToCurrentlySelectedTrain("");
}

void BusSelectionHandler::OnPrevClick() {
    Current_Bus -= 1;
    if (Current_Bus == kFirstBus) setInteractable(PreBTN.get(), false);
    // Below the first bus the index is put back to 0, and neither the controller nor the models
    // are touched.
    if (Current_Bus < kFirstBus) {
        Current_Bus = kFirstBus;
        return;
    }
    setInteractable(NextBTN.get(), true);
    if (UI_manager* ui = UI_manager::_instance.get()) {
        ui->carIndex = Current_Bus;
        ui->PreviousButton();
    }
    SetCameraToCurrentlySelectedTrain("");
}

void BusSelectionHandler::OnButtonClickForBusChange() {
    // A bus chosen from a thumbnail (or an offer) leaves the buttons as they would be had the carousel
    // stepped there: Next off on the last bus, Previous off on the first.
    setInteractable(NextBTN.get(), Current_Bus < kLastBus);
    setInteractable(PreBTN.get(), Current_Bus > kFirstBus);
    SetCameraToCurrentlySelectedTrain("");
}

void BusSelectionHandler::OnButtonClickForBusChange(const std::string&) {
    SetCameraToCurrentlySelectedTrain("");
}

void BusSelectionHandler::SetCameraToCurrentlySelectedTrain(const std::string&) {
    UI_manager* ui = UI_manager::_instance.get();
    if (!ui) return;
    for (auto& bus : ui->cars)
        if (bus) bus->SetActive(false);
    // The buses are already hidden by now, so an index outside cars leaves the showroom empty and
    // currentSelectedBus as it was.
    if (Current_Bus < 0 || Current_Bus >= static_cast<int>(ui->cars.size())) {
        engine().log().error("the showroom has no bus " + std::to_string(Current_Bus));
        return;
    }
    bw::SceneObject* shown = ui->cars[static_cast<size_t>(Current_Bus)].get();
    if (shown) shown->SetActive(true);
    UI_manager::currentSelectedBus = shown;
}

void BusSelectionHandler::SetCoinAndStarData() {
    if (_tAvaliableCoinCount) _tAvaliableCoinCount->setNumber(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0));
}

void BusSelectionHandler::freezeBus(bw::SceneObject* bus, bool frozen) {
    if (!bus) return;
    std::vector<bw::Rigidbody*> bodies;
    bus->GetComponentsInChildren<bw::Rigidbody>(bodies, true);
    for (bw::Rigidbody* body : bodies) {
        bool wasFrozenHere = false;
        for (auto& f : frozenBodies_)
            if (f.get() == body) wasFrozenHere = true;
        // A body that is already kinematic is not recorded, which is how the release below can
        // tell it apart.
        if (frozen && !body->isKinematic()) {
            body->setIsKinematic(true);
            frozenBodies_.emplace_back(body);
        } else if (!frozen && wasFrozenHere) {
            // Only what the showroom froze moves again; bodies kinematic by design stay so.
            body->setIsKinematic(false);
        }
    }
    // Forgets this bus's bodies and those that no longer exist; bodies of other buses stay listed
    // so that they can still be released later.
    if (!frozen)
        std::erase_if(frozenBodies_, [&](const bw::Ref<bw::Rigidbody>& f) {
            return !f || std::find(bodies.begin(), bodies.end(), f.get()) != bodies.end();
        });
}
