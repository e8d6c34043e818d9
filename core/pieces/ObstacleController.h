// Moving obstacles of the course: a swinging pendulum, a ram, a turning piece and a spring platform.
// The pendulum, ram and platform move a fixed step per frame.
#pragma once

#include "platform/engine/engine.h"

enum class obstacleType { hang = 0, vertical = 1, rotateObject = 2, SpringPlatform = 3 };

class ObstacleController : public bw::Component {
public:
    obstacleType _obstacleType = obstacleType::hang;  // how it moves
    float rotateSpeed = 0;                            // degrees per second of game time (rotateObject)
    int zRotation = 0;                                // degrees; the pendulum's swing (hang)
    float yPosition = 0;                              // m; the local height (vertical, SpringPlatform)
    bool isHangReached = false;                       // the pendulum swings down
    bool isVerticalRammerReached = false;             // the ram or platform goes down

    static constexpr int kHangTop = 70;              // degrees; top of the upward swing
    static constexpr int kHangBottom = -70;          // degrees; bottom of the downward swing
    static constexpr float kRamStep = 0.001f;        // m per frame, up and down
    static constexpr float kRamTop = 0.1f;           // m
    static constexpr float kSpringUpStep = 0.3f;     // m per frame
    static constexpr float kSpringDownStep = 0.05f;  // m per frame
    static constexpr float kSpringTop = 2.0f;        // m

    void Update() override;

    static void fields(bw::Fields<ObstacleController>& f) {
        f("_obstacleType", &ObstacleController::_obstacleType,
          {{"hang", 0}, {"vertical", 1}, {"rotateObject", 2}, {"SpringPlatform", 3}});
        f("rotateSpeed", &ObstacleController::rotateSpeed);
        f("zRotation", &ObstacleController::zRotation);
        f("yPosition", &ObstacleController::yPosition);
        f("isHangReached", &ObstacleController::isHangReached);
        f("isVerticalRammerReached", &ObstacleController::isVerticalRammerReached);
    }

private:
    void hangStep();
    void rise(float up, float down, float top);
};
