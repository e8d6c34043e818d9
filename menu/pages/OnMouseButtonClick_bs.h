// Click relay for a 3D object: a pointer going down on the object's collider invokes the event list
// configured in the scene.
#pragma once

#include "platform/engine/engine.h"

class OnMouseButtonClick_bs : public bw::Component {
public:
    bw::Event m_OnMouseClicked;  // the calls made on a click; nothing happens while it is empty

    void OnPointerDown(const bw::PointerEvent& e) override;

    static void fields(bw::Fields<OnMouseButtonClick_bs>& f) {
        f("m_OnMouseClicked", &OnMouseButtonClick_bs::m_OnMouseClicked);
    }
};
