/*
 * Turns the object by speed times the frame's game time, so the rate doesn't depend on frame rate.
 */
#include "RotateThisObject.h"

void RotateThisObject::Update() {
    transform().RotateAround(transform().position(), bw::Vec3::up(), speed * engine().time().deltaTime);
}
