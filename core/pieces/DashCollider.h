// The bus's damage sensor: counts hits by cars, empties the health bar and opens the revive offer
// once the bus has taken more hits than the level allows.
#pragma once

#include "platform/engine/engine.h"

class DashCollider : public bw::Component {
public:
    static inline bw::Ref<DashCollider> mee;  // the sensor created last

    int busDashCount = 0;  // hits by cars since the level began or the last revive

    static constexpr float kFirstLevelLoss = 0.075f;  // health lost per hit on level index 0
    static constexpr int kFirstLevelLimit = 12;       // hits level index 0 allows
    static constexpr float kLoss = 0.15f;             // health lost per hit on the other levels
    static constexpr int kLimit = 6;                  // hits the other levels allow
    static constexpr float kLowHealth = 0.15f;        // below it the bar is red and "Savelife" plays
    static constexpr float kHalfHealth = 0.5f;        // below it the bar is orange

    static constexpr bw::Color kRed{1, 0, 0, 1};
    static constexpr bw::Color kOrange = bw::Color::rgb8(255, 150, 0);
    static constexpr bw::Color kGreen{0, 1, 0, 1};

    void Awake() override;
    void OnTriggerEnter(const bw::Contact& contact) override;

    static void fields(bw::Fields<DashCollider>& f) { f("busDashCount", &DashCollider::busDashCount); }
};
