/*
 * Reads the target's position each frame, so the orbit follows a moving target; a full circle
 * takes 18 s.
 */
#include "LookatRotate.h"

void LookatRotate::Update() {
    if (!target) return;
    bw::Vec3 centre = target->transform().position();
    transform().LookAt(centre);
    transform().RotateAround(centre, bw::Vec3::up(), kOrbitSpeed * engine().time().deltaTime);
}
