#include "Ufo.h"

#include <cmath>

void Ufo::Update() {
    if (ufoTargetObj.empty()) return;
    // Past the last point the saucer flies the route again from its first point.
    if (n < 0 || n >= static_cast<int>(ufoTargetObj.size())) n = 0;
    const auto& target = ufoTargetObj[static_cast<size_t>(n)];
    if (!target) return;
    bw::Vec3 here = transform().position();
    bw::Vec3 there = target->transform().position();
    float d = bw::distance(here, there);
    // Whole metres, halves to even: within half a metre the point counts as reached.
    if (std::nearbyint(d) <= 0.0f) {
        n += 1;
        if (n >= static_cast<int>(ufoTargetObj.size())) n = 0;
        return;
    }
    float step = kSpeed * engine().time().deltaTime;
    transform().setPosition(d <= step ? there : here + (there - here) * (step / d));
}
