/*
 * Moves a trigger round a circle with a repeating invoke and collects what it touches.
 * findStartAndEndNow resets the registered probe and starts the repeats, loopCircle steps the
 * position until a turn is done, and OnTriggerEnter fills in start and end along the way.
 */
#include "startEndTrigger_bs.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {
std::string shortest(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buf, r.ptr);
}
}  // namespace

void startEndTrigger_bs::Awake() { mee = this; }

void startEndTrigger_bs::Start() {
    fullCircleInRad = 2.0f * bw::kPi;
    // Replaces any angleDelta set in the scene: 2 pi / 30 is about 0.209 radians, or 12 degrees.
    angleDelta = fullCircleInRad / static_cast<float>(kStepsPerTurn);
    engine().log().trace("angleDelta=" + shortest(angleDelta));
}

void startEndTrigger_bs::findStartAndEndNow(bw::Vec3 p) {
    if (!mee) return;
    startEndTrigger_bs& probe = *mee;
    probe.currentAngle = 0;
    probe.playerCarPos = p;
    probe.startPoint = bw::Vec3::zero();
    probe.endPoint = bw::Vec3::zero();
    // A search still running is stopped first; otherwise two repeats would advance the same angle.
    probe.CancelInvoke("loopCircle");
    probe.InvokeRepeating("loopCircle", kFirstDelay, kRepeat);
}

void startEndTrigger_bs::loopCircle() {
    float r = radiousToFindSE;
    bw::Vec3 p = playerCarPos;
    // On the circle round p at p's own height (adding p.y to p would fly it at twice the height).
    transform().setPosition(p + bw::Vec3{r * std::cos(currentAngle), 0, r * std::sin(currentAngle)});
    currentAngle += angleDelta;
    if (currentAngle >= 2.0f * bw::kPi) {
        CancelInvoke("loopCircle");
        transform().setPosition({0, kParkHeight, 0});
    }
}

void startEndTrigger_bs::OnTriggerEnter(const bw::Contact& contact) {
    if (!contact.other) return;
    bw::Vec3 pos = contact.other->transform().position();
    if (startPoint == bw::Vec3::zero()) {
        startPoint = pos;
        return;
    }
    float d = bw::distance(startPoint, pos);
    // The first end must lie beyond the radius from the start: at 10 m, a touch 8 m away is
    // ignored, one at 12 m is taken, and one at 15 m then replaces it.
    bool farther =
        endPoint == bw::Vec3::zero() ? d > radiousToFindSE : d > bw::distance(startPoint, endPoint);
    if (farther) endPoint = pos;
    engine().log().trace("done finding...");
}
