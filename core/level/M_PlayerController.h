// Turns what the bus touches into level events: the end point, water, stars, fuel areas, distance
// markers, the breakable target and the finishing platform. Sits on the bus's body object.
#pragma once

#include "platform/engine/engine.h"
#include "traffic/CharacterWalkingManager.h"
#include "traffic/SelfWalk.h"  // the walking manager's passenger list needs the whole class

class M_PlayerController : public bw::Component {
public:
    static inline bw::Ref<M_PlayerController> max;    // the live bus controller
    static inline bool levelfinishTriggered = false;  // the finish has begun: water no longer fails

    bw::Ref<CharacterWalkingManager> walkingManager;  // passengers who walk at the level's end
    bool isLevelEndTouched = false;                   // the bus touched the level's end point
    bool waitForFuel = false;                         // still inside the fuel area entered last
    bool onTimeEndPlotFormEnter = false;              // the finishing platform was already hit
    float tpsHeight = 5;                              // m; declared camera value, unused
    float tpsDistance = 15;                           // m; declared camera value, unused

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(const bw::Contact& contact) override;
    void OnTriggerExit(const bw::Contact& contact) override;
    void OnCollisionEnter(const bw::Contact& contact) override;

    void CallLevelComplete();
    void LevelFinish();
    void LevelFail();
    void enableStarInGame();
    void DelayInfoDisable();
    bw::Routine Call_To_FuelFill();

    static void fields(bw::Fields<M_PlayerController>& f) {
        f("walkingManager", &M_PlayerController::walkingManager);
        f("isLevelEndTouched", &M_PlayerController::isLevelEndTouched);
        f("waitForFuel", &M_PlayerController::waitForFuel);
        f("onTimeEndPlotFormEnter", &M_PlayerController::onTimeEndPlotFormEnter);
        f("tpsHeight", &M_PlayerController::tpsHeight);
        f("tpsDistance", &M_PlayerController::tpsDistance);
    }
    static void methods(bw::Methods<M_PlayerController>& m) {
        m("CallLevelComplete", &M_PlayerController::CallLevelComplete);
        m("LevelFinish", &M_PlayerController::LevelFinish);
        m("LevelFail", &M_PlayerController::LevelFail);
        m("enableStarInGame", &M_PlayerController::enableStarInGame);
        m("DelayInfoDisable", &M_PlayerController::DelayInfoDisable);
    }
    static void resetStatics() {
        max = nullptr;
        levelfinishTriggered = false;
    }

private:
    void hideDrivingControls();
    bool frozeBody_ = false;  // this controller made the body kinematic at the end point
};
