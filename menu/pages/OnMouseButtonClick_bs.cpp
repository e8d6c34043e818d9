/*
 * Two routes lead to the same event list: pointer events handed to the component, and touches that
 * Update polls and tests with pressedAt. With an empty list both routes stop before doing any
 * work.
 */
#include "OnMouseButtonClick_bs.h"

#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

void OnMouseButtonClick_bs::OnPointerDown(const bw::PointerEvent& e) {
    (void)e;
    if (m_OnMouseClicked.count() > 0) m_OnMouseClicked.Invoke();
}

void OnMouseButtonClick_bs::Update() {
    if (m_OnMouseClicked.count() == 0) return;
    const bw::InputState& in = engine().input();
    for (int i = 0; i < in.touchCount; ++i) {
        const bw::Touch& t = in.GetTouch(i);
        if (t.phase != bw::TouchPhase::Began || !pressedAt(t.position)) continue;
        m_OnMouseClicked.Invoke();
        // At most one call comes from the touches of a frame, however many fingers land on the
        // object at once.
        return;
    }
}

bool OnMouseButtonClick_bs::pressedAt(bw::Vec2 screen) {
    if (auto* ui = engine().system<bw::UISystem>(); ui && ui->hitAt(screen)) return false;
    bw::Camera* cam = bw::Camera::main(engine());
    bw::PhysicsWorld* world = bw::PhysicsWorld::of(engine());
    if (!cam || !world) return false;
    bw::CameraRay ray = cam->ScreenPointToRay(screen);
    bw::RaycastHit hit;
    if (!world->Raycast(ray.origin, ray.direction, cam->farClip, hit, ~0u, true) || !hit.object) return false;
    // Climbs from the object hit towards the root, so a collider on a child counts as a press on
    // this object.
    for (bw::Transform* t = &hit.object->transform(); t; t = t->parent())
        if (&t->gameObject() == gameObject()) return true;
    return false;
}
