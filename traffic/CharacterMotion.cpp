#include "traffic/CharacterMotion.h"

#include "platform/physics/physics.h"

void CharacterMotion::FixedUpdate() {
    bw::Rigidbody* rb = gameObject()->GetComponent<bw::Rigidbody>();
    if (!rb) return;
    const float m = rb->mass();
    locVel = transform().InverseTransformDirection(rb->velocity());
    speed = locVel.z;
    // Fewer than three gains: the body is not steered (a content slip, not a crash).
    if (PYR.size() < 3) return;
    const bw::InputState& in = engine().input();
    const float h = in.GetAxis("Horizontal"), v = in.GetAxis("Vertical"), jump = in.GetAxis("Jump");
    rb->AddRelativeTorque({v * PYR[2] * m, h * PYR[1] * m, -h * PYR[0] * m});
    rb->AddRelativeForce({0, 0, jump * static_cast<float>(force) * m});
}
