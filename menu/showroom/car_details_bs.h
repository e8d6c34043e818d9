// The showroom's performance panel: three bars (torque, acceleration, suspension) for the bus chosen
// on the thumbnail strip, each raised by 0.2 for a rewarded video. The values live in memory only.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class car_details_bs : public bw::Component {
public:
    static constexpr float kBarTime = 0.5f;      // s for a bar to grow to its value
    static constexpr float kUpgradeStep = 0.2f;  // what one video adds to a bar below full
    // Bars of buses the scene gives no values for come from their tuning: a figure at the low end of
    // its range gives a fifth of a bar, at the high end a full bar. Engine torque in N*m, pulling power
    // in first gear in m/s^2, spring stiffness in N/(m*kg).
    static constexpr float kTorqueLow = 300, kTorqueHigh = 1600;
    static constexpr float kAccelerationLow = 2, kAccelerationHigh = 4;
    static constexpr float kStiffnessLow = 12, kStiffnessHigh = 25;
    static constexpr float kEmptiestBar = 0.2f;  // the bar of a figure at or below the low end

    bw::Ref<bw::Image> torc, accelaration, suspension;     // the three bars
    std::vector<float> torcs, accelarations, suspensions;  // per bus index; 1 is a full bar
    int tempCarId = 0;                                     // the bus shown
    float neededTorck = 0;         // the shown bus's torque value, 0..1 (more after upgrades)
    float neededAccelaration = 0;  // its acceleration value
    float neededSuspension = 0;    // its suspension value

    void Awake() override;

    void showCarDetailsFor(int CarID);
    void watchVideoForAccelarationClick();
    void watchVideoForSpeedClick();
    void watchVideoForSuspensionClick();

    // The bar values of a bus worked out from its tuning, each within 0.2..1 (0.2 without tuning).
    static void valuesFromTuning(bw::SceneObject* bus, float& torque, float& acceleration, float& suspension);

    static void fields(bw::Fields<car_details_bs>& f);
    static void methods(bw::Methods<car_details_bs>& m);

private:
    enum class Bar { Torque, Acceleration, Suspension };
    void upgrade(Bar bar);
    void grow(bw::Image* bar, float value);
    std::vector<float>* values(Bar bar);
    bw::Image* image(Bar bar);
};
