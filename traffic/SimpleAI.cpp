/*
 * Shoves the body once at the start and again after each hit on something tagged.
 */
#include "traffic/SimpleAI.h"

#include "platform/physics/physics.h"

void SimpleAI::push() {
    bw::Rigidbody* rb = gameObject()->GetComponent<bw::Rigidbody>();
    if (!rb) return;
    const float n = static_cast<float>(engine().random().Range(200, 800));
    rb->AddRelativeForce(transform().forward() * n);
}

void SimpleAI::Start() { push(); }

void SimpleAI::OnCollisionEnter(const bw::Contact& contact) {
    if (!contact.other || contact.other->CompareTag("Untagged")) return;
    // Turned before the push, because push() reads its direction from the transform.
    transform().Rotate({0, static_cast<float>(engine().random().Range(0, 200)), 0});
    push();
}
