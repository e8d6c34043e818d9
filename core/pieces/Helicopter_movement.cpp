/*
 * Keeps flying through a loop of delayed calls: Tween measures the route and starts a tween that
 * feeds placeAt, and completedPath turns the route round and schedules Tween again.
 */
#include "Helicopter_movement.h"

#include <algorithm>

#include "platform/tween/tween.h"

void Helicopter_movement::Awake() {
    // One place more than the route, for the starting position.
    path_.reserve(movePath.size() + 1);
    distances_.reserve(movePath.size() + 1);
}

void Helicopter_movement::OnEnable() { Invoke("Tween", kPause); }

void Helicopter_movement::Tween() {
    path_.clear();
    distances_.clear();
    path_.push_back(transform().position());
    distances_.push_back(0);
    for (const auto& p : movePath) {
        if (!p) continue;
        bw::Vec3 at = p->transform().position();
        distances_.push_back(distances_.back() + bw::distance(path_.back(), at));
        path_.push_back(at);
    }
    bw::Tween::value(gameObject(), bw::TweenArgs()
                                       .from(0)
                                       .to(1)
                                       .time(kFlightTime)
                                       .ease(bw::Ease::linear)
                                       .onUpdate([this](float f) { placeAt(f); })
                                       .onComplete("completedPath"));
}

// The fraction is of the route's length, so speed is even over long and short legs. With distances
// 0, 10 and 40, fraction 0.5 is 20 m along: the second leg, a third of the way.
void Helicopter_movement::placeAt(float fraction) {
    if (path_.size() < 2 || distances_.back() <= 0) return;
    float along = std::clamp(fraction, 0.0f, 1.0f) * distances_.back();
    size_t i = 1;
    while (i + 1 < path_.size() && distances_[i] < along) ++i;
    float leg = distances_[i] - distances_[i - 1];
    // After a turn the first point is where the helicopter already stands, so that leg can be 0
    // long and must not be divided by.
    float t = leg > 0 ? (along - distances_[i - 1]) / leg : 1.0f;
    transform().setPosition(bw::lerp(path_[i - 1], path_[i], t));
}

void Helicopter_movement::completedPath() {
    std::reverse(movePath.begin(), movePath.end());
    Invoke("Tween", kPause);
}
