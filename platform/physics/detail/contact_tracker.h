// Turns the contact manifolds of each step into enter and exit calls: contacts are gathered into
// collider pairs, sorted by the colliders' registration serials (the same order every run), and
// diffed against the pairs of the step before.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"

class btDispatcher;
class btCollisionObject;

namespace bw {
class Collider;
}

namespace bw::physics::detail {

struct WorldImpl;

class ContactTracker {
public:
    explicit ContactTracker(WorldImpl& w);

    // After a step: reads the dispatcher's manifolds, then delivers what started and ended.
    void afterStep(btDispatcher& dispatcher);
    // A collider leaves the world: its contacts end now, the other sides get their exit calls.
    void colliderRemoved(int slot, uint32_t serial, Collider& collider);
    // Colliders in contact with the given one, from the last step.
    size_t contactsOf(int slot, uint32_t serial, Collider** out, size_t capacity) const;
    void clear();

private:
    struct Pair {
        uint64_t key = 0;  // lower serial << 32 | higher serial
        int slotA = -1, slotB = -1;
        uint32_t serialA = 0, serialB = 0;  // A has the lower serial
        bool trigger = false;
        bool alive = true;
        bool deliveredA = false, deliveredB = false;  // the enter call went to that side
        Vec3 point;                                   // world space, m
        Vec3 normalOnA;                               // pointing at A
        Vec3 velocityBA;                              // B's velocity minus A's at the point, m/s
        float impulse = 0;                            // N*s over the step
    };
    // One side as it was when an event was made: enough to tell it later whether it is still there.
    struct Side {
        int slot = -1;
        uint32_t serial = 0;
        Collider* collider = nullptr;
        SceneObject* object = nullptr;
        std::shared_ptr<Life> colliderLife;
        std::shared_ptr<Life> objectLife;
    };
    struct Event {
        bool enter = false;
        bool trigger = false;
        uint64_t key = 0;
        Side a, b;
        bool toA = false, toB = false;  // exits: the sides that had the enter call
        Pair data;
    };
    // A call in progress: which receiver hears which pair, and how far it has got.
    struct Delivery {
        uint64_t key = 0;
        int receiverSlot = -1;
        uint32_t receiverSerial = 0;
        int object = 0;        // receiver object index (0 the collider's, 1 its body's)
        size_t component = 0;  // component index on that object
        bool cut = false;      // the other side went away: no more calls of this one
    };

    void gather(btDispatcher& dispatcher);
    void add(const btCollisionObject* o0, const btCollisionObject* o1, int slot0, int slot1, bool trigger,
             Vec3 point, Vec3 normalOnB, float impulse);
    Side sideOf(int slot, uint32_t serial, Collider* c) const;
    bool live(const Side& s) const;
    Contact contactFor(const Pair& p, bool forA, const Side& other) const;
    // Calls the hook on the receiving collider's object (and its body's object); stops as soon as
    // the receiver or the other side is gone. limitObject/limitComponent: the last one to call.
    void deliver(bool enter, bool trigger, uint64_t key, int receiverSlot, uint32_t receiverSerial,
                 const Side& other, const Contact& contact, int limitObject = 1,
                 size_t limitComponent = ~size_t{0});
    Pair* find(uint64_t key);

    WorldImpl& w_;
    std::vector<Pair> active_;   // pairs in contact after the last step, sorted by key
    std::vector<Pair> current_;  // being gathered
    std::vector<Event> events_;
    std::vector<Delivery> deliveries_;  // calls in progress, innermost last
};

}  // namespace bw::physics::detail
