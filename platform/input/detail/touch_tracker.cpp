#include "touch_tracker.h"

#include <utility>

namespace bw::input::detail {

TouchTracker::Slot* TouchTracker::find(int fingerId) {
    for (auto& s : slots_)
        if (s.used && !s.finished && s.fingerId == fingerId) return &s;
    return nullptr;
}

const TouchTracker::Slot* TouchTracker::find(int fingerId) const {
    for (auto& s : slots_)
        if (s.used && !s.finished && s.fingerId == fingerId) return &s;
    return nullptr;
}

int TouchTracker::down(Vec2 position) {
    // The lowest id that no listed touch uses, so the first finger (or the mouse) is 0.
    int id = 0;
    for (;;) {
        bool taken = false;
        for (auto& s : slots_)
            if (s.used && s.fingerId == id) taken = true;
        if (!taken) break;
        ++id;
    }
    for (auto& s : slots_) {
        if (s.used) continue;
        s = Slot{};
        s.used = true;
        s.fingerId = id;
        s.position = s.reported = position;
        s.order = nextOrder_++;
        return id;
    }
    return -1;
}

void TouchTracker::move(int fingerId, Vec2 position) {
    if (Slot* s = find(fingerId); s && !s->upPending && !s->cancelPending) s->position = position;
}

void TouchTracker::up(int fingerId) {
    if (Slot* s = find(fingerId)) s->upPending = true;
}

void TouchTracker::cancel(int fingerId) {
    if (Slot* s = find(fingerId); s && !s->upPending) s->cancelPending = true;
}

int TouchTracker::active() const {
    int n = 0;
    for (auto& s : slots_)
        if (s.used && !s.finished) ++n;
    return n;
}

bool TouchTracker::isDown(int fingerId) const {
    const Slot* s = find(fingerId);
    return s && !s->upPending && !s->cancelPending;
}

void TouchTracker::report(InputState& state) {
    // Touches whose last phase went out in the previous snapshot leave now.
    for (auto& s : slots_)
        if (s.used && s.finished) s.used = false;
    // Oldest touch first, as a phone lists them.
    Slot* order[kSlots];
    int n = 0;
    for (auto& s : slots_)
        if (s.used && n < kSlots) order[n++] = &s;
    for (int i = 1; i < n; ++i)  // insertion sort: at most ten touches
        for (int j = i; j > 0 && order[j]->order < order[j - 1]->order; --j)
            std::swap(order[j], order[j - 1]);
    state.touchCount = n;
    for (int i = 0; i < n; ++i) {
        Slot& s = *order[i];
        Touch& t = state.touches[i];
        t.fingerId = s.fingerId;
        t.position = s.position;
        t.deltaPosition = s.position - s.reported;
        if (s.fresh) {
            // A touch that went down and up between two snapshots still shows Began first.
            t.phase = TouchPhase::Began;
            t.deltaPosition = Vec2{};
            s.fresh = false;
        } else if (s.cancelPending) {
            t.phase = TouchPhase::Canceled;
            s.finished = true;
        } else if (s.upPending) {
            t.phase = TouchPhase::Ended;
            s.finished = true;
        } else {
            t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved
                                                                         : TouchPhase::Stationary;
        }
        s.reported = s.position;
    }
}

}  // namespace bw::input::detail
