/*
 * Registers a scene's fog, ambient and sky values as named fields and copies them into the render
 * world's shared settings on enable.
 */
#include "render.h"

namespace bw {

void SceneLighting::fields(Fields<SceneLighting>& f) {
    f("fog", &SceneLighting::fog);
    f("fogColor", &SceneLighting::fogColor);
    f("fogStartDistance", &SceneLighting::fogStartDistance);
    f("fogEndDistance", &SceneLighting::fogEndDistance);
    f("ambientLight", &SceneLighting::ambientLight);
    f("ambientGroundColor", &SceneLighting::ambientGroundColor);
    f("skyTopColor", &SceneLighting::skyTopColor);
    f("skyHorizonColor", &SceneLighting::skyHorizonColor);
}

// The last component enabled wins. Later changes to its fields reach the settings only through
// another OnEnable.
void SceneLighting::OnEnable() {
    RenderSettings& s = RenderWorld::of(engine()).settings;
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogStartDistance = fogStartDistance;
    s.fogEndDistance = fogEndDistance;
    s.ambientLight = ambientLight;
    s.ambientGroundColor = ambientGroundColor;
    s.skyTopColor = skyTopColor;
    s.skyHorizonColor = skyHorizonColor;
}

}  // namespace bw
