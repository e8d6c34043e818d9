// The bus: a vehicle controller on Bullet's raycast vehicle, with its drivetrain, wheels, fuel,
// damage and inputs; the chase camera; fuel stations; the control-type setting.
//
//   RCC_CarController   on a bus's root, next to its Rigidbody: engine torque curve, automatic
//                       gearbox with reverse, top speed, brakes, speed-dependent steering lock,
//                       anti-roll bars, fuel, damage; the tuning lives in the bus template
//   RCC_WheelCollider   one per wheel, on a child of the bus placed where the wheel's centre sits
//                       when the bus stands loaded; its `model` (or first child) spins and steers
//   RCC_FuelStation     refills a vehicle inside its trigger, only while the station is enabled
//   RCC_Camera          the chase camera: follows the active vehicle, never goes through the ground
//   RCC_MobileInputs    the entry points of the on-screen buttons and the steering wheel
//   RCC_SceneManager    the engine system: the active player vehicle, the input feed, the settings
//   RCC_Settings        the settings asset (the on-screen control type), one per engine
//
// Inputs. throttleInput, brakeInput, steerInput and handbrakeInput are plain fields: the input
// manager writes the player's input into the active vehicle at the start of each frame (unless
// the vehicle has externalController set), and any component may read or override them during
// the frame. What they hold at the end of a frame drives the physics steps of the next frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace bw {

class Rigidbody;
class RCC_CarController;

namespace vehicle::detail {
class BusVehicle;
struct ControllerState;
}  // namespace vehicle::detail

// ---------------------------------------------------------------------------------------------
// Settings and the scene manager

class RCC_Settings {
public:
    // On-screen control types.
    static constexpr int TouchScreen = 0;    // pedal and arrow buttons
    static constexpr int Gyro = 1;           // (drawn as buttons here)
    static constexpr int SteeringWheel = 2;  // pedals and a steering wheel
    static constexpr int Joystick = 3;

    int controllerType = TouchScreen;
    float keyboardSteerSpeed = 2.5f;  // how fast the keys swing the steering from centre to full, 1/s
    float gamepadDeadZone = 0.08f;    // stick travel ignored around the centre, 0..1
    bool autoReverse = true;          // holding the brake at a standstill engages reverse

    // The settings of an engine. Its scene manager is installed when missing: main installs it at
    // start-up (RCC_SceneManager::install), because adding a system from inside a system's hook
    // (a contact call, a user-interface event) is not safe.
    static RCC_Settings& Instance(Engine& engine);
    static void fields(Fields<RCC_Settings>& f);
};

// What the on-screen controls hold, written by RCC_MobileInputs.
struct MobileInputState {
    float gas = 0;        // 0..1
    float brake = 0;      // 0..1
    float steer = 0;      // -1..1
    float handbrake = 0;  // 0..1
};

class RCC_SceneManager : public System {
public:
    explicit RCC_SceneManager(Engine& engine);
    // The manager of an engine; null when none is installed.
    static RCC_SceneManager* of(Engine& engine);
    // Installs the manager (and the physics world) once, at start-up.
    static RCC_SceneManager& install(Engine& engine);

    RCC_Settings& settings() { return settings_; }
    MobileInputState& mobile() { return mobile_; }
    RCC_CarController* activePlayerVehicle() const { return active_; }
    void setActivePlayerVehicle(RCC_CarController* v);
    const std::vector<RCC_CarController*>& vehicles() const { return vehicles_; }

    void frameStart(Engine&) override;  // the frame's inputs are taken for its physics steps
    void input(Engine&) override;       // the player's input goes into the active vehicle

    void registerVehicle(RCC_CarController* v);
    void unregisterVehicle(RCC_CarController* v);

private:
    Engine& engine_;
    RCC_Settings settings_;
    MobileInputState mobile_;
    std::vector<RCC_CarController*> vehicles_;
    RCC_CarController* active_ = nullptr;
    float keyboardSteer_ = 0;  // the keys' smoothed steering, -1..1
};

// Reads keyboard (arrows and WASD, space for the handbrake), gamepad and the on-screen controls,
// and writes the inputs of a vehicle. The on-screen controls are used while a touch is active.
class RCC_InputManager {
public:
    static void feed(Engine& engine, const RCC_Settings& settings, const MobileInputState& mobile,
                     float& keyboardSteer, RCC_CarController& vehicle);
};

// The entry points of the on-screen controls (bind buttons to these by name, or call them).
class RCC_MobileInputs : public Component {
public:
    void setGas(float v);        // 0..1
    void setBrake(float v);      // 0..1
    void setSteer(float v);      // -1 (left) .. 1 (right)
    void setHandbrake(float v);  // 0..1
    // For the arrow buttons: held left / right give full steering, released return to the centre.
    void steerLeft(bool held);
    void steerRight(bool held);
    static void methods(Methods<RCC_MobileInputs>& m);

    static void setGas(Engine& e, float v);
    static void setBrake(Engine& e, float v);
    static void setSteer(Engine& e, float v);
    static void setHandbrake(Engine& e, float v);

private:
    bool left_ = false, right_ = false;
};

// ---------------------------------------------------------------------------------------------
// Wheels

class RCC_WheelCollider : public Component {
public:
    float radius = 0.5f;     // m
    float width = 0.3f;      // m (drawn only)
    bool steer = false;      // turns with the steering
    bool power = false;      // driven by the engine
    bool brake = true;       // has a service brake
    bool handbrake = false;  // held by the handbrake
    Ref<SceneObject> model;  // the part that spins and steers; none: the first child

    // Set every step by the vehicle.
    bool isGrounded = false;
    float compression = 0;          // how far the spring is pushed in from its rest length, m
    float rpm = 0;                  // revolutions per minute, forward positive
    float steerAngle = 0;           // degrees, right positive
    float rotation = 0;             // rolled angle, radians
    Vec3 contactPoint;              // world space, m
    Ref<SceneObject> groundObject;  // what the wheel stands on

    static void fields(Fields<RCC_WheelCollider>& f);
};

// ---------------------------------------------------------------------------------------------
// The vehicle controller

class RCC_CarController : public Component {
public:
    RCC_CarController();
    ~RCC_CarController() override;

    // --- Inputs (see the top of this file) ---
    float throttleInput = 0;   // 0..1
    float brakeInput = 0;      // 0..1 the pedal; above 1 (the aids use 10) holds a full stop, never reverses
    float steerInput = 0;      // -1 (left) .. 1 (right)
    float handbrakeInput = 0;  // 0..1
    bool canControl = true;    // false: inputs are ignored and the bus brakes to a standstill and holds
    bool externalController = false;  // true: the input manager leaves this vehicle's inputs alone
    bool playerVehicle = true;        // becomes the active player vehicle when enabled

    // --- Tuning ---
    std::string displayName;             // shown in the showroom
    float maxEngineTorque = 900;         // N*m at peakTorqueRPM
    float minEngineRPM = 700;            // idle, rpm
    float peakTorqueRPM = 1300;          // rpm
    float maxEngineRPM = 2600;           // the limiter, rpm
    float idleTorqueFraction = 0.6f;     // torque at idle, share of the peak
    float limiterTorqueFraction = 0.7f;  // torque at the limiter, share of the peak
    std::vector<float> gearRatios{4.2f, 2.5f, 1.6f, 1.15f, 0.85f};
    float reverseGearRatio = 4.2f;
    float finalDriveRatio = 4.9f;
    float drivetrainEfficiency = 0.85f;     // share of the engine torque that reaches the wheels
    float shiftUpRPM = 2200;                // rpm
    float shiftDownRPM = 1000;              // rpm
    float gearShiftingDelay = 0.3f;         // s without drive while shifting
    float maxSpeed = 90;                    // km/h forward
    float maxReverseSpeed = 18;             // km/h
    float brakeTorque = 9000;               // N*m per braked wheel at full pedal
    float handbrakeTorque = 14000;          // N*m per handbrake wheel
    float steerAngle = 38;                  // wheel lock at a standstill, degrees
    float highSpeedSteerAngle = 8;          // lock at highSpeedSteerAngleAtSpeed and above, degrees
    float highSpeedSteerAngleAtSpeed = 90;  // km/h
    float steeringSpeed = 70;               // how fast the wheels turn, degrees/s
    float suspensionStiffness = 18;         // spring force per metre of compression per kg of bus, N/(m*kg)
    float suspensionDampingCompression = 1.4f;  // per kg of bus, N*s/(m*kg)
    float suspensionDampingRelaxation = 2.3f;   // per kg of bus, N*s/(m*kg)
    float suspensionTravel = 0.3f;              // spring rest length, m
    float maxSuspensionForce = 0;               // per wheel, N; 0: 3.5 times its share of the weight
    float frictionSlip = 1.05f;                 // tyre grip, the friction coefficient
    float rollInfluence = 0.12f;                // how much side forces roll the body, 0..1
    float antiRollFront = 80000;                // N per metre of left-right travel difference
    float antiRollRear = 60000;                 // N/m
    float dragArea = 5.5f;                      // drag coefficient times frontal area, m^2
    float rollingResistance = 0.008f;           // share of the weight
    bool useFuel = true;
    float fuelTank = 80;                  // capacity, litres
    float fuelTankFill = 80;              // litres in the tank
    float fuelConsumption = 0.2f;         // at full throttle, litres/s
    float damageImpulseThreshold = 3000;  // a hit below this does no damage, N*s
    float damagePerImpulse = 0.001f;      // damage per N*s above the threshold

    // --- State (read by the game, written by the vehicle) ---
    float speed = 0;            // along the bus's forward, km/h; negative when rolling backwards
    int direction = 1;          // 1 in the forward gears, -1 in reverse
    int currentGear = 0;        // forward gear index, 0 = first
    float engineRPM = 0;        // rpm
    bool engineRunning = true;  // false once the tank is empty
    bool changingGear = false;
    float damage = 0;  // grows with hard hits; the game reads and resets it

    // --- Figures from the tuning (the showroom shows these) ---
    // Engine torque at an engine speed, N*m.
    float engineTorqueAt(float rpm) const;
    // Pulling power in first gear at peak torque over the bus's mass, m/s^2.
    float accelerationFigure() const;
    // Hardest braking on level ground: brakes or grip, whichever gives first, m/s^2.
    float maxBrakeDeceleration() const;
    // Distance to stop from a speed with full brakes on level ground, m.
    float brakingDistance(float fromKmh) const;
    float mass() const;  // kg (the Rigidbody's)

    // --- Operations ---
    void Refuel(float litres);
    void ResetDamage() { damage = 0; }
    Rigidbody* rigidbody() const;
    const std::vector<RCC_WheelCollider*>& wheels() const;
    // The vehicle set up on Bullet (false until its Rigidbody is in a world).
    bool isReady() const;

    static RCC_CarController* activePlayerVehicle(Engine& engine);

    static void fields(Fields<RCC_CarController>& f);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCollisionEnter(const Contact& c) override;

private:
    friend class vehicle::detail::BusVehicle;
    friend class RCC_SceneManager;
    bool build();
    void teardown();
    void latchInputs();
    void placeWheelModels();

    std::unique_ptr<vehicle::detail::ControllerState> state_;
};

// ---------------------------------------------------------------------------------------------
// Fuel stations and the camera

class RCC_FuelStation : public Component {
public:
    float refillSpeed = 8;  // litres per second into each vehicle inside the trigger

    static void fields(Fields<RCC_FuelStation>& f);
    void FixedUpdate() override;
};

class RCC_Camera : public Component {
public:
    float distance = 13;           // behind the vehicle, m
    float height = 5;              // above the vehicle, m
    float lookAtHeight = 1.8f;     // the point looked at, above the vehicle's origin, m
    float heightDamping = 2.5f;    // 1/s
    float rotationDamping = 3;     // 1/s
    float groundClearance = 0.6f;  // never closer to the ground or a wall than this, m
    int collisionLayers = -1;      // the layers the camera keeps out of (bits)

    static void fields(Fields<RCC_Camera>& f);
    void LateUpdate() override;
    // Puts the camera straight into place behind the vehicle (after a teleport).
    void Snap();

private:
    bool placed_ = false;
    float yaw_ = 0;     // degrees
    float height_ = 0;  // m
};

// Registers every component class of this module for content files.
void registerVehicleTypes(ComponentRegistry& registry);

}  // namespace bw
