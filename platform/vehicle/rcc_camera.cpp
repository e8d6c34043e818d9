/*
 * Keeps a chase camera behind the active player vehicle. Each LateUpdate eases a stored yaw and
 * height towards the vehicle's, sets the camera back along that yaw, then lets two raycasts
 * correct the spot: one pulls it in front of obstacles, the other lifts it off the ground. The
 * eased values live between frames, so Snap only has to clear placed_ to make the next update jump
 * straight to the target.
 */
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace bw {

void RCC_Camera::fields(Fields<RCC_Camera>& f) {
    f("distance", &RCC_Camera::distance);
    f("height", &RCC_Camera::height);
    f("lookAtHeight", &RCC_Camera::lookAtHeight);
    f("heightDamping", &RCC_Camera::heightDamping);
    f("rotationDamping", &RCC_Camera::rotationDamping);
    f("groundClearance", &RCC_Camera::groundClearance);
    f("collisionLayers", &RCC_Camera::collisionLayers);
}

namespace {
// The shortest way from one heading to another, degrees.
float deltaAngle(float from, float to) {
    // fmod keeps the sign of the difference, so both corrections are needed: from 350 to 10 gives
    // -340, which becomes +20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

void RCC_Camera::Snap() { placed_ = false; }

void RCC_Camera::LateUpdate() {
    RCC_CarController* v = RCC_CarController::activePlayerVehicle(engine());
    if (!v) return;
    const Transform& target = v->transform();
    Vec3 pos = target.position();
    Vec3 fwd = target.forward();
    float wantedYaw = std::atan2(fwd.x, fwd.z) * kRad2Deg;
    float wantedHeight = pos.y + height;
    float dt = engine().time().deltaTime;
    if (!placed_) {
        yaw_ = wantedYaw;
        height_ = wantedHeight;
        placed_ = true;
    } else {
        // The share is capped at 1 so a long frame lands on the target instead of overshooting:
        // damping 3 at 0.02 s closes 6% of the gap.
        yaw_ += deltaAngle(yaw_, wantedYaw) * std::min(1.0f, rotationDamping * dt);
        height_ += (wantedHeight - height_) * std::min(1.0f, heightDamping * dt);
    }
    Vec3 back = Quat::euler(0, yaw_, 0) * Vec3::forward();
    Vec3 pivot = pos + Vec3{0, lookAtHeight, 0};
    Vec3 wanted = pos - back * distance;
    wanted.y = height_;

    PhysicsWorld* world = PhysicsWorld::of(engine());
    if (world) {
        uint32_t mask = static_cast<uint32_t>(collisionLayers);
        const Rigidbody* own = v->rigidbody();
        RaycastHit hit;
        // Nothing solid between the vehicle and the camera: stop short of it.
        Vec3 toCam = wanted - pivot;
        float len = toCam.length();
        // The ray runs groundClearance past the camera, so a wall just behind it counts too.
        if (len > 1e-3f && world->Raycast(pivot, toCam, len + groundClearance, hit, mask, false, own)) {
            float keep = std::max(hit.distance - groundClearance, 0.5f);
            wanted = pivot + toCam / len * std::min(keep, len);
        }
        // And never below the ground under it.
        Vec3 above{wanted.x, std::max(pivot.y, wanted.y) + 2, wanted.z};
        // Starting above both pivot and camera finds ground that is higher than the camera itself.
        if (world->Raycast(above, {0, -1, 0}, above.y - wanted.y + 50, hit, mask, false, own)) {
            float floor = hit.point.y + groundClearance;
            if (wanted.y < floor) wanted.y = floor;
        }
    }
    transform().setPosition(wanted);
    transform().LookAt(pivot);
}

}  // namespace bw
