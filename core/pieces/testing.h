// Development aid: casts a ray along its forward axis and tints whatever it hits.
#pragma once

#include "platform/engine/engine.h"
#include "platform/render/render.h"

class testing : public bw::Component {
public:
    bw::Ref<bw::SceneObject> gm;         // declared; unused
    bw::CameraRay ray;                   // the ray cast last (origin m, unit direction)
    bw::Color tincolor{0, 1, 0, 1};      // colour given to the object hit
    bw::Color cylendercolr{1, 0, 0, 1};  // declared; unused
    bool colorchange = false;            // cast and tint; otherwise only the green debug ray

    static constexpr float kRayLength = 10.0f;      // m of the drawn debug ray
    static constexpr float kCastLength = 10000.0f;  // m; how far the cast looks

    void Update() override;

    static void fields(bw::Fields<testing>& f) {
        f("gm", &testing::gm);
        f("tincolor", &testing::tincolor);
        f("cylendercolr", &testing::cylendercolr);
        f("colorchange", &testing::colorchange);
    }
};
