#include "testing.h"

#include "platform/physics/physics.h"

void testing::Update() {
    // The debug rays (red while casting, green otherwise) are editor drawings; nothing draws them here.
    if (!colorchange) return;
    ray.origin = transform().position();
    ray.direction = transform().forward();
    bw::PhysicsWorld* world = bw::PhysicsWorld::of(engine());
    if (!world) return;
    bw::RaycastHit hit;
    if (!world->Raycast(ray.origin, ray.direction, kCastLength, hit) || !hit.object) return;
    if (auto* r = hit.object->GetComponent<bw::Renderer>()) r->material().SetColor(tincolor);
}
