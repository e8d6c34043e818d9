/*
 * Describes the light's fields for loading and keeps it listed in the render world while enabled.
 */
#include "render.h"

namespace bw {

void Light::fields(Fields<Light>& f) {
    f("color", &Light::color);
    f("intensity", &Light::intensity);
    f("shadows", &Light::shadows, {{"None", 0}, {"Hard", 1}, {"Soft", 2}});
    f("shadowResolution", &Light::shadowResolution,
      {{"FromQualitySettings", 0}, {"Low", 1}, {"Medium", 2}, {"High", 3}, {"VeryHigh", 4}});
    f("shadowStrength", &Light::shadowStrength);
}

void Light::OnEnable() { RenderWorld::of(engine()).add(this); }

void Light::OnDisable() {
    // Uses find, since of would create a render world just to leave it.
    if (auto* w = RenderWorld::find(engine())) w->remove(this);
}

}  // namespace bw
