/*
 * Keeps two lists for its owner, resting placements and tween handles, so that an animation can be
 * cut short without leaving elements displaced. rest() has to run before a tween touches the
 * element, because it records whatever placement it finds at that moment.
 */
#include "UiMotionTracks.h"

void UiMotionTracks::reserve(size_t elements, size_t tweens) {
    rests_.reserve(elements);
    tweens_.reserve(tweens);
}

void UiMotionTracks::rest(bw::SceneObject* element) {
    if (!element) return;
    for (const Rest& r : rests_)
        if (r.element.get() == element) return;
    const bw::Transform& t = element->transform();
    rests_.push_back({element, t.localPosition(), t.localRotation(), t.localScale()});
}

void UiMotionTracks::add(bw::Tween t) {
    // Handles of tweens that have ended make room first, so a component that keeps adding stays small.
    std::erase_if(tweens_, [](const bw::Tween& old) { return !old.isActive(); });
    tweens_.push_back(t);
}

void UiMotionTracks::stop() {
    for (bw::Tween& t : tweens_) t.stop();
    tweens_.clear();
}

void UiMotionTracks::stopAndRestore() {
    // Tweens stop before placements are written, so none can overwrite a restored value. rests_ is
    // kept for the next showing.
    stop();
    for (const Rest& r : rests_) {
        bw::SceneObject* o = r.element.get();
        if (!o) continue;
        o->transform().setLocalPosition(r.localPosition);
        o->transform().setLocalRotation(r.localRotation);
        o->transform().setLocalScale(r.localScale);
    }
}

bool UiMotionTracks::running() const {
    for (const bw::Tween& t : tweens_)
        if (t.isActive()) return true;
    return false;
}
