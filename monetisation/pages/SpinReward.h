// The free spin's cooldown on the spin button: the button rests for MS_to_wait after a spin and shows
// the time left, then "SPIN!". The spin's prize comes from the button's other bindings.
#pragma once

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class SpinReward : public bw::Component {
public:
    float MS_to_wait = 5;  // the cooldown: seconds in the scene, milliseconds once started
    bw::Ref<bw::Button> spin;
    uint64_t lastSpin = 0;  // clock ticks (100 ns, local time) at the last spin
    bw::Ref<bw::Text> SpinTimer;

    // Clock ticks now, in 100 ns units of local time; tests set their own.
    static uint64_t localTicks();
    static inline uint64_t (*ticksNow)() = &SpinReward::localTicks;

    void Start() override;
    void Update() override;
    bool IsChestReady();
    void SpinClick();

    static void fields(bw::Fields<SpinReward>& f) { f("MS_to_wait", &SpinReward::MS_to_wait); }
    static void methods(bw::Methods<SpinReward>& m) { m("SpinClick", &SpinReward::SpinClick); }
    static void resetStatics() { ticksNow = &localTicks; }

private:
    double secondsLeft() const;  // (MS_to_wait - elapsed) / 1000
    char label_[32] = {};
};
