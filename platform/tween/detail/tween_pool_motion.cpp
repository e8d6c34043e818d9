// What each kind of tween works out when it begins and how it writes its object.
//
// Absolute kinds (to, from, look, jump, scale by/add) move between a start and an end value and write
// only the axes they were given. Offset kinds (move and rotate by/add, shake, punch) add an offset and
// write only the change since the last frame, so they combine with whatever else moves the object;
// a rotation offset is kept as a rotation (own axes: local = local0 * euler(offset)).
#include <cmath>

#include "platform/tween/detail/tween_pool.h"

namespace bw::tween::detail {

namespace {

enum class Channel { None, Position, Scale, Rotation };

// The part of the transform that a kind writes. The kinds are listed without a default, so a
// compiler can warn when a new one is not placed.
Channel channelOf(TweenKind k) {
    switch (k) {
        case TweenKind::moveTo:
        case TweenKind::moveFrom:
        case TweenKind::moveBy:
        case TweenKind::moveAdd:
        case TweenKind::jumpTo:
        case TweenKind::shakePosition:
        case TweenKind::punchPosition:
            return Channel::Position;
        case TweenKind::scaleTo:
        case TweenKind::scaleFrom:
        case TweenKind::scaleBy:
        case TweenKind::scaleAdd:
        case TweenKind::shakeScale:
        case TweenKind::punchScale:
            return Channel::Scale;
        case TweenKind::rotateTo:
        case TweenKind::rotateFrom:
        case TweenKind::rotateBy:
        case TweenKind::rotateAdd:
        case TweenKind::lookTo:
        case TweenKind::shakeRotation:
        case TweenKind::punchRotation:
            return Channel::Rotation;
        case TweenKind::value:
            return Channel::None;
    }
    return Channel::None;
}

// Tweens of one group on one object replace each other (0: never).
int conflictGroup(TweenKind k) {
    // Only equal numbers compete, so moveTo and moveBy can run side by side. Shakes and punches
    // must keep the numbers from 10 up, because isShakeOrPunch tests for that.
    switch (k) {
        case TweenKind::moveTo:
        case TweenKind::moveFrom:
        case TweenKind::jumpTo:
            return 1;
        case TweenKind::moveBy:
            return 2;
        case TweenKind::moveAdd:
            return 3;
        case TweenKind::scaleTo:
        case TweenKind::scaleFrom:
            return 4;
        case TweenKind::scaleBy:
            return 5;
        case TweenKind::scaleAdd:
            return 6;
        case TweenKind::rotateTo:
        case TweenKind::rotateFrom:
        case TweenKind::lookTo:
            return 7;
        case TweenKind::rotateBy:
            return 8;
        case TweenKind::rotateAdd:
            return 9;
        case TweenKind::shakePosition:
            return 10;
        case TweenKind::shakeScale:
            return 11;
        case TweenKind::shakeRotation:
            return 12;
        case TweenKind::punchPosition:
            return 13;
        case TweenKind::punchScale:
            return 14;
        case TweenKind::punchRotation:
            return 15;
        case TweenKind::value:
            return 0;
    }
    return 0;
}

bool isShakeOrPunch(TweenKind k) { return conflictGroup(k) >= 10; }

// The scale by/add kinds are not among them: begin works out a fixed goal for those, and they are
// written as absolute values.
bool isOffsetKind(TweenKind k) {
    return k == TweenKind::moveBy || k == TweenKind::moveAdd || k == TweenKind::rotateBy ||
           k == TweenKind::rotateAdd || isShakeOrPunch(k);
}

// Brings an angle into -180 to 180, which gives the shorter way round: 270 becomes -90 and -190
// becomes 170. Both limits stay as they are.
float wrap180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// Bits 0, 1 and 2 of axes stand for x, y and z. With axes 5, x and z come from v and y stays as in
// base.
Vec3 masked(Vec3 base, Vec3 v, uint8_t axes) {
    for (int i = 0; i < 3; ++i)
        if (axes & (1u << i)) base[i] = v[i];
    return base;
}

// Weighted this way, k = 1 gives exactly b. The form a + (b - a) * k could miss it by a rounding
// error.
Vec3 mix(Vec3 a, Vec3 b, float k) { return a * (1.0f - k) + b * k; }

bool sameArg(const MethodArg& a, const MethodArg& b) {
    return a.kind == b.kind && a.i == b.i && a.f == b.f && a.b == b.b && a.s == b.s && a.object == b.object;
}

// Function objects cannot be compared, so a call that holds one never counts as the same.
bool sameCall(const TweenCall& a, const TweenCall& b) {
    return !a.fn && !b.fn && a.method == b.method && a.hasTarget == b.hasTarget &&
           a.target.get() == b.target.get() && sameArg(a.arg, b.arg);
}

}  // namespace

// --- Reading and writing the object --------------------------------------------------------------

namespace {

Vec3 readPosition(Transform& t, bool local) { return local ? t.localPosition() : t.position(); }

void writePosition(Transform& t, bool local, Vec3 v, uint8_t axes) {
    // Axes that are not tweened are read back at the moment of writing, so changes others make to
    // them survive. With all three given, the read is skipped.
    Vec3 cur = axes == 7 ? v : masked(readPosition(t, local), v, axes);
    if (local)
        t.setLocalPosition(cur);
    else
        t.setPosition(cur);
}

void writeScale(Transform& t, Vec3 v, uint8_t axes) {
    t.setLocalScale(axes == 7 ? v : masked(t.localScale(), v, axes));
}

Vec3 readEuler(Transform& t, bool local) { return local ? t.localEulerAngles() : t.eulerAngles(); }

// Takes all three angles: axes that are not tweened must already be filled in by the caller.
void writeEuler(Transform& t, bool local, Vec3 v) {
    if (local)
        t.setLocalRotation(Quat::euler(v));
    else
        t.setRotation(Quat::euler(v));
}

}  // namespace

// Stores the present value as the target and puts the object at the given value. For an object at
// x = 5 and a given 0, s.end.x becomes 5 and the object jumps to 0; begin later reads that 0 as
// the start.
void TweenPool::applyFrom(TweenSlot& s) {
    SceneObject* o = s.object.get();
    if (!o) return;
    Transform& t = o->transform();
    const TweenArgs& a = s.args;
    switch (s.kind) {
        case TweenKind::moveFrom: {
            Vec3 cur = readPosition(t, a.isLocal_);
            s.end = cur;
            writePosition(t, a.isLocal_, masked(cur, a.value_, s.axes), s.axes);
            break;
        }
        case TweenKind::scaleFrom: {
            Vec3 cur = t.localScale();
            s.end = cur;
            writeScale(t, masked(cur, a.value_, s.axes), s.axes);
            break;
        }
        case TweenKind::rotateFrom: {
            Vec3 cur = readEuler(t, a.isLocal_);
            s.end = cur;
            // With no axes there is nothing to change, and writing anyway would send the rotation
            // through Euler angles and back.
            if (s.axes) writeEuler(t, a.isLocal_, masked(cur, a.value_, s.axes));
            break;
        }
        default:
            break;
    }
}

// Runs once per tween, when its first delay is over, so the start value is the one the object has
// then and not the one at creation. A bound tween needs a living object here, which advance checks
// before it calls.
bool TweenPool::begin(uint32_t index) {
    TweenSlot& s = slots_[index];
    s.begun = true;
    const TweenArgs& a = s.args;
    // These two write the whole vector. This must be set before the conflict check, which compares
    // axes and lets a tween without any pass.
    if (s.kind == TweenKind::lookTo || s.kind == TweenKind::jumpTo) s.axes = 7;
    if (!resolveConflicts(index)) {
        end(s);
        return false;
    }
    SceneObject* o = s.object.get();
    Transform* t = o ? &o->transform() : nullptr;
    // Copied first, because the cases below overwrite s.end.
    Vec3 target = s.end;  // a "from" tween's target, kept since it started
    float distance = 0;
    switch (s.kind) {
        case TweenKind::value:
            s.start = {a.from_, 0, 0};
            s.end = {a.to_, 0, 0};
            distance = std::fabs(a.to_ - a.from_);
            break;
        case TweenKind::moveTo:
        case TweenKind::moveFrom:
        case TweenKind::jumpTo:
            s.start = readPosition(*t, a.isLocal_);
            // Uses the axes given by the caller, not s.axes, which is 7 for a jump. Axes that were
            // not given end where they started.
            s.end = masked(s.start, s.kind == TweenKind::moveFrom ? target : a.value_, a.axes_);
            distance = (s.end - s.start).length();
            break;
        case TweenKind::scaleTo:
        case TweenKind::scaleFrom:
        case TweenKind::scaleBy:
        case TweenKind::scaleAdd: {
            s.start = t->localScale();
            // By and add are turned into a fixed goal here, from the scale at the start: a scale
            // of 2 with 1.5 added aims at 3.5.
            Vec3 goal = s.kind == TweenKind::scaleTo     ? a.value_
                        : s.kind == TweenKind::scaleFrom ? target
                        : s.kind == TweenKind::scaleBy   ? bw::scale(s.start, a.value_)
                                                         : s.start + a.value_;
            s.end = masked(s.start, goal, s.axes);
            distance = (s.end - s.start).length();
            break;
        }
        case TweenKind::rotateTo:
        case TweenKind::rotateFrom:
        case TweenKind::lookTo: {
            s.start = readEuler(*t, a.isLocal_);
            Vec3 goal = s.kind == TweenKind::rotateFrom ? target : a.value_;
            uint8_t axes = s.axes;
            if (s.kind == TweenKind::lookTo) {
                // Stays 0 when there is nothing to look at or the point is practically at the
                // object. End then equals start, and apply leaves the rotation alone.
                axes = 0;
                Vec3 point;
                bool have = false;
                // An object is preferred to a point, and its position is read only here, so the
                // tween does not follow it if it moves later.
                if (a.hasLookObject_ && a.lookObject_) {
                    point = a.lookObject_->transform().position();
                    have = true;
                } else if (a.hasLookPoint_) {
                    point = a.lookPoint_;
                    have = true;
                }
                Vec3 dir = point - t->position();
                if (have && dir.sqrLength() > 1e-12f) {
                    Quat q = Quat::lookRotation(dir);
                    // The direction was worked out in world space; taking off the parent's
                    // rotation makes it fit the local angles read above.
                    if (a.isLocal_ && t->parent()) q = t->parent()->rotation().inverse() * q;
                    goal = q.eulerAngles();
                    axes = 7;
                }
            }
            s.end = s.start;
            // Adds the shorter turn to the start in place of using the goal itself: from 350 to 10
            // the end is 370, a turn of 20 degrees and not of 340 the other way.
            for (int i = 0; i < 3; ++i)
                if (axes & (1u << i)) s.end[i] = s.start[i] + wrap180(goal[i] - s.start[i]);
            distance = (s.end - s.start).length();
            break;
        }
        case TweenKind::rotateBy:
            // The value counts full turns, so 0.25 is 90 degrees. The amount is not wrapped, so 2
            // really turns twice.
            s.amount = masked(Vec3{}, a.value_ * 360.0f, s.axes);
            distance = s.amount.length();
            break;
        default:  // move by/add, rotate add, shake, punch
            s.amount = masked(Vec3{}, a.value_, s.axes);
            distance = s.amount.length();
            break;
    }
    s.applied = Vec3{};
    // A speed above 0 wins over the time: a distance of 10 at speed 4 takes 2.5 s. No distance
    // gives a duration of 0, and the play ends on its first step.
    s.duration = a.speed_ > 0 ? distance / a.speed_ : std::max(0.0f, a.time_);
    return true;
}

// A move, scale or rotate tween that begins meets the running tweens of the same group on the same
// object that write any of its axes: one with exactly the same settings carries on and the new one is
// dropped (so a pulse started again does not stack); the others end and the new one takes over. A new
// shake or punch always takes over, the old one first taking its offset back.
bool TweenPool::resolveConflicts(uint32_t index) {
    TweenSlot& s = slots_[index];
    int group = conflictGroup(s.kind);
    // Value tweens, unbound tweens and tweens that write no axis cannot collide.
    if (group == 0 || !s.bound || s.axes == 0) return true;
    const SceneObject* o = s.object.get();
    // A tween still in its first delay is no rival; it makes this check itself when it begins.
    // Sharing an axis is required, so moveTo on x and moveTo on y both run on.
    auto rivals = [&](TweenSlot& r) {
        return &r != &s && alive(r, r.generation) && r.begun && r.bound && r.object.get() == o &&
               conflictGroup(r.kind) == group && (r.axes & s.axes) != 0;
    };
    auto same = [&](const TweenSlot& r) {
        const TweenArgs &x = s.args, &y = r.args;
        // For a "from" tween value_ is only where it starts, so the targets are compared as well.
        // At this point s.end still holds the target that applyFrom stored.
        bool fromSame = true;
        if (s.kind == TweenKind::moveFrom || s.kind == TweenKind::scaleFrom ||
            s.kind == TweenKind::rotateFrom)
            for (int i = 0; i < 3; ++i)
                if ((s.axes & (1u << i)) && s.end[i] != r.end[i]) fromSame = false;
        return fromSame && r.kind == s.kind && r.axes == s.axes && x.value_ == y.value_ &&
               x.time_ == y.time_ && x.delay_ == y.delay_ && x.speed_ == y.speed_ && x.ease_ == y.ease_ &&
               x.loopType_ == y.loopType_ && x.loops_ == y.loops_ && x.delayEachLoop_ == y.delayEachLoop_ &&
               x.ignoreTimeScale_ == y.ignoreTimeScale_ && x.isLocal_ == y.isLocal_ &&
               x.worldAxes_ == y.worldAxes_ && x.name_ == y.name_ && x.hasLookPoint_ == y.hasLookPoint_ &&
               x.lookPoint_ == y.lookPoint_ && x.hasLookObject_ == y.hasLookObject_ &&
               x.lookObject_.get() == y.lookObject_.get() && x.jumpHeight_ == y.jumpHeight_ &&
               x.jumps_ == y.jumps_ && !x.updateFn_ && !y.updateFn_ && sameCall(x.start_, y.start_) &&
               sameCall(x.update_, y.update_) && sameCall(x.complete_, y.complete_) &&
               sameCall(x.loopCall_, y.loopCall_);
    };
    // A shake or punch is a kick: a new one always starts afresh.
    if (!isShakeOrPunch(s.kind))
        for (uint32_t j : active_) {
            // A complete pass of its own before any rival is ended: if the new tween is to be
            // dropped, the running ones must be untouched.
            TweenSlot& r = slots_[j];
            if (rivals(r) && same(r)) return false;
        }
    for (uint32_t j : active_) {
        TweenSlot& r = slots_[j];
        if (!rivals(r)) continue;
        // Shakes and punches are temporary, so what is left of the old offset must go before the
        // new one adds its own. A moveBy cut off halfway through 4 units keeps its 2.
        if (isShakeOrPunch(r.kind) && r.object) writeOffset(r, Vec3{});
        // The replaced tween makes no completion call. Its slot stays in active_ until the next
        // compaction, so this loop is not disturbed.
        end(r);
    }
    return true;
}

// p is the plain progress and k the eased one. The return value is what the update callback
// receives.
float TweenPool::apply(TweenSlot& s, float p) {
    const TweenArgs& a = s.args;
    float k = easeCurve(a.ease_, p);
    if (s.kind == TweenKind::value) return s.start.x * (1.0f - k) + s.end.x * k;
    SceneObject* o = s.object.get();
    if (!o) return k;
    Transform& t = o->transform();
    switch (s.kind) {
        case TweenKind::moveTo:
        case TweenKind::moveFrom:
            if (s.axes) writePosition(t, a.isLocal_, mix(s.start, s.end, k), s.axes);
            break;
        case TweenKind::jumpTo: {
            Vec3 v = mix(s.start, s.end, k);
            if (a.jumps_ > 0) {
                // The fraction within the current hop gives a parabola that is 0 at both ends and
                // jumpHeight_ in the middle. With 2 jumps, k = 0.25 gives hop 0.5 and the full
                // height; at k = 1 the fraction is 0, so the object lands exactly on its end.
                float hop = k * static_cast<float>(a.jumps_);
                hop -= std::floor(hop);
                v.y += a.jumpHeight_ * 4.0f * hop * (1.0f - hop);
            }
            writePosition(t, a.isLocal_, v, 7);
            break;
        }
        case TweenKind::scaleTo:
        case TweenKind::scaleFrom:
        case TweenKind::scaleBy:
        case TweenKind::scaleAdd:
            if (s.axes) writeScale(t, mix(s.start, s.end, k), s.axes);
            break;
        case TweenKind::rotateTo:
        case TweenKind::rotateFrom:
        case TweenKind::lookTo:
            // When nothing turns, the rotation is not written, so other code can still change it
            // during the tween.
            if (!(s.start == s.end)) writeEuler(t, a.isLocal_, mix(s.start, s.end, k));
            break;
        case TweenKind::moveBy:
        case TweenKind::moveAdd:
        case TweenKind::rotateBy:
        case TweenKind::rotateAdd:
            writeOffset(s, s.amount * k);
            break;
        case TweenKind::shakePosition:
        case TweenKind::shakeScale:
        case TweenKind::shakeRotation: {
            // Starts at zero, so at p = 1, where no random value is drawn, the whole offset is
            // taken back.
            Vec3 off;
            float left = 1.0f - p;  // the shake shrinks to nothing at the end
            if (p < 1.0f) {
                Random& rnd = engine_.random();
                // A fresh offset on each step, within a shrinking range: an amount of 0.5 at p =
                // 0.75 gives values from -0.125 to 0.125.
                for (int i = 0; i < 3; ++i)
                    if (s.axes & (1u << i)) off[i] = rnd.Range(-s.amount[i] * left, s.amount[i] * left);
            }
            writeOffset(s, off);
            // Shakes and punches do not use the easing curve, so they report the plain progress.
            return p;
        }
        case TweenKind::punchPosition:
        case TweenKind::punchScale:
        case TweenKind::punchRotation:
            writeOffset(s, s.amount * punchCurve(1.0f, p));
            return p;
        case TweenKind::value:
            break;
    }
    return k;
}

// Takes the offset wanted in total and adds just the difference to the last one: with 2 applied
// and 3 wanted, the object moves by 1. Passing zero removes what the tween has added so far.
void TweenPool::writeOffset(TweenSlot& s, Vec3 off) {
    SceneObject* o = s.object.get();
    if (!o || !isOffsetKind(s.kind)) return;
    Transform& t = o->transform();
    bool world = s.args.worldAxes_;
    switch (channelOf(s.kind)) {
        case Channel::Position:
            t.Translate(off - s.applied, world);
            break;
        case Channel::Scale:
            t.setLocalScale(t.localScale() + (off - s.applied));
            break;
        case Channel::Rotation: {
            // Undoes the last offset before the new one goes on, since Euler angles cannot simply
            // be subtracted. For a unit quaternion the conjugate is the inverse.
            Quat back = Quat::euler(s.applied).conjugate();
            Quat next = Quat::euler(off);
            // World offsets multiply from the left and own-axes offsets from the right. In both
            // cases back has to stand next to the offset it cancels, so the order of the factors
            // matters.
            if (world)
                t.setRotation(next * back * t.rotation());
            else
                t.setLocalRotation(t.localRotation() * back * next);
            break;
        }
        case Channel::None:
            break;
    }
    // Set last, because the steps above need the previous offset.
    s.applied = off;
}

}  // namespace bw::tween::detail
