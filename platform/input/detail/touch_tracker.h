// The touches the input system reports: raw downs, moves and ups in, one snapshot a frame out, with
// the phases a game engine gives them (Began for the first frame, Ended or Canceled for the last).
#pragma once

#include "platform/engine/engine.h"

namespace bw::input::detail {

class TouchTracker {
public:
    static constexpr int kSlots = InputState::kMaxTouches;

    int down(Vec2 position);  // the new touch's finger id, or -1 when every slot is taken
    void move(int fingerId, Vec2 position);
    void up(int fingerId);
    void cancel(int fingerId);
    // Writes this frame's snapshot into the input state (touches and touchCount).
    void report(InputState& state);
    int active() const;
    bool isDown(int fingerId) const;

private:
    struct Slot {
        bool used = false;
        int fingerId = 0;
        Vec2 position;           // latest, pixels
        Vec2 reported;           // as last reported, pixels
        bool fresh = true;       // not reported yet: shows Began first
        bool upPending = false;  // ended; reported as Ended in the next snapshot
        bool cancelPending = false;
        bool finished = false;  // its last phase was reported; the slot frees in the next snapshot
        uint64_t order = 0;     // when it went down
    };
    Slot* find(int fingerId);
    const Slot* find(int fingerId) const;

    Slot slots_[kSlots];
    uint64_t nextOrder_ = 1;
};

}  // namespace bw::input::detail
