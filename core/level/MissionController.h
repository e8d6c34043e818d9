// The level object's authored data: the time limit (counted down by the level manager), the start
// and end points, the save points, the fuel stations and the breakable target.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle.h"

class MissionController : public bw::Component {
public:
    static inline bw::Ref<MissionController> max;  // the live level's controller

    int missionValue = 0;                                    // s of level time left; authored: the limit
    std::vector<bw::Ref<bw::SceneObject>> savePoints;        // the level's save points, in order
    bw::Ref<bw::SceneObject> rampLookAtObject;               // the bus is turned to look at it at the start
    bw::Ref<bw::SceneObject> levelStartPoint;                // the bus is placed at its position
    bw::Ref<bw::SceneObject> LevelEndPoint;                  // the trigger volume that ends the level
    bw::Ref<bw::SceneObject> targetBreak;                    // parent of the breakable target's pieces
    std::vector<bw::Ref<bw::RCC_FuelStation>> FuelStations;  // refill only while switched on

    void Awake() override;
    void OnEnable() override;

    // Every piece of the target falls: its rigid body stops being kinematic.
    void breakGlassTarget();
    // Switches the fuel stations on or off (off when the level starts, on after the fuel video).
    void setFuelStations(bool on);
    // How many fuel stations the level has.
    int fuelStationCount() const;

    static void fields(bw::Fields<MissionController>& f) {
        f("missionValue", &MissionController::missionValue);
        f("savePoints", &MissionController::savePoints);
        f("rampLookAtObject", &MissionController::rampLookAtObject);
        f("levelStartPoint", &MissionController::levelStartPoint);
        f("LevelEndPoint", &MissionController::LevelEndPoint);
        f("targetBreak", &MissionController::targetBreak);
        f("FuelStations", &MissionController::FuelStations);
    }
    static void methods(bw::Methods<MissionController>& m) {
        m("breakGlassTarget", &MissionController::breakGlassTarget);
    }

private:
    bool stationsSwitchedOff_ = false;
};
