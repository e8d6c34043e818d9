// Click relay for a 3D object: a pointer going down on the object's collider invokes the event list
// configured in the scene. A touch that begins on a user-interface control belongs to the control.
#pragma once

#include "platform/engine/engine.h"

class OnMouseButtonClick_bs : public bw::Component {
public:
    bw::Event m_OnMouseClicked;  // the calls made on a click; nothing happens while it is empty

    void OnPointerDown(const bw::PointerEvent& e) override;
    // Touches that begin this frame, cast from the main camera into the physics world (triggers too).
    void Update() override;

    // Whether a press at the screen point (pixels, origin bottom left) lands on this object's collider
    // (or a child's) with no control on top.
    bool pressedAt(bw::Vec2 screen);

    static void fields(bw::Fields<OnMouseButtonClick_bs>& f) {
        f("m_OnMouseClicked", &OnMouseButtonClick_bs::m_OnMouseClicked);
    }
};
