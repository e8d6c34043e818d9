/*
 * Steers and paces a bus along a LevelRoute by writing the vehicle controller's inputs once per
 * frame. A system finds the live bus after late updates and attaches the component; from then on
 * Update takes over the inputs, holds the bus while there is nothing to drive, and otherwise
 * passes the frame to drive. That projects the rear axle onto the route, picks an aim point and a
 * target speed, and turns them into steering, throttle and brake. The mode carries over between
 * frames, so reversing and waiting outlast a single step.
 */
#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/drive/LevelRoute.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"

namespace {

constexpr float kKmh = 3.6f;           // km/h per m/s
constexpr float kHold = 10.0f;         // brake input that holds the bus still without reversing
constexpr float kFeather = 0.01f;      // throttle while coasting: enough to keep the jump brake aid off
constexpr float kReversePedal = 0.7f;  // brake pedal while backing off (it drives in reverse)
constexpr float kCruiseAt = 60.0f;     // km/h at which cruiseThrottle holds the speed
constexpr float kEndMargin = 0.5f;     // m before the route's end that count as its end

// Puts the autopilot on the live bus, once per bus.
class AutopilotSystem : public bw::System {
public:
    void afterLate(bw::Engine& engine) override {
        if (!Autopilot::enabled) return;
        bw::RCC_CarController* car = nullptr;
        if (M_PlayerController* bus = M_PlayerController::max.get()) {
            car = bus->GetComponent<bw::RCC_CarController>();
            if (!car) car = bus->gameObject()->GetComponentInParent<bw::RCC_CarController>();
        }
        if (!car) car = bw::RCC_CarController::activePlayerVehicle(engine);
        // Compared with the last bus served, so the attaching runs once per bus and again only
        // when a different one becomes live.
        if (!car || car == attached_.get()) return;
        if (Autopilot::attachTo(car->gameObject())) attached_ = car;
    }

private:
    bw::Ref<bw::RCC_CarController> attached_;  // the bus the autopilot was last put on
};

}  // namespace

void Autopilot::install(bw::Engine& engine) {
    if (!engine.system<AutopilotSystem>()) engine.addSystem(std::make_unique<AutopilotSystem>());
}

Autopilot* Autopilot::attachTo(bw::SceneObject* bus) {
    if (!bus) return nullptr;
    bw::RCC_CarController* car = bus->GetComponent<bw::RCC_CarController>();
    if (!car) car = bus->GetComponentInParent<bw::RCC_CarController>();
    if (!car) car = bus->GetComponentInChildren<bw::RCC_CarController>(true);
    if (!car) return nullptr;
    bw::SceneObject* host = car->gameObject();
    // A second call for the same bus returns the first autopilot, so two never write to the same
    // inputs.
    if (Autopilot* existing = host->GetComponent<Autopilot>()) return existing;
    Autopilot* pilot = host->AddComponent<Autopilot>();
    pilot->car_ = car;
    return pilot;
}

bool Autopilot::findVehicle() {
    car_ = GetComponent<bw::RCC_CarController>();
    return static_cast<bool>(car_);
}

void Autopilot::Start() {
    if (!car_) findVehicle();
    measureAxles();
}

// Averages the wheel positions in the bus's own axes, steered wheels as the front axle and the
// rest as the rear. Without wheels of both kinds the default axle values stay in use and Update
// tries again next frame.
void Autopilot::measureAxles() {
    if (!car_) return;
    const auto& wheels = car_->wheels();
    if (wheels.empty()) return;
    const bw::Transform& t = car_->transform();
    bw::Vec3 front, rear;
    int fronts = 0, rears = 0;
    for (const bw::RCC_WheelCollider* w : wheels) {
        bw::Vec3 local = t.InverseTransformPoint(w->transform().position());
        if (w->steer) {
            front += local;
            ++fronts;
        } else {
            rear += local;
            ++rears;
        }
    }
    if (fronts == 0 || rears == 0) return;
    front = front / static_cast<float>(fronts);
    rear = rear / static_cast<float>(rears);
    rearAxle_ = bw::Vec3{0, rear.y, rear.z};
    // At least 1 m, as a wheelbase near zero would make steerTowards ask for almost no wheel
    // angle.
    wheelBase_ = std::max(1.0f, std::fabs(front.z - rear.z));
    axlesKnown_ = true;
}

void Autopilot::hold(bw::RCC_CarController& car) {
    car.throttleInput = 0;
    car.brakeInput = kHold;
    car.steerInput = 0;
    car.handbrakeInput = 0;
}

void Autopilot::release(bw::RCC_CarController& car) {
    // Inputs are zeroed along with the handover so that the autopilot's last throttle or brake
    // does not linger.
    car.externalController = false;
    car.throttleInput = 0;
    car.brakeInput = 0;
    car.steerInput = 0;
    car.handbrakeInput = 0;
    controlling_ = false;
}

void Autopilot::OnDisable() {
    if (controlling_ && car_) release(*car_);
}

void Autopilot::Update() {
    if (!car_ && !findVehicle()) return;
    bw::RCC_CarController& car = *car_;
    if (!enabled) {
        // Only on the frame of switching off; later frames must leave the player's inputs alone.
        if (controlling_) release(car);
        return;
    }
    controlling_ = true;
    car.externalController = true;
    if (!axlesKnown_) measureAxles();

    LevelRoute* route = LevelRoute::current.get();
    if (route != route_.get()) {
        route_ = route;
        // A segment index means nothing on another route, so the projection starts afresh.
        segment_ = -1;
        mode_ = Mode::Waiting;
    }
    M_GameManager* gm = M_GameManager::max.get();
    if (!route || route->size() < 2 || !gm || !gm->isGameStarted) {
        // Finished survives the end of the game, so it can still be read afterwards.
        if (mode_ != Mode::Finished) mode_ = Mode::Waiting;
        stuckTime_ = 0;
        target_ = 0;
        hold(car);
        return;
    }
    float dt = engine().time().deltaTime;
    if (dt <= 0) return;  // paused: the inputs stay as they are
    drive(car, *route, dt);
}

// Finds the circle through the rear axle and the aim, tangent to the bus's heading, and the wheel
// angle that follows it. An aim 10 m ahead and 2 m right gives a curvature of 4/104; with a 6 m
// wheelbase that is about 13 degrees, or 0.32 of a 40 degree lock.
float Autopilot::steerTowards(const bw::RCC_CarController& car, bw::Vec3 rear, bw::Vec3 aim) const {
    const bw::Transform& t = car.transform();
    bw::Vec3 d = aim - rear;
    float x = bw::dot(d, t.right());
    float z = bw::dot(d, t.forward());
    // The formula fails here: an aim straight behind has x = 0 and would steer straight on.
    if (z < 0.5f) return x >= 0 ? 1.0f : -1.0f;  // the aim is beside or behind: full lock towards it
    float l2 = x * x + z * z;
    float curvature = 2.0f * x / l2;
    float wheelDeg = std::atan(wheelBase_ * curvature) * bw::kRad2Deg;
    float atSpeed = car.highSpeedSteerAngleAtSpeed > 0
                        ? std::clamp(std::fabs(car.speed) / car.highSpeedSteerAngleAtSpeed, 0.0f, 1.0f)
                        : 1.0f;
    // The available lock changes with speed, so the same wheel angle needs a different input at
    // different speeds.
    float lock = bw::lerp(car.steerAngle, car.highSpeedSteerAngle, atSpeed);
    if (lock < 1e-3f) return 0;
    return std::clamp(wheelDeg / lock, -1.0f, 1.0f);
}

void Autopilot::drive(bw::RCC_CarController& car, const LevelRoute& route, float dt) {
    const bw::Transform& t = car.transform();
    bw::Vec3 rear = t.TransformPoint(rearAxle_);
    along_ = route.project(rear, segment_);
    float v = car.speed;  // km/h, negative backwards
    float ms = std::fabs(v) / kKmh;

    if (mode_ == Mode::Reversing) {
        reverseTime_ -= dt;
        car.throttleInput = 0;
        car.brakeInput = kReversePedal;
        // Opposite lock while moving backwards swings the nose towards the side the bus was
        // steering for.
        car.steerInput = -lastSteer_;
        car.handbrakeInput = 0;
        if (reverseTime_ <= 0) {
            mode_ = Mode::Driving;
            stuckTime_ = 0;
        }
        return;
    }

    // At 36 km/h, 10 m/s, the defaults look 7 + 8 = 15 m ahead.
    float look = std::clamp(minLookAhead + lookAheadPerSpeed * ms, minLookAhead, maxLookAhead);
    bw::Vec3 aim = route.pointAt(along_ + look);
    float steer = steerTowards(car, rear, aim);
    float ahead = along_ + wheelBase_ + ms * reactionTime;
    // The lower of the two speeds slows the bus before a slower stretch and keeps it slow until
    // the rear axle has left it.
    target_ = std::min(route.speedAt(along_), route.speedAt(ahead));

    bool atEnd = along_ >= route.length() - kEndMargin;
    // A planned speed near zero counts as an end too, but only once the bus has nearly stopped;
    // until then the code below goes on braking.
    if ((atEnd || target_ < 0.5f) && std::fabs(v) < finishSpeed) {
        mode_ = Mode::Finished;
        hold(car);
        stuckTime_ = 0;
        return;
    }
    mode_ = Mode::Driving;

    float error = target_ - v;
    if (error >= 0) {
        float cruise = cruiseThrottle * std::clamp(target_ / kCruiseAt, 0.3f, 1.3f);
        // With a 60 km/h target, 55 km/h gives 0.3 + 0.09 * 5 = 0.75 throttle; 50 km/h already
        // reaches the full 1.
        car.throttleInput = std::clamp(cruise + throttleGain * error, kFeather, 1.0f);
        car.brakeInput = 0;
    } else if (error > -coastBand) {
        car.throttleInput = kFeather;
        car.brakeInput = 0;
    } else {
        car.throttleInput = 0;
        // Braking starts at 0.1 where the coasting band ends: 10 km/h too fast gives 0.1 + 0.05 *
        // 7.5 = 0.475.
        car.brakeInput = std::clamp(0.1f + brakeGain * (-error - coastBand), 0.0f, 1.0f);
    }
    car.steerInput = steer;
    car.handbrakeInput = 0;

    // Stuck against something: the throttle is open and the bus does not move.
    if (car.throttleInput > 0.3f && std::fabs(v) < stuckSpeed) {
        stuckTime_ += dt;
    } else {
        stuckTime_ = 0;
    }
    if (stuckTime_ > stuckAfter) {
        mode_ = Mode::Reversing;
        reverseTime_ = reverseFor;
        // Saved because the reversing branch returns before any new steering is worked out.
        lastSteer_ = steer;
        stuckTime_ = 0;
        ++reverses_;
    }
}
