// The showroom carousel: Next and Previous step through the ten buses, show only the chosen one and make
// it the bus that goes into the play scene. Its bounds are fixed (0..9), whatever the showroom holds.
#pragma once

#include <string>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

class BusSelectionHandler : public bw::Component {
public:
    static constexpr int kFirstBus = 0;  // the carousel's first index
    static constexpr int kLastBus = 9;   // the carousel's last index (ten buses)

    int Current_Bus = 0;                       // index of the bus on show (into UI_manager.cars)
    bw::Ref<bw::SceneObject> NextBTN, PreBTN;  // the carousel buttons
    bw::Ref<bw::Text> _tAvaliableCoinCount;    // the page's coin label

    void Start() override;

    // Bound to Next ("Next") and Previous ("Prev"); other names do nothing.
    void OnButtonClick(const std::string& ButtonName);
    void OnNextClick();
    void OnPrevClick();
    // Shows bus Current_Bus (the argument of the second form is ignored).
    void OnButtonClickForBusChange();
    void OnButtonClickForBusChange(const std::string& ignored);
    // Shows only bus Current_Bus and makes it the selected bus (the argument is ignored).
    void SetCameraToCurrentlySelectedTrain(const std::string& ignored);
    // The page's coin label shows the stored balance.
    void SetCoinAndStarData();

    // The showroom keeps its buses still: their bodies are kinematic while they stand on show, and
    // move freely again once a bus leaves for the play scene.
    static void freezeBus(bw::SceneObject* bus, bool frozen);

    static void fields(bw::Fields<BusSelectionHandler>& f) {
        f("Current_Bus", &BusSelectionHandler::Current_Bus);
        f("NextBTN", &BusSelectionHandler::NextBTN);
        f("PreBTN", &BusSelectionHandler::PreBTN);
        f("_tAvaliableCoinCount", &BusSelectionHandler::_tAvaliableCoinCount);
    }
    static void methods(bw::Methods<BusSelectionHandler>& m) {
        m("OnButtonClick", &BusSelectionHandler::OnButtonClick);
        m("OnNextClick", &BusSelectionHandler::OnNextClick);
        m("OnPrevClick", &BusSelectionHandler::OnPrevClick);
        m("OnButtonClickForBusChange",
          static_cast<void (BusSelectionHandler::*)()>(&BusSelectionHandler::OnButtonClickForBusChange));
        m("SetCameraToCurrentlySelectedTrain", &BusSelectionHandler::SetCameraToCurrentlySelectedTrain);
        m("SetCoinAndStarData", &BusSelectionHandler::SetCoinAndStarData);
    }

    static void resetStatics() { frozenBodies_.clear(); }

private:
    static void setInteractable(bw::SceneObject* buttonObject, bool on);
    static inline std::vector<bw::Ref<bw::Rigidbody>> frozenBodies_;  // bodies the showroom made kinematic
};
