/*
 * Finds which collider pairs began or ceased to touch in a step and calls the enter and exit hooks
 * on both sides. afterStep() gathers the manifolds into sorted pairs, compares them with the pairs
 * of the step before, makes the new list the active one and only then runs the hooks. Hooks may
 * remove colliders, which comes back in through colliderRemoved() while a delivery is still
 * running. So pairs are marked dead and not erased during the calls, and each delivery records how
 * far it has got.
 */
#include "platform/physics/detail/contact_tracker.h"

#include <algorithm>

#include "platform/physics/detail/world_impl.h"

namespace bw::physics::detail {

ContactTracker::ContactTracker(WorldImpl& w) : w_(w) {
    active_.reserve(256);
    current_.reserve(256);
    events_.reserve(64);
    deliveries_.reserve(16);
}

// Drops the pairs without exit calls. Deliveries in progress are left alone, since each one takes
// its own entry off.
void ContactTracker::clear() {
    active_.clear();
    current_.clear();
    events_.clear();
}

void ContactTracker::add(const btCollisionObject* o0, const btCollisionObject* o1, int slot0, int slot1,
                         bool trigger, Vec3 point, Vec3 normalOnB, float impulse) {
    if (slot0 == slot1) return;
    uint32_t s0 = w_.colliders[slot0].serial, s1 = w_.colliders[slot1].serial;
    if (s0 == 0 || s1 == 0) return;
    btVector3 at = bt(point);
    Vec3 v0 = w_.stepPointVelocity(o0, at), v1 = w_.stepPointVelocity(o1, at);
    Pair p;
    p.trigger = trigger;
    p.point = point;
    p.impulse = impulse;
    // The lower serial is always side A, whichever order Bullet reports. If slot0 has serial 7 and
    // slot1 serial 3, slot1 becomes A, the normal is turned to point at it, and the velocity is v0
    // - v1, still B's minus A's.
    if (s0 < s1) {
        p.slotA = slot0, p.serialA = s0, p.slotB = slot1, p.serialB = s1;
        p.normalOnA = normalOnB;  // Bullet's normal on body 1 points at body 0
        p.velocityBA = v1 - v0;
    } else {
        p.slotA = slot1, p.serialA = s1, p.slotB = slot0, p.serialB = s0;
        p.normalOnA = -normalOnB;
        p.velocityBA = v0 - v1;
    }
    p.key = (static_cast<uint64_t>(p.serialA) << 32) | p.serialB;
    current_.push_back(p);
}

void ContactTracker::gather(btDispatcher& dispatcher) {
    current_.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool trigger = o0->getUserIndex() == kTriggerObject || o1->getUserIndex() == kTriggerObject;
        // Colliders are looked up for each point, not once per manifold, because one body may be
        // made of several colliders and touch with more than one.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (trigger && pt.getDistance() >= 0) continue;  // a trigger counts only what is inside it
            int c0 = w_.colliderSlotOf(o0, pt.m_index0);
            int c1 = w_.colliderSlotOf(o1, pt.m_index1);
            if (c0 < 0 || c1 < 0) continue;
            add(o0, o1, c0, c1, trigger, vec(pt.getPositionWorldOnB()), vec(pt.m_normalWorldOnB),
                pt.getAppliedImpulse());
        }
    }
    // Sorting puts points of the same pair next to each other for the merge below; the comparison
    // in afterStep() and the binary search in find() rely on the same order.
    std::sort(current_.begin(), current_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    // One pair per collider pair: impulses add up, the first point stands for the contact.
    size_t w = 0;
    for (size_t r = 0; r < current_.size(); ++r) {
        // Keys 5, 5, 8 with impulses 2, 3, 1 become two pairs with impulses 5 and 1. w never
        // passes r, so nothing unread is overwritten.
        if (w > 0 && current_[w - 1].key == current_[r].key) {
            current_[w - 1].impulse += current_[r].impulse;
            continue;
        }
        current_[w++] = current_[r];
    }
    current_.resize(w);
}

ContactTracker::Side ContactTracker::sideOf(int slot, uint32_t serial, Collider* c) const {
    Side s;
    s.slot = slot;
    s.serial = serial;
    s.collider = c;
    if (c) {
        s.object = c->gameObject();
        s.colliderLife = c->life();
        s.objectLife = s.object->life();
    }
    return s;
}

// Asks about the object only: a collider destroyed while its object lives on still counts, and
// contactFor() then leaves otherCollider null.
bool ContactTracker::live(const Side& s) const { return s.objectLife && s.objectLife->object != nullptr; }

Contact ContactTracker::contactFor(const Pair& p, bool forA, const Side& other) const {
    Contact c;
    c.other = other.object;
    c.otherCollider = (other.colliderLife && other.colliderLife->object) ? other.collider : nullptr;
    c.point = p.point;
    c.normal = forA ? p.normalOnA : -p.normalOnA;
    c.relativeVelocity = forA ? p.velocityBA : -p.velocityBA;
    c.impulse = p.impulse;
    return c;
}

// The pointer is good only until active_ changes, so afterStep() looks the pair up again after
// each hook.
ContactTracker::Pair* ContactTracker::find(uint64_t key) {
    auto it = std::lower_bound(active_.begin(), active_.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return (it != active_.end() && it->key == key) ? &*it : nullptr;
}

void ContactTracker::afterStep(btDispatcher& dispatcher) {
    gather(dispatcher);
    events_.clear();
    // Exits first (pairs gone since the last step), then enters, each in key order.
    size_t i = 0, j = 0;
    // Both lists are sorted, so one walk is enough. With active keys 2, 5 and current keys 5, 9,
    // this loop makes an exit for 2 and hands 5 its delivered flags; the second loop makes an
    // enter for 9.
    while (i < active_.size()) {
        const Pair& old = active_[i];
        while (j < current_.size() && current_[j].key < old.key) ++j;
        bool still = j < current_.size() && current_[j].key == old.key;
        if (old.alive && !still) {
            Event e;
            e.enter = false;
            e.trigger = old.trigger;
            e.key = old.key;
            e.a = sideOf(old.slotA, old.serialA, w_.colliders[old.slotA].c);
            e.b = sideOf(old.slotB, old.serialB, w_.colliders[old.slotB].c);
            e.toA = old.deliveredA;
            e.toB = old.deliveredB;
            e.data = old;
            events_.push_back(std::move(e));
        } else if (old.alive && still) {
            // Carried from step to step, because an exit goes only to a side that had the enter.
            current_[j].deliveredA = old.deliveredA;
            current_[j].deliveredB = old.deliveredB;
        } else if (!old.alive && still) {
            current_[j].alive = false;  // cannot happen: a removed collider's serial never comes back
        }
        ++i;
    }
    i = 0;
    for (j = 0; j < current_.size(); ++j) {
        const Pair& now = current_[j];
        while (i < active_.size() && active_[i].key < now.key) ++i;
        bool before = i < active_.size() && active_[i].key == now.key;
        if (before || !now.alive) continue;
        Event e;
        e.enter = true;
        e.trigger = now.trigger;
        e.key = now.key;
        e.a = sideOf(now.slotA, now.serialA, w_.colliders[now.slotA].c);
        e.b = sideOf(now.slotB, now.serialB, w_.colliders[now.slotB].c);
        e.data = now;
        events_.push_back(std::move(e));
    }
    // Swapped before any hook runs, so contactsOf() and colliderRemoved() called from a hook work
    // on this step's pairs.
    active_.swap(current_);
    current_.clear();

    for (size_t e = 0; e < events_.size(); ++e) {
        const Event& ev = events_[e];
        if (!ev.enter) {
            if (ev.toA)
                deliver(false, ev.trigger, ev.key, ev.a.slot, ev.a.serial, ev.b,
                        contactFor(ev.data, true, ev.b));
            if (ev.toB)
                deliver(false, ev.trigger, ev.key, ev.b.slot, ev.b.serial, ev.a,
                        contactFor(ev.data, false, ev.a));
            continue;
        }
        Pair* p = find(ev.key);
        if (!p || !p->alive || !w_.registered(ev.a.slot, ev.a.serial) ||
            !w_.registered(ev.b.slot, ev.b.serial))
            continue;
        // Set before the call: if A's hook removes B, colliderRemoved() must see that A has heard
        // the enter and is owed an exit.
        p->deliveredA = true;
        deliver(true, ev.trigger, ev.key, ev.a.slot, ev.a.serial, ev.b, contactFor(*p, true, ev.b));
        // A's hook may have ended the pair; then B never hears of it.
        p = find(ev.key);
        if (!p || !p->alive || !w_.registered(ev.a.slot, ev.a.serial) ||
            !w_.registered(ev.b.slot, ev.b.serial))
            continue;
        p->deliveredB = true;
        deliver(true, ev.trigger, ev.key, ev.b.slot, ev.b.serial, ev.a, contactFor(*p, false, ev.a));
    }
    events_.clear();
    // Dead pairs go only now that no hook is running, and the order of the rest is kept.
    active_.erase(std::remove_if(active_.begin(), active_.end(), [](const Pair& p) { return !p.alive; }),
                  active_.end());
}

void ContactTracker::colliderRemoved(int slot, uint32_t serial, Collider& collider) {
    for (size_t i = 0; i < active_.size(); ++i) {
        Pair& p = active_[i];
        if (!p.alive) continue;
        bool isA = p.slotA == slot && p.serialA == serial;
        bool isB = p.slotB == slot && p.serialB == serial;
        if (!isA && !isB) continue;
        // Marked first, so a hook that removes the other side as well does not have this pair
        // reported again.
        p.alive = false;
        int rs = isA ? p.slotB : p.slotA;
        uint32_t rserial = isA ? p.serialB : p.serialA;
        bool delivered = isA ? p.deliveredB : p.deliveredA;
        // The remaining side gets an exit only if it had the enter; the removed collider itself
        // gets none.
        if (!delivered || !w_.registered(rs, rserial)) continue;
        Side other = sideOf(slot, serial, &collider);
        Contact c = contactFor(p, /*forA=*/isB, other);
        bool trigger = p.trigger;
        uint64_t key = p.key;
        // If the remaining side is in the middle of hearing this pair's enter, only the components
        // that heard it get the exit, and the enter goes no further.
        int limitObject = 1;
        size_t limitComponent = ~size_t{0};
        for (auto& d : deliveries_) {
            if (d.key == key && d.receiverSlot == rs && d.receiverSerial == rserial && !d.cut) {
                // If component 2 of five removes the other side during its enter call, components
                // 0 to 2 get the exit, and 3 and 4 hear neither.
                d.cut = true;
                limitObject = d.object;
                limitComponent = d.component;
            }
        }
        deliver(false, trigger, key, rs, rserial, other, c, limitObject, limitComponent);
    }
}

void ContactTracker::deliver(bool enter, bool trigger, uint64_t key, int receiverSlot,
                             uint32_t receiverSerial, const Side& other, const Contact& contact,
                             int limitObject, size_t limitComponent) {
    if (!w_.registered(receiverSlot, receiverSerial) || !live(other)) return;
    const ColliderSlot& rs = w_.colliders[receiverSlot];
    SceneObject* receivers[2] = {rs.c->gameObject(), nullptr};
    if (rs.body >= 0) {
        SceneObject* bo = w_.bodies[rs.body].rb->gameObject();
        if (bo != receivers[0]) receivers[1] = bo;
    }
    size_t me = deliveries_.size();
    // Reached by index afterwards, not by reference: a nested delivery can make the vector grow
    // and move.
    deliveries_.push_back({key, receiverSlot, receiverSerial, 0, 0, false});
    for (int k = 0; k < 2 && k <= limitObject; ++k) {
        SceneObject* o = receivers[k];
        if (!o) continue;
        // Counted once, so components that a hook adds do not hear this call; the check inside the
        // loop covers those it removes.
        size_t n = o->components().size();
        // The limit is the last component to call, so a limit of 2 gives n = 3. The comparison
        // also keeps the default, the largest size_t, from wrapping to 0 when 1 is added.
        if (k == limitObject && limitComponent < n) n = limitComponent + 1;
        for (size_t i = 0; i < n; ++i) {
            if (deliveries_[me].cut || !w_.registered(receiverSlot, receiverSerial) || !live(other)) break;
            if (i >= o->components().size()) break;
            Component* comp = o->components()[i].get();
            if (!comp->isActiveAndEnabled()) continue;
            // Recorded before the hook runs, so a removal from inside it counts this component
            // among those that heard the call.
            deliveries_[me].object = k;
            deliveries_[me].component = i;
            if (trigger) {
                if (enter)
                    comp->OnTriggerEnter(contact);
                else
                    comp->OnTriggerExit(contact);
            } else {
                if (enter)
                    comp->OnCollisionEnter(contact);
                else
                    comp->OnCollisionExit(contact);
            }
        }
        if (deliveries_[me].cut) break;
    }
    deliveries_.pop_back();
}

// Returns how many there are, not how many were written: with five contacts and a capacity of 3,
// three are stored and 5 comes back. Trigger pairs count too.
size_t ContactTracker::contactsOf(int slot, uint32_t serial, Collider** out, size_t capacity) const {
    size_t count = 0;
    for (const Pair& p : active_) {
        if (!p.alive) continue;
        int other = -1;
        uint32_t otherSerial = 0;
        if (p.slotA == slot && p.serialA == serial) {
            other = p.slotB, otherSerial = p.serialB;
        } else if (p.slotB == slot && p.serialB == serial) {
            other = p.slotA, otherSerial = p.serialA;
        } else {
            continue;
        }
        if (!w_.registered(other, otherSerial)) continue;
        if (count < capacity) out[count] = w_.colliders[other].c;
        ++count;
    }
    return count;
}

}  // namespace bw::physics::detail
