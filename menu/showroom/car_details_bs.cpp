/*
 * Fills and animates the panel's three bars. Awake completes the per-bus value lists so that they
 * reach every bus UI_manager holds, then showCarDetailsFor picks one index, copies its values and
 * grows the bars from zero. The video click handlers all go through upgrade, which raises one list
 * entry once the reward arrives. tempCarId ties these steps together: it is the index that Awake,
 * showCarDetailsFor and the reward callback work on.
 */
#include "car_details_bs.h"

#include <algorithm>

#include "menu/pages/MenuLinks.h"
#include "menu/pages/UI_manager.h"
#include "platform/tween/tween.h"
#include "platform/vehicle/vehicle.h"

namespace {

// Linear between low and high, clamped outside them; the two must differ. A torque of 950 in the
// range 300..1600 gives t = 650 / 1300 = 0.5 and a bar of 0.2 + 0.8 * 0.5 = 0.6.
float bar(float figure, float low, float high) {
    const float t = std::clamp((figure - low) / (high - low), 0.0f, 1.0f);
    return car_details_bs::kEmptiestBar + (1 - car_details_bs::kEmptiestBar) * t;
}

}  // namespace

void car_details_bs::valuesFromTuning(bw::SceneObject* bus, float& torque, float& acceleration,
                                      float& suspension) {
    // Set before the lookup, so a null bus or one without a car controller still gets defined
    // values.
    torque = acceleration = suspension = kEmptiestBar;
    auto* car = bus ? bus->GetComponentInChildren<bw::RCC_CarController>(true) : nullptr;
    if (!car) return;
    torque = bar(car->maxEngineTorque, kTorqueLow, kTorqueHigh);
    acceleration = bar(car->accelerationFigure(), kAccelerationLow, kAccelerationHigh);
    suspension = bar(car->suspensionStiffness, kStiffnessLow, kStiffnessHigh);
}

void car_details_bs::Awake() {
    // Buses the scene gives no values for get them from their own tuning.
    UI_manager* ui = UI_manager::_instance.get();
    if (!ui) return;
    const size_t n = ui->cars.size();
    // A bus counts as given only when all three lists reach it. With sizes 5, 4 and 5, index 4 is
    // worked out anew in all three lists, replacing the two values it had.
    const size_t given = std::min({torcs.size(), accelarations.size(), suspensions.size()});
    // The lists only grow here; values beyond the last bus are kept, so the three sizes can still
    // differ afterwards.
    torcs.resize(std::max(torcs.size(), n));
    accelarations.resize(std::max(accelarations.size(), n));
    suspensions.resize(std::max(suspensions.size(), n));
    for (size_t i = given; i < n; ++i)
        valuesFromTuning(ui->cars[i].get(), torcs[i], accelarations[i], suspensions[i]);
    // The bars start out showing the bus the panel is for.
    if (tempCarId >= 0 && static_cast<size_t>(tempCarId) < n) {
        const auto i = static_cast<size_t>(tempCarId);
        neededTorck = torcs[i];
        neededAccelaration = accelarations[i];
        neededSuspension = suspensions[i];
        if (torc) torc->transform().setLocalScale({neededTorck, 1, 1});
        if (accelaration) accelaration->transform().setLocalScale({neededAccelaration, 1, 1});
        if (suspension) suspension->transform().setLocalScale({neededSuspension, 1, 1});
    }
}

// The null return is reached only by a value outside the enum, which is why upgrade can
// dereference the result.
std::vector<float>* car_details_bs::values(Bar b) {
    switch (b) {
        case Bar::Torque:
            return &torcs;
        case Bar::Acceleration:
            return &accelarations;
        case Bar::Suspension:
            return &suspensions;
    }
    return nullptr;
}

bw::Image* car_details_bs::image(Bar b) {
    switch (b) {
        case Bar::Torque:
            return torc.get();
        case Bar::Acceleration:
            return accelaration.get();
        case Bar::Suspension:
            return suspension.get();
    }
    return nullptr;
}

// The tween starts from the bar's current length, so an upgrade extends the bar, while
// showCarDetailsFor first sets it to zero.
void car_details_bs::grow(bw::Image* barImage, float value) {
    if (!barImage) return;
    bw::Tween::scaleTo(barImage->gameObject(),
                       bw::TweenArgs().scale(bw::Vec3{value, 1, 1}).time(kBarTime).isLocal());
}

void car_details_bs::showCarDetailsFor(int CarID) {
    // Stored before the range check, so it can hold an index without values; upgrade therefore
    // checks it again.
    tempCarId = CarID;
    gameObject()->SetActive(true);
    transform().setLocalScale(bw::Vec3::one());
    if (CarID < 0 ||
        static_cast<size_t>(CarID) >= std::min({torcs.size(), accelarations.size(), suspensions.size()})) {
        engine().log().error("no performance values for bus " + std::to_string(CarID));
        return;
    }
    const auto i = static_cast<size_t>(CarID);
    neededTorck = torcs[i];
    neededAccelaration = accelarations[i];
    neededSuspension = suspensions[i];
    for (bw::Image* b : {torc.get(), accelaration.get(), suspension.get()})
        if (b) b->transform().setLocalScale({0, 1, 1});
    grow(torc.get(), neededTorck);
    grow(accelaration.get(), neededAccelaration);
    grow(suspension.get(), neededSuspension);
}

void car_details_bs::upgrade(Bar which) {
    // The result comes later, so the callback holds a Ref and tests it instead of using a raw
    // this.
    bw::Ref<car_details_bs> self(this);
    MenuLinks::rewardedVideo([self, which](bool rewarded) {
        car_details_bs* d = self.get();
        if (!d || !rewarded) return;
        std::vector<float>& v = *d->values(which);
        // The index is read when the result arrives, so the raise goes to the bus shown then.
        if (d->tempCarId < 0 || static_cast<size_t>(d->tempCarId) >= v.size()) return;
        // A reference into the list, so the raise is still there when the bus is shown again.
        float& value = v[static_cast<size_t>(d->tempCarId)];
        // The test comes before the step, so a bar can end above full: 0.9 becomes 1.1, and a
        // further video adds nothing.
        if (value < 1) value += kUpgradeStep;
        switch (which) {
            case Bar::Torque:
                d->neededTorck = value;
                break;
            case Bar::Acceleration:
                d->neededAccelaration = value;
                break;
            case Bar::Suspension:
                d->neededSuspension = value;
                break;
        }
        d->grow(d->image(which), value);
    });
}

void car_details_bs::watchVideoForAccelarationClick() { upgrade(Bar::Acceleration); }
// The speed button raises the torque bar; there is no separate speed value.
void car_details_bs::watchVideoForSpeedClick() { upgrade(Bar::Torque); }
void car_details_bs::watchVideoForSuspensionClick() { upgrade(Bar::Suspension); }

// The needed values are left out because they are copied from the lists.
void car_details_bs::fields(bw::Fields<car_details_bs>& f) {
    f("torc", &car_details_bs::torc);
    f("accelaration", &car_details_bs::accelaration);
    f("suspension", &car_details_bs::suspension);
    f("torcs", &car_details_bs::torcs);
    f("accelarations", &car_details_bs::accelarations);
    f("suspensions", &car_details_bs::suspensions);
    f("tempCarId", &car_details_bs::tempCarId);
}

void car_details_bs::methods(bw::Methods<car_details_bs>& m) {
    m("showCarDetailsFor", &car_details_bs::showCarDetailsFor);
    m("watchVideoForAccelarationClick", &car_details_bs::watchVideoForAccelarationClick);
    m("watchVideoForSpeedClick", &car_details_bs::watchVideoForSpeedClick);
    m("watchVideoForSuspensionClick", &car_details_bs::watchVideoForSuspensionClick);
}
