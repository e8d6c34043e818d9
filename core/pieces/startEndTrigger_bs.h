// Level-authoring probe: circles a trigger round a point and remembers the first object it touches
// as the start and the farthest one after it as the end. Nothing in the game reads the result.
#pragma once

#include "platform/engine/engine.h"

class startEndTrigger_bs : public bw::Component {
public:
    static inline bw::Ref<startEndTrigger_bs> mee;  // the probe created last

    float angleDelta = 0.05f;       // radians; step of the search circle per call
    float radiousToFindSE = 10.0f;  // m; radius of the search circle

    static constexpr float kRepeat = 0.1f;         // s of game time between two probe positions
    static constexpr float kFirstDelay = 1.0f;     // s of game time before the first position
    static constexpr int kStepsPerTurn = 30;       // positions of one full turn
    static constexpr float kParkHeight = 5000.0f;  // m; where the probe waits after a turn

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(const bw::Contact& contact) override;

    // Starts a search round p on the registered probe.
    static void findStartAndEndNow(bw::Vec3 playerCarPos);
    void loopCircle();

    bw::Vec3 foundStart() const { return startPoint; }
    bw::Vec3 foundEnd() const { return endPoint; }
    float currentAngleNow() const { return currentAngle; }

    static void fields(bw::Fields<startEndTrigger_bs>& f) {
        f("angleDelta", &startEndTrigger_bs::angleDelta);
        f("radiousToFindSE", &startEndTrigger_bs::radiousToFindSE);
    }
    static void methods(bw::Methods<startEndTrigger_bs>& m) {
        m("loopCircle", &startEndTrigger_bs::loopCircle);
    }

private:
    bw::Vec3 startPoint;         // m, world; zero until found
    bw::Vec3 endPoint;           // m, world; zero until found
    bw::Vec3 randomInCircle;     // m; declared, unused
    bw::Vec3 playerCarPos;       // m, world; centre of the search
    float fullCircleInRad = 0;   // radians
    float currentAngle = 0.02f;  // radians
};
