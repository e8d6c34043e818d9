// Drives the bus along the level's route with the vehicle controller's own inputs (throttle, brake,
// steering), nothing else: pure pursuit of a point ahead on the route, the look-ahead growing with
// the speed; the speed from the route's plan (advised speeds, bends, braking ahead), which brings the
// bus to a stop beyond the end point; the brakes held while the passengers board or the level is
// not running; and a short reverse when the bus is stuck against something.
//
// It sits on the bus's object next to the RCC_CarController. Autopilot::install gives an engine the
// step that puts it there once Autopilot::enabled is set (the program's --autopilot), and on the new
// bus after a revive; switching `enabled` off gives the bus back to the player's inputs.
#pragma once

#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle.h"

class LevelRoute;

class Autopilot : public bw::Component {
public:
    static inline bool enabled = false;  // the autopilot drives the live bus

    enum class Mode { Waiting, Driving, Reversing, Finished };

    float minLookAhead = 7.0f;       // m ahead of the rear axle at a standstill
    float lookAheadPerSpeed = 0.8f;  // m more per m/s of speed
    float maxLookAhead = 30.0f;      // m
    float reactionTime = 0.6f;       // s of driving ahead whose planned speed is already heeded
    float cruiseThrottle = 0.3f;     // throttle at the target speed (rolling and air drag), 0..1
    float throttleGain = 0.09f;      // more throttle per km/h below the target speed
    float brakeGain = 0.05f;         // brake per km/h above the target speed
    float coastBand = 2.5f;          // km/h above the target that are only coasted off
    float stuckSpeed = 1.5f;         // km/h below which a throttling bus counts as not moving
    float stuckAfter = 2.0f;         // s of throttling without moving before reversing
    float reverseFor = 2.5f;         // s of reversing to get free
    float finishSpeed = 3.0f;        // km/h below which the bus past the route's end holds still

    // Puts an autopilot on the object of the bus's vehicle controller (found on the object, above
    // or below it); returns it, or null when there is no vehicle controller.
    static Autopilot* attachTo(bw::SceneObject* bus);
    // Adds to the engine (once) the step that, after each frame's late updates, puts an autopilot on
    // the live bus while `enabled` is set: the bus the bus events sit on, else the vehicle
    // controller's active player vehicle.
    static void install(bw::Engine& engine);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // What it is doing, for tests and the summary.
    Mode mode() const { return mode_; }
    float targetSpeed() const { return target_; }  // km/h
    float progress() const { return along_; }      // m along the route
    int reverses() const { return reverses_; }     // times it had to back off

    static void fields(bw::Fields<Autopilot>& f) {
        f("minLookAhead", &Autopilot::minLookAhead);
        f("lookAheadPerSpeed", &Autopilot::lookAheadPerSpeed);
        f("maxLookAhead", &Autopilot::maxLookAhead);
        f("reactionTime", &Autopilot::reactionTime);
        f("cruiseThrottle", &Autopilot::cruiseThrottle);
        f("throttleGain", &Autopilot::throttleGain);
        f("brakeGain", &Autopilot::brakeGain);
        f("coastBand", &Autopilot::coastBand);
        f("stuckSpeed", &Autopilot::stuckSpeed);
        f("stuckAfter", &Autopilot::stuckAfter);
        f("reverseFor", &Autopilot::reverseFor);
        f("finishSpeed", &Autopilot::finishSpeed);
    }
    static void resetStatics() { enabled = false; }

private:
    bool findVehicle();
    void measureAxles();
    void hold(bw::RCC_CarController& car);
    void release(bw::RCC_CarController& car);
    // The steering input that points the bus at a world point, -1..1.
    float steerTowards(const bw::RCC_CarController& car, bw::Vec3 rear, bw::Vec3 aim) const;
    void drive(bw::RCC_CarController& car, const LevelRoute& route, float dt);

    bw::Ref<bw::RCC_CarController> car_;
    bw::Ref<LevelRoute> route_;  // the route driven; a new one is searched from its start
    bool controlling_ = false;   // the vehicle's inputs are ours
    bool axlesKnown_ = false;
    bw::Vec3 rearAxle_{0, 0, -3};  // m, in the bus's own axes
    float wheelBase_ = 6.0f;       // m between the axles
    Mode mode_ = Mode::Waiting;
    int segment_ = -1;       // route segment found last
    float along_ = 0;        // m along the route
    float target_ = 0;       // km/h
    float stuckTime_ = 0;    // s throttling without moving
    float reverseTime_ = 0;  // s left of reversing
    float lastSteer_ = 0;    // -1..1
    int reverses_ = 0;
};
