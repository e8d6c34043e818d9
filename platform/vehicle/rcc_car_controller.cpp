// The vehicle controller component: setting the bus up on Bullet, its figures, its wheels' looks
// and its damage. The per-step driving is in detail/bus_vehicle.cpp.
#include <algorithm>
#include <cmath>

#include "platform/vehicle/detail/bus_vehicle.h"

namespace bw {

using namespace vehicle::detail;
using physics::detail::bt;

namespace {
constexpr float kGravity = 9.81f;  // m/s^2
constexpr float kAxleGap = 0.3f;   // m: wheels this close along the bus share an axle
}  // namespace

RCC_CarController::RCC_CarController() : state_(std::make_unique<ControllerState>()) {}

// Defined here because deleting state_ needs the complete ControllerState.
RCC_CarController::~RCC_CarController() = default;

void RCC_CarController::fields(Fields<RCC_CarController>& f) {
    f("throttleInput", &RCC_CarController::throttleInput);
    f("brakeInput", &RCC_CarController::brakeInput);
    f("steerInput", &RCC_CarController::steerInput);
    f("handbrakeInput", &RCC_CarController::handbrakeInput);
    f("canControl", &RCC_CarController::canControl);
    f("externalController", &RCC_CarController::externalController);
    f("playerVehicle", &RCC_CarController::playerVehicle);
    f("displayName", &RCC_CarController::displayName);
    f("maxEngineTorque", &RCC_CarController::maxEngineTorque);
    f("minEngineRPM", &RCC_CarController::minEngineRPM);
    f("peakTorqueRPM", &RCC_CarController::peakTorqueRPM);
    f("maxEngineRPM", &RCC_CarController::maxEngineRPM);
    f("idleTorqueFraction", &RCC_CarController::idleTorqueFraction);
    f("limiterTorqueFraction", &RCC_CarController::limiterTorqueFraction);
    f("gearRatios", &RCC_CarController::gearRatios);
    f("reverseGearRatio", &RCC_CarController::reverseGearRatio);
    f("finalDriveRatio", &RCC_CarController::finalDriveRatio);
    f("drivetrainEfficiency", &RCC_CarController::drivetrainEfficiency);
    f("shiftUpRPM", &RCC_CarController::shiftUpRPM);
    f("shiftDownRPM", &RCC_CarController::shiftDownRPM);
    f("gearShiftingDelay", &RCC_CarController::gearShiftingDelay);
    f("maxSpeed", &RCC_CarController::maxSpeed);
    f("maxReverseSpeed", &RCC_CarController::maxReverseSpeed);
    f("brakeTorque", &RCC_CarController::brakeTorque);
    f("handbrakeTorque", &RCC_CarController::handbrakeTorque);
    f("steerAngle", &RCC_CarController::steerAngle);
    f("highSpeedSteerAngle", &RCC_CarController::highSpeedSteerAngle);
    f("highSpeedSteerAngleAtSpeed", &RCC_CarController::highSpeedSteerAngleAtSpeed);
    f("steeringSpeed", &RCC_CarController::steeringSpeed);
    f("suspensionStiffness", &RCC_CarController::suspensionStiffness);
    f("suspensionDampingCompression", &RCC_CarController::suspensionDampingCompression);
    f("suspensionDampingRelaxation", &RCC_CarController::suspensionDampingRelaxation);
    f("suspensionTravel", &RCC_CarController::suspensionTravel);
    f("maxSuspensionForce", &RCC_CarController::maxSuspensionForce);
    f("frictionSlip", &RCC_CarController::frictionSlip);
    f("rollInfluence", &RCC_CarController::rollInfluence);
    f("antiRollFront", &RCC_CarController::antiRollFront);
    f("antiRollRear", &RCC_CarController::antiRollRear);
    f("dragArea", &RCC_CarController::dragArea);
    f("rollingResistance", &RCC_CarController::rollingResistance);
    f("useFuel", &RCC_CarController::useFuel);
    f("fuelTank", &RCC_CarController::fuelTank);
    f("fuelTankFill", &RCC_CarController::fuelTankFill);
    f("fuelConsumption", &RCC_CarController::fuelConsumption);
    f("damageImpulseThreshold", &RCC_CarController::damageImpulseThreshold);
    f("damagePerImpulse", &RCC_CarController::damagePerImpulse);
    f("damage", &RCC_CarController::damage);
}

// --- Figures -----------------------------------------------------------------------------------

float RCC_CarController::engineTorqueAt(float rpm) const {
    // Each point of the curve is kept at least 1 rpm above the one before, so badly ordered fields
    // do not lead to a division by zero below.
    float lo = minEngineRPM, peak = std::max(peakTorqueRPM, lo + 1), hi = std::max(maxEngineRPM, peak + 1);
    float share;
    if (rpm <= lo)
        share = idleTorqueFraction;
    else if (rpm <= peak)
        share = idleTorqueFraction + (1 - idleTorqueFraction) * (rpm - lo) / (peak - lo);
    else if (rpm <= hi)
        share = 1 + (limiterTorqueFraction - 1) * (rpm - peak) / (hi - peak);
    else
        share = 0;
    // With idle at 600 rpm (share 0.6), peak at 1200 and limit at 2200 (share 0.5), 900 rpm gives
    // 0.8 and 1700 rpm gives 0.75. Past the limit the share drops to 0 at once.
    return maxEngineTorque * share;
}

namespace {
// Wheels of a bus, also while it is inactive (the showroom reads figures of hidden buses).
void allWheels(const RCC_CarController& c, std::vector<RCC_WheelCollider*>& out) {
    out.clear();
    c.gameObject()->GetComponentsInChildren<RCC_WheelCollider>(out, true);
}
}  // namespace

float RCC_CarController::mass() const {
    Rigidbody* rb = rigidbody();
    return rb ? rb->mass() : 0;
}

// Pull in first gear at peak torque divided by mass, ignoring tyre grip and resistance. For
// example 1000 N·m x 3.5 x 5 x 0.9 is 15750 N·m at the wheels; with 0.5 m wheels and 10500 kg that
// is 3 m/s^2.
float RCC_CarController::accelerationFigure() const {
    std::vector<RCC_WheelCollider*> ws;
    allWheels(*this, ws);
    float r = 0;
    int n = 0;
    for (auto* w : ws)
        if (w->power) r += w->radius, ++n;
    float m = mass();
    // Without driven wheels, mass or gears there is no figure, and the divisions below would fail.
    if (n == 0 || m <= 0 || gearRatios.empty()) return 0;
    r /= static_cast<float>(n);
    return maxEngineTorque * gearRatios[0] * finalDriveRatio * drivetrainEfficiency / (r * m);
}

float RCC_CarController::maxBrakeDeceleration() const {
    std::vector<RCC_WheelCollider*> ws;
    allWheels(*this, ws);
    float force = 0;
    for (auto* w : ws)
        if (w->brake) force += brakeTorque / std::max(w->radius, 0.05f);
    float m = mass();
    if (m <= 0) return 0;
    // The tyres cap what the brakes can do. Four wheels of 10000 N·m at 0.5 m give 80000 N, or 8
    // m/s^2 for 10000 kg, but a frictionSlip of 0.7 limits it to about 6.9.
    return std::min(force / m, frictionSlip * kGravity);
}

float RCC_CarController::brakingDistance(float fromKmh) const {
    float a = maxBrakeDeceleration();
    float v = fromKmh / 3.6f;
    // From v^2 / 2a: 72 km/h is 20 m/s, so at 5 m/s^2 the bus needs 40 m. A bus that cannot brake
    // gets infinity.
    return a > 0 ? v * v / (2 * a) : INFINITY;
}

// --- Set-up --------------------------------------------------------------------------------------

Rigidbody* RCC_CarController::rigidbody() const { return GetComponent<Rigidbody>(); }

// Filled by build() and emptied by teardown(), so the list is empty while the bus is disabled.
const std::vector<RCC_WheelCollider*>& RCC_CarController::wheels() const { return state_->wheels; }

RCC_CarController* RCC_CarController::activePlayerVehicle(Engine& engine) {
    RCC_SceneManager* sm = RCC_SceneManager::of(engine);
    return sm ? sm->activePlayerVehicle() : nullptr;
}

// The set-up holds only while the object has the same Rigidbody, that body still has the same
// Bullet body, and the vehicle is still among its actions. If one of these changes, Update()
// builds again.
bool RCC_CarController::isReady() const {
    const ControllerState& s = *state_;
    if (!s.vehicle || !s.rb || s.rb != rigidbody()) return false;
    return physics::detail::hasAction(*s.rb, s.vehicle.get()) &&
           physics::detail::bulletBody(*s.rb) == s.chassis;
}

void RCC_CarController::teardown() {
    ControllerState& s = *state_;
    // The stored body is used only if it is still the component on this object; comparing the
    // pointers does not touch a body that may be gone. The action has to leave the world before
    // the vehicle is destroyed, or the world would step a dead object.
    if (s.vehicle && s.rb && s.rb == rigidbody()) physics::detail::removeAction(*s.rb, s.vehicle.get());
    // The vehicle goes before the raycaster, as it was given a plain pointer to it.
    s.vehicle.reset();
    s.raycaster.reset();
    s.chassis = nullptr;
    s.rb = nullptr;
    s.wheels.clear();
    s.wheelRefs.clear();
    s.standingLength.clear();
    s.antiRoll.clear();
}

// Starts from an empty state and creates the vehicle only after all the checks that can fail, so a
// false return leaves nothing half built. Update() calls it again each frame until it succeeds,
// which is why problems are logged once per controller and not on each try.
bool RCC_CarController::build() {
    teardown();
    ControllerState& s = *state_;
    auto report = [&](const std::string& what) {
        if (!s.reported) engine().log().error("RCC_CarController on " + gameObject()->path() + ": " + what);
        s.reported = true;
    };
    Rigidbody* rb = rigidbody();
    if (!rb) {
        report("needs a Rigidbody on the same object");
        return false;
    }
    btRigidBody* chassis = physics::detail::bulletBody(*rb);
    if (!chassis) return false;  // not in a world (yet)
    // The wheels that are on: while the bus itself is being switched on, its children are not
    // active yet, so their own flags decide.
    std::vector<RCC_WheelCollider*> all, found;
    gameObject()->GetComponentsInChildren<RCC_WheelCollider>(all, true);
    for (RCC_WheelCollider* w : all) {
        bool on = w->enabled();
        // Climbs from the wheel to just below the bus; one parent switched off is enough to leave
        // the wheel out.
        for (Transform* t = &w->transform(); on && t && t != &transform(); t = t->parent())
            on = t->gameObject().activeSelf();
        if (on) found.push_back(w);
    }
    if (found.empty()) {
        report("has no RCC_WheelCollider under it");
        return false;
    }
    // WheelRaycaster keeps at most kMaxWheels hits, so further wheels would have no collider to
    // report. The first ones found stay.
    if (found.size() > static_cast<size_t>(kMaxWheels)) found.resize(kMaxWheels);

    // A bus placed out of range has wheel positions that are not numbers: no axle can be told from
    // them (and sorting them would be undefined).
    for (RCC_WheelCollider* w : found) {
        Vec3 p = transform().InverseTransformPoint(w->transform().position());
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            report("the wheel " + w->gameObject()->name() +
                   " has no finite position (is the bus placed out of range?)");
            return false;
        }
    }

    const float m = rb->mass();
    const int n = static_cast<int>(found.size());
    // At least 2 cm, so the spring has some length to work in.
    const float travel = std::max(suspensionTravel, 0.02f);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionDampingCompression;
    tuning.m_suspensionDamping = suspensionDampingRelaxation;
    // Bullet takes this one in centimetres: 0.3 m becomes 30.
    tuning.m_maxSuspensionTravelCm = travel * 100;
    tuning.m_frictionSlip = frictionSlip;
    // A field of 0 or less picks the limit from the weight: 3.5 times a wheel's equal share. For
    // 12000 kg on 6 wheels that is about 68700 N each.
    tuning.m_maxSuspensionForce =
        maxSuspensionForce > 0 ? maxSuspensionForce : 3.5f * m * kGravity / static_cast<float>(n);

    s.rb = rb;
    s.chassis = chassis;
    s.raycaster = std::make_unique<WheelRaycaster>(*rb);
    s.vehicle = std::make_unique<BusVehicle>(tuning, chassis, s.raycaster.get(), *this);
    // Each spring carries an equal share of the weight: it stands at its rest length less that
    // compression, and the wheel object marks the wheel's centre there.
    float standing =
        std::clamp(travel - kGravity / (std::max(suspensionStiffness, 0.1f) * static_cast<float>(n)),
                   travel * 0.05f, travel);
    Vec3 com = rb->centerOfMass();
    const Transform& self = transform();
    std::vector<Vec3> local;
    float radiusSum = 0;
    s.drivenWheels = 0;
    for (RCC_WheelCollider* w : found) {
        Vec3 p = self.InverseTransformPoint(w->transform().position());
        local.push_back(p);
        // Bullet measures the mount from the centre of mass and hangs the wheel below it, so it
        // goes the standing length above the wheel's centre. Bullet multiplies the spring force by
        // the chassis mass, so mass drops out of the compression: stiffness 40 on 6 wheels gives
        // 9.81 / 240, about 0.04 m, and 0.3 m of travel stands at about 0.26 m.
        Vec3 connection = p - com + Vec3{0, standing, 0};
        // The ray points down, the axle lies across the bus, and the spring's rest length is its
        // whole travel. The last argument marks a steered wheel.
        btWheelInfo& wi = s.vehicle->addWheel(bt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                              travel, std::max(w->radius, 0.05f), tuning, w->steer);
        wi.m_rollInfluence = rollInfluence;
        // Wheels are added in the same order everywhere: index i means the same wheel in the
        // Bullet vehicle, wheels, wheelRefs and standingLength, and the anti-roll pairs store
        // these indices too.
        s.wheels.push_back(w);
        s.wheelRefs.emplace_back(w);
        s.standingLength.push_back(standing);
        if (w->power) radiusSum += w->radius, ++s.drivenWheels;
    }
    s.driveRadius =
        s.drivenWheels > 0 ? std::max(radiusSum / static_cast<float>(s.drivenWheels), 0.05f) : 0.5f;
    // Logged, but not a failure: the bus is still built, with the fallback radius.
    if (s.drivenWheels == 0) report("has no driven wheel (power)");

    // Axles: wheels at (nearly) the same distance along the bus; the outermost pair gets a bar.
    std::vector<int> order(found.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Sorts indices, front of the bus first, so that the wheels keep their own numbering. Wheels
    // of one axle end up next to each other.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return local[a].z > local[b].z; });
    for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;  // the first wheel is on its axle whatever the others are
        int left = order[i], right = order[i];
        bool steers = found[static_cast<size_t>(order[i])]->steer;
        // The gap is measured from the axle's frontmost wheel, not from the previous one. With
        // wheels at 3.0, 2.8 and 2.6 m the first two share an axle, and the third, 0.4 m from the
        // first, starts another.
        while (j < order.size() && std::fabs(local[order[j]].z - local[order[i]].z) < kAxleGap) {
            int k = order[j];
            if (local[k].x < local[left].x) left = k;
            if (local[k].x > local[right].x) right = k;
            steers = steers || found[k]->steer;
            ++j;
        }
        // A lone wheel is both left and right and gets no bar. With twin tyres only the outer two
        // are linked. One steered wheel makes the whole axle use the front stiffness, wherever it
        // sits on the bus.
        if (left != right) s.antiRoll.push_back({left, right, steers ? antiRollFront : antiRollRear});
        i = j;
    }
    // A rebuild starts with straight wheels and no gear change under way; the latched inputs are
    // kept.
    s.steerDeg = 0;
    s.shiftTimer = 0;
    s.reverseHold = 0;
    physics::detail::setKeepAwake(*rb, true);
    // Added last, because from here on the world steps the vehicle and needs the wheels and axles
    // complete.
    physics::detail::addAction(*rb, s.vehicle.get());
    return true;
}

// Takes one copy of the inputs for the physics steps, so writes to the fields after this wait for
// the next call.
void RCC_CarController::latchInputs() {
    ControllerState& s = *state_;
    s.applied = {throttleInput, brakeInput, steerInput, handbrakeInput, canControl};
    s.latched = true;
}

void RCC_CarController::Refuel(float litres) {
    // Written as a negation so that NaN is refused along with zero and negative amounts.
    if (!(litres > 0)) return;
    fuelTankFill = std::min(fuelTankFill + litres, fuelTank);
    // Fuel in the tank also sets the engine running again, without a separate start.
    if (fuelTankFill > 0) engineRunning = true;
}

// --- Hooks -------------------------------------------------------------------------------------

void RCC_CarController::OnEnable() {
    if (RCC_SceneManager* sm = RCC_SceneManager::of(engine())) {
        sm->registerVehicle(this);
    } else if (!state_->reported) {
        engine().log().warning(
            "RCC_CarController on " + gameObject()->path() +
            ": no RCC_SceneManager is installed; inputs act at once and no player input is read");
    }
    // Until the next frame start the physics uses the fields directly, not a copy left from before
    // the bus was switched off.
    state_->latched = false;
    // The result can be ignored: if the body is not in a world yet, Update() tries again.
    build();
}

// Unregistering may hand the player's control to another vehicle.
void RCC_CarController::OnDisable() {
    teardown();
    if (RCC_SceneManager* sm = RCC_SceneManager::of(engine())) sm->unregisterVehicle(this);
    state_->latched = false;
}

// Harmless after OnDisable(), since teardown() on an empty state does nothing.
void RCC_CarController::OnDestroy() { teardown(); }

void RCC_CarController::Update() {
    if (!isReady()) build();
    placeWheelModels();
}

void RCC_CarController::placeWheelModels() {
    ControllerState& s = *state_;
    if (!s.vehicle) return;
    for (size_t i = 0; i < s.wheels.size(); ++i) {
        // Goes through the reference instead of the plain pointer in wheels, so a wheel that is
        // gone is skipped.
        RCC_WheelCollider* w = s.wheelRefs[i].get();
        if (!w) continue;
        SceneObject* model = w->model.get();
        if (!model) {
            // Without a model of its own the wheel moves its first child.
            Transform* first = w->transform().GetChild(0);
            model = first ? &first->gameObject() : nullptr;
        }
        if (!model) continue;
        const btWheelInfo& wi = s.vehicle->getWheelInfo(static_cast<int>(i));
        // How far the wheel hangs below its standing position: a standing length of 0.26 m and a
        // spring now at 0.30 m put the model 0.04 m lower. A compressed spring gives a negative
        // drop and raises it.
        float drop = wi.m_raycastInfo.m_suspensionLength - s.standingLength[i];
        model->transform().setLocalPosition({0, -drop, 0});
        // The spin about the axle applies first and the steering turns the result; the other way
        // round the axle would stay unsteered. rotation is in radians, steerAngle in degrees.
        model->transform().setLocalRotation(Quat::angleAxis(w->steerAngle, Vec3::up()) *
                                            Quat::angleAxis(w->rotation * kRad2Deg, Vec3::right()));
    }
}

void RCC_CarController::OnCollisionEnter(const Contact& c) {
    // Only the part above the threshold counts, and it adds up over hits: with a threshold of 5000
    // and 0.001 per unit, an impulse of 8000 adds 3.
    if (c.impulse > damageImpulseThreshold) damage += (c.impulse - damageImpulseThreshold) * damagePerImpulse;
}

}  // namespace bw
