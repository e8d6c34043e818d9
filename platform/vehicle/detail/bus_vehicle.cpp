// One step of a bus, inside the world step: inputs to drive and brake forces and steering, then
// Bullet's suspension and tyre friction, then anti-roll bars, resistances, fuel and the readings.
#include "platform/vehicle/detail/bus_vehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"

namespace bw::vehicle::detail {

namespace {
constexpr float kReverseDelay = 0.5f;  // s the brake is held at a standstill before reverse engages
constexpr float kStandstill = 1.0f;    // km/h
constexpr float kHoldSpeed = 0.5f;     // km/h below which a bus without drive is held by its brakes
constexpr float kGovernorBand = 3.0f;  // km/h over which the drive fades out below the top speed
constexpr float kAirDensity = 1.2f;    // kg/m^3
constexpr float kGravity = 9.81f;      // m/s^2

btVector3 column(const btTransform& t, int i) { return t.getBasis().getColumn(i); }
}  // namespace

BusVehicle::BusVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, WheelRaycaster* raycaster,
                       RCC_CarController& owner)
    : btRaycastVehicle(tuning, chassis, raycaster), owner_(owner) {
    setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
}

void BusVehicle::updateAction(btCollisionWorld*, btScalar dt) {
    RCC_CarController& c = owner_;
    ControllerState& s = *c.state_;
    btRigidBody* body = getRigidBody();
    if (!s.rb || s.rb->isKinematic() || body->getInvMass() <= 0) {
        c.speed = 0;  // a frozen bus does not drive
        return;
    }
    const btTransform& tr = getChassisWorldTransform();
    float forward = column(tr, 2).dot(body->getLinearVelocity());
    drive(dt, forward);
    // The box around this step's wheel rays, as btRaycastVehicle will cast them (from each hard
    // point along the suspension, rest length and radius), and the chassis's centre.
    btVector3 lo = tr.getOrigin(), hi = lo;
    for (int i = 0; i < getNumWheels(); ++i) {
        const btWheelInfo& w = getWheelInfo(i);
        const btVector3 start = tr(w.m_chassisConnectionPointCS);
        const btVector3 end =
            start + (tr.getBasis() * w.m_wheelDirectionCS) * (w.getSuspensionRestLength() + w.m_wheelsRadius);
        lo.setMin(start);
        lo.setMin(end);
        hi.setMax(start);
        hi.setMax(end);
    }
    const btVector3 spare(0.1f, 0.1f, 0.1f);
    s.raycaster->beginStep(lo - spare, hi + spare);
    updateVehicle(dt);
    afterWheels(dt);
}

void BusVehicle::drive(float dt, float forward) {
    RCC_CarController& c = owner_;
    ControllerState& s = *c.state_;
    float kmh = forward * 3.6f;

    AppliedInputs in;
    if (s.latched) {
        in = s.applied;
    } else {
        in = {c.throttleInput, c.brakeInput, c.steerInput, c.handbrakeInput, c.canControl};
    }
    float throttle = std::clamp(in.throttle, 0.0f, 1.0f);
    float pedal = std::clamp(in.brake, 0.0f, 1.0f);
    bool hold = in.brake > 1.0f;
    float steer = std::clamp(in.steer, -1.0f, 1.0f);
    float handbrake = std::clamp(in.handbrake, 0.0f, 1.0f);
    if (!in.canControl) {
        throttle = pedal = steer = handbrake = 0;
        hold = true;
    }
    if (c.useFuel && c.fuelTankFill <= 0) c.engineRunning = false;

    // Direction: at a standstill, a held brake engages reverse; the throttle takes it back.
    RCC_SceneManager* sm = RCC_SceneManager::of(c.engine());
    bool autoReverse = sm ? sm->settings().autoReverse : true;
    bool standstill = std::fabs(kmh) < kStandstill;
    if (c.direction == 1) {
        if (autoReverse && !hold && pedal > 0.1f && throttle < 0.05f && standstill) {
            s.reverseHold += dt;
            if (s.reverseHold >= kReverseDelay) {
                c.direction = -1;
                c.currentGear = 0;
                s.reverseHold = 0;
            }
        } else {
            s.reverseHold = 0;
        }
    } else if (!autoReverse || (throttle > 0.1f && kmh > -kStandstill)) {
        c.direction = 1;
        s.reverseHold = 0;
    }
    float driveAmount = c.direction == 1 ? throttle : pedal;
    float brakeAmount = c.direction == 1 ? pedal : throttle;
    if (hold) {
        driveAmount = 0;
        brakeAmount = 1;
    }
    if (!c.engineRunning) driveAmount = 0;

    // Engine speed follows the driven wheels, which roll with the road; it never drops below idle.
    float ratio = c.direction == 1 && !c.gearRatios.empty()
                      ? c.gearRatios[static_cast<size_t>(
                            std::clamp(c.currentGear, 0, static_cast<int>(c.gearRatios.size()) - 1))]
                      : c.reverseGearRatio;
    float wheelRpm = std::fabs(forward) / (2 * kPi * s.driveRadius) * 60;
    float rpm = std::max(wheelRpm * ratio * c.finalDriveRatio, c.minEngineRPM);

    // Automatic gearbox.
    if (s.shiftTimer > 0) {
        s.shiftTimer -= dt;
    } else if (c.direction == 1 && !c.gearRatios.empty()) {
        int top = static_cast<int>(c.gearRatios.size()) - 1;
        c.currentGear = std::clamp(c.currentGear, 0, top);
        if (rpm > c.shiftUpRPM && c.currentGear < top) {
            ++c.currentGear;
            s.shiftTimer = c.gearShiftingDelay;
        } else if (c.currentGear > 0 && rpm < c.shiftDownRPM) {
            float lower = wheelRpm * c.gearRatios[static_cast<size_t>(c.currentGear - 1)] * c.finalDriveRatio;
            if (lower < c.shiftUpRPM * 0.95f) {
                --c.currentGear;
                s.shiftTimer = c.gearShiftingDelay * 0.5f;
            }
        }
    }
    c.changingGear = s.shiftTimer > 0;
    c.engineRPM += (rpm - c.engineRPM) * std::min(1.0f, dt * 10);

    float torque = 0;
    if (driveAmount > 0 && !c.changingGear && rpm < c.maxEngineRPM)
        torque = c.engineTorqueAt(rpm) * driveAmount;
    // The governor: drive fades out over the last few km/h below the top speed.
    float limit = c.direction == 1 ? c.maxSpeed : c.maxReverseSpeed;
    float along = c.direction == 1 ? kmh : -kmh;
    if (along > limit - kGovernorBand) torque *= std::clamp((limit - along) / kGovernorBand, 0.0f, 1.0f);
    float wheelTorque =
        torque * ratio * c.finalDriveRatio * c.drivetrainEfficiency * static_cast<float>(c.direction);

    // Steering lock narrows with speed; the wheels turn at a limited rate.
    float t = c.highSpeedSteerAngleAtSpeed > 0
                  ? std::clamp(std::fabs(kmh) / c.highSpeedSteerAngleAtSpeed, 0.0f, 1.0f)
                  : 1;
    float lock = c.steerAngle + (c.highSpeedSteerAngle - c.steerAngle) * t;
    s.steerDeg = moveTowards(s.steerDeg, steer * lock, c.steeringSpeed * dt);

    bool held = driveAmount < 0.01f && std::fabs(kmh) < kHoldSpeed;
    for (int i = 0; i < getNumWheels(); ++i) {
        RCC_WheelCollider* w = s.wheels[static_cast<size_t>(i)];
        float r = std::max(w->radius, 0.05f);
        float brakeForce = 0;  // N at the tyre
        if (w->brake) brakeForce += c.brakeTorque * (held ? 1.0f : brakeAmount) / r;
        if (w->handbrake) brakeForce += c.handbrakeTorque * handbrake / r;
        float engineForce =
            (w->power && s.drivenWheels > 0) ? wheelTorque / (static_cast<float>(s.drivenWheels) * r) : 0;
        // Bullet brakes a wheel only while no engine force is applied to it.
        if (brakeForce > 0) {
            setBrake(brakeForce * dt, i);
            applyEngineForce(0, i);
        } else {
            setBrake(0, i);
            applyEngineForce(engineForce, i);
        }
        setSteeringValue(w->steer ? s.steerDeg * kDeg2Rad : 0, i);
    }

    if (c.useFuel && c.engineRunning) {
        c.fuelTankFill -= c.fuelConsumption * driveAmount * dt;
        if (c.fuelTankFill <= 0) {
            c.fuelTankFill = 0;
            c.engineRunning = false;  // the bus coasts from here
        }
    }
}

void BusVehicle::afterWheels(float dt) {
    RCC_CarController& c = owner_;
    ControllerState& s = *c.state_;
    btRigidBody* body = getRigidBody();
    const btTransform& tr = getChassisWorldTransform();
    btVector3 up = column(tr, 1), fwd = column(tr, 2);
    btVector3 com = body->getCenterOfMassPosition();
    float mass = 1.0f / body->getInvMass();

    // Anti-roll bars: the longer (lighter) spring of an axle is pulled in, the shorter pushed out.
    for (const AntiRollPair& p : s.antiRoll) {
        const btWheelInfo& l = getWheelInfo(p.left);
        const btWheelInfo& r = getWheelInfo(p.right);
        float ll =
            l.m_raycastInfo.m_isInContact ? l.m_raycastInfo.m_suspensionLength : l.getSuspensionRestLength();
        float lr =
            r.m_raycastInfo.m_isInContact ? r.m_raycastInfo.m_suspensionLength : r.getSuspensionRestLength();
        float f = (ll - lr) * p.stiffness;
        if (l.m_raycastInfo.m_isInContact)
            body->applyImpulse(-up * f * dt, l.m_raycastInfo.m_hardPointWS - com);
        if (r.m_raycastInfo.m_isInContact)
            body->applyImpulse(up * f * dt, r.m_raycastInfo.m_hardPointWS - com);
    }

    // Air drag and rolling resistance, never more than stops the bus.
    btVector3 v = body->getLinearVelocity();
    float sp = v.length();
    if (sp > 1e-3f) {
        float dragImpulse = std::min(0.5f * kAirDensity * c.dragArea * sp * sp * dt, mass * sp);
        body->applyCentralImpulse(-v / sp * dragImpulse);
    }
    int grounded = 0;
    for (int i = 0; i < getNumWheels(); ++i)
        if (getWheelInfo(i).m_raycastInfo.m_isInContact) ++grounded;
    v = body->getLinearVelocity();
    float vf = fwd.dot(v);
    if (grounded > 0 && std::fabs(vf) > 1e-3f) {
        float share = static_cast<float>(grounded) / static_cast<float>(getNumWheels());
        float rolling = std::min(c.rollingResistance * mass * kGravity * share * dt, mass * std::fabs(vf));
        body->applyCentralImpulse(-fwd * (vf > 0 ? rolling : -rolling));
    }

    // Readings.
    c.speed = fwd.dot(body->getLinearVelocity()) * 3.6f;
    for (int i = 0; i < getNumWheels(); ++i) {
        const btWheelInfo& wi = getWheelInfo(i);
        RCC_WheelCollider* w = s.wheels[static_cast<size_t>(i)];
        w->isGrounded = wi.m_raycastInfo.m_isInContact;
        w->compression =
            w->isGrounded ? wi.getSuspensionRestLength() - wi.m_raycastInfo.m_suspensionLength : 0;
        w->rpm = dt > 0 ? wi.m_deltaRotation / dt * 60 / (2 * kPi) : 0;
        w->steerAngle = wi.m_steering * kRad2Deg;
        w->rotation = wi.m_rotation;
        w->contactPoint = physics::detail::vec(wi.m_raycastInfo.m_contactPointWS);
        Collider* ground = w->isGrounded ? s.raycaster->hit(i) : nullptr;
        w->groundObject = ground ? ground->gameObject() : nullptr;
    }
}

}  // namespace bw::vehicle::detail
