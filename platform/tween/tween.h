// Tweens: move, scale, rotate, look, jump, shake, punch and value tweens of scene objects, with eases,
// delays, loops (restart or ping-pong, counted or endless), calls by method name (onstart, onupdate,
// oncomplete, onloop) and C++ callbacks, and sequences of steps run one after another.
//
//   Tween::scaleFrom(button, TweenArgs().scale({0.0f, 0.0f}).time(0.5f).delay(0.1f).isLocal()
//                                .ease(Ease::spring).onComplete("delayCloseme"));
//   Tween::value(label, TweenArgs().from(0).to(1).time(0.9f).onUpdate("TextFade"));
//
// Tweens run in the tween phase of the frame (after timed routines and delayed calls), in the order
// they were started; sequences run after the plain tweens. A tween started during a frame takes its
// first step in the next frame. Game-time tweens follow the time scale (0 freezes them); tweens with
// ignoreTimeScale run on real time. docs/tween.md has the rules in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace bw {

// ---------------------------------------------------------------------------------------------
// Eases. The numbering follows the familiar tween library's list, so a number in a content file
// means the same ease there and here.

enum class Ease : uint8_t {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,  // the punch curve: overshoots and ends where it started
};

// The eased fraction of the way at progress t (0..1): 0 at t <= 0, 1 at t >= 1 (punch: 0 at both
// ends), the ease's formula in between.
float easeCurve(Ease e, float t);
// start + (end - start) * easeCurve(e, t), exact at both ends.
float easeValue(Ease e, float start, float end, float t);
// The punch tweens' curve: amplitude * 2^(-10 t) * sin(2 pi t / 0.3), 0 at t = 0 and t = 1.
float punchCurve(float amplitude, float t);
const char* easeName(Ease e);
// Names and numbers for enum fields of components: f("effectType", &X::effectType, easeEntries()).
const std::vector<EnumEntry>& easeEntries();

// none: play once; loop: play again from the start; pingPong: play forwards, then backwards, ...
enum class LoopType : uint8_t { none, loop, pingPong };
const std::vector<EnumEntry>& loopTypeEntries();

namespace tween::detail {
class TweenPool;
}

// ---------------------------------------------------------------------------------------------
// A method name or tween name kept inline (no heap), up to kCapacity characters.

class TweenName {
public:
    static constexpr size_t kCapacity = 63;
    TweenName() = default;
    TweenName(std::string_view s) { assign(s); }
    void assign(std::string_view s);
    std::string_view view() const { return {text_, size_}; }
    bool empty() const { return size_ == 0; }
    bool tooLong() const { return tooLong_; }  // the name given did not fit and was dropped
    bool operator==(const TweenName& o) const { return view() == o.view(); }
    bool operator==(std::string_view s) const { return view() == s; }

private:
    char text_[kCapacity + 1] = {};
    uint8_t size_ = 0;
    bool tooLong_ = false;
};

// One call a tween makes: a method by name on every component of a target that lists it, and/or a
// C++ callback.
struct TweenCall {
    TweenName method;
    bool hasTarget = false;   // false: the tweened object
    Ref<SceneObject> target;  // used when hasTarget
    MethodArg arg;
    std::function<void()> fn;
    bool any() const { return !method.empty() || method.tooLong() || static_cast<bool>(fn); }
};

// ---------------------------------------------------------------------------------------------
// What a tween does, set by chained calls. Axis values given with x/y/z, a Vec2 (x and y only) or
// a Vec3; an axis not given is left alone (a scale given with only x and y keeps its z).

class TweenArgs {
public:
    // Axis values: the target (to), the start (from), the factors (scale by), turns (rotate by),
    // the amounts (by, add) or the amplitude (shake, punch), depending on the tween.
    TweenArgs& x(float v) { return axis(0, v); }
    TweenArgs& y(float v) { return axis(1, v); }
    TweenArgs& z(float v) { return axis(2, v); }
    TweenArgs& position(Vec3 v) { return vec(v); }
    TweenArgs& position(Vec2 v) { return vec2(v); }
    TweenArgs& scale(Vec3 v) { return vec(v); }
    TweenArgs& scale(Vec2 v) { return vec2(v); }
    TweenArgs& rotation(Vec3 degrees) { return vec(degrees); }
    TweenArgs& rotation(Vec2 degrees) { return vec2(degrees); }
    TweenArgs& amount(Vec3 v) { return vec(v); }
    TweenArgs& amount(Vec2 v) { return vec2(v); }

    // Value tweens: the number goes from -> to.
    TweenArgs& from(float v) {
        from_ = v;
        return *this;
    }
    TweenArgs& to(float v) {
        to_ = v;
        return *this;
    }

    // Timing.
    TweenArgs& time(float seconds) {
        time_ = seconds;
        return *this;
    }
    TweenArgs& delay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    // Units (or degrees, or scale units) per second instead of a time; the time is worked out when
    // the tween begins.
    TweenArgs& speed(float unitsPerSecond) {
        speed_ = unitsPerSecond;
        return *this;
    }
    TweenArgs& ease(Ease e) {
        ease_ = e;
        return *this;
    }
    // count: plays in all (a ping-pong leg is one play); -1 without end. Ignored for LoopType::none.
    TweenArgs& loop(LoopType type, int count = -1) {
        loopType_ = type;
        loops_ = count;
        return *this;
    }
    // Wait the delay again before every further play of a loop (on by default, as the familiar
    // library does); off: the delay is waited once.
    TweenArgs& delayEachLoop(bool on = true) {
        delayEachLoop_ = on;
        return *this;
    }
    // Real time instead of game time: runs on at time scale 0.
    TweenArgs& ignoreTimeScale(bool on = true) {
        ignoreTimeScale_ = on;
        return *this;
    }
    // to/from/jump/look: local position or rotation instead of world (scale is always local).
    TweenArgs& isLocal(bool on = true) {
        isLocal_ = on;
        return *this;
    }
    // by/add/shake/punch of position and rotation: the world axes instead of the object's own.
    TweenArgs& worldAxes(bool on = true) {
        worldAxes_ = on;
        return *this;
    }
    TweenArgs& name(std::string_view n) {
        name_.assign(n);
        return *this;
    }

    // Look tweens: the point (world) or object to turn towards, read when the tween begins.
    TweenArgs& lookAt(Vec3 worldPoint) {
        lookPoint_ = worldPoint;
        hasLookPoint_ = true;
        return *this;
    }
    TweenArgs& lookAt(SceneObject* target) {
        lookObject_ = target;
        hasLookObject_ = true;
        return *this;
    }
    // Jump tweens: the height of each hop (units) and the number of hops.
    TweenArgs& jumpHeight(float units) {
        jumpHeight_ = units;
        return *this;
    }
    TweenArgs& jumps(int count) {
        jumps_ = count;
        return *this;
    }

    // Calls by method name, made on every component of the target (default: the tweened object) whose
    // class lists the method. onupdate of a value tween passes the value; other onupdates pass arg.
    TweenArgs& onStart(std::string_view method, const MethodArg& arg = {}) {
        return named(start_, method, arg);
    }
    TweenArgs& onUpdate(std::string_view method, const MethodArg& arg = {}) {
        return named(update_, method, arg);
    }
    TweenArgs& onComplete(std::string_view method, const MethodArg& arg = {}) {
        return named(complete_, method, arg);
    }
    // At the end of every play of a loop but the last.
    TweenArgs& onLoop(std::string_view method, const MethodArg& arg = {}) {
        return named(loopCall_, method, arg);
    }
    TweenArgs& onStartTarget(SceneObject* t) { return target(start_, t); }
    TweenArgs& onUpdateTarget(SceneObject* t) { return target(update_, t); }
    TweenArgs& onCompleteTarget(SceneObject* t) { return target(complete_, t); }
    TweenArgs& onLoopTarget(SceneObject* t) { return target(loopCall_, t); }

    // C++ callbacks. onUpdate gets the value (value tweens) or the eased fraction of the way.
    TweenArgs& onStart(std::function<void()> f) {
        start_.fn = std::move(f);
        return *this;
    }
    TweenArgs& onUpdate(std::function<void(float)> f) {
        updateFn_ = std::move(f);
        return *this;
    }
    TweenArgs& onComplete(std::function<void()> f) {
        complete_.fn = std::move(f);
        return *this;
    }
    TweenArgs& onLoop(std::function<void()> f) {
        loopCall_.fn = std::move(f);
        return *this;
    }

private:
    friend class tween::detail::TweenPool;
    TweenArgs& axis(int i, float v) {
        value_[i] = v;
        axes_ = static_cast<uint8_t>(axes_ | (1u << i));
        return *this;
    }
    TweenArgs& vec(Vec3 v) {
        value_ = v;
        axes_ = 7;
        return *this;
    }
    TweenArgs& vec2(Vec2 v) {
        value_.x = v.x;
        value_.y = v.y;
        axes_ = static_cast<uint8_t>(axes_ | 3u);
        return *this;
    }
    TweenArgs& named(TweenCall& c, std::string_view method, const MethodArg& arg) {
        c.method.assign(method);
        c.arg = arg;
        return *this;
    }
    TweenArgs& target(TweenCall& c, SceneObject* t) {
        c.hasTarget = t != nullptr;  // null: back to the tweened object
        c.target = t;
        return *this;
    }

    Vec3 value_;                     // axis values (units, scale factors, degrees or turns)
    uint8_t axes_ = 0;               // bit i: axis i given
    float from_ = 0, to_ = 0;        // value tweens
    float time_ = 1.0f;              // s
    float delay_ = 0;                // s
    float speed_ = 0;                // units per second; 0: use time_
    Ease ease_ = Ease::easeOutExpo;  // the familiar library's default
    LoopType loopType_ = LoopType::none;
    int loops_ = -1;  // plays in all; -1 endless
    bool delayEachLoop_ = true;
    bool ignoreTimeScale_ = false;
    bool isLocal_ = false;
    bool worldAxes_ = false;
    TweenName name_;
    Vec3 lookPoint_;  // world
    bool hasLookPoint_ = false;
    Ref<SceneObject> lookObject_;
    bool hasLookObject_ = false;
    float jumpHeight_ = 1.0f;  // units
    int jumps_ = 1;
    TweenCall start_, update_, complete_, loopCall_;
    std::function<void(float)> updateFn_;
};

// ---------------------------------------------------------------------------------------------
// Tween kinds. to: from the current value to the given one; from: put the object at the given value
// now and animate back to what it had; by: multiply (scale), move or turn by the amounts in the
// object's own axes (rotate by: turns, 1 = 360 degrees); add: add the amounts (rotate add: degrees).

enum class TweenKind : uint8_t {
    moveTo,
    moveFrom,
    moveBy,
    moveAdd,
    scaleTo,
    scaleFrom,
    scaleBy,
    scaleAdd,
    rotateTo,  // Euler degrees, the shortest way on each axis
    rotateFrom,
    rotateBy,
    rotateAdd,
    lookTo,         // turn to face lookAt(...)
    jumpTo,         // move to the position hopping jumps() times jumpHeight() high
    shakePosition,  // random offsets up to the amplitude, shrinking to nothing
    shakeScale,
    shakeRotation,
    punchPosition,  // a spring-like overshoot by the amplitude that settles back
    punchScale,
    punchRotation,
    value,  // a number from -> to, passed to onUpdate
};

// A handle to a running tween; copyable, and safe to keep after the tween or the engine is gone.
class Tween {
public:
    Tween() = default;
    // Waiting out its delay, playing, or paused with an inactive object.
    bool isActive() const;
    // Ends it where it is, without its completion call.
    void stop();

    // Starts a tween of the object (null: nothing happens).
    static Tween start(SceneObject* obj, TweenKind kind, const TweenArgs& args);
    static Tween moveTo(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::moveTo, a); }
    static Tween moveFrom(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::moveFrom, a); }
    static Tween moveBy(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::moveBy, a); }
    static Tween moveAdd(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::moveAdd, a); }
    static Tween scaleTo(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::scaleTo, a); }
    static Tween scaleFrom(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::scaleFrom, a); }
    static Tween scaleBy(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::scaleBy, a); }
    static Tween scaleAdd(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::scaleAdd, a); }
    static Tween rotateTo(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::rotateTo, a); }
    static Tween rotateFrom(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::rotateFrom, a); }
    static Tween rotateBy(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::rotateBy, a); }
    static Tween rotateAdd(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::rotateAdd, a); }
    static Tween lookTo(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::lookTo, a); }
    static Tween jumpTo(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::jumpTo, a); }
    static Tween shakePosition(SceneObject* o, const TweenArgs& a) {
        return start(o, TweenKind::shakePosition, a);
    }
    static Tween shakeScale(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::shakeScale, a); }
    static Tween shakeRotation(SceneObject* o, const TweenArgs& a) {
        return start(o, TweenKind::shakeRotation, a);
    }
    static Tween punchPosition(SceneObject* o, const TweenArgs& a) {
        return start(o, TweenKind::punchPosition, a);
    }
    static Tween punchScale(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::punchScale, a); }
    static Tween punchRotation(SceneObject* o, const TweenArgs& a) {
        return start(o, TweenKind::punchRotation, a);
    }
    // The object receives the by-name calls; it pauses while inactive and ends when destroyed.
    static Tween value(SceneObject* o, const TweenArgs& a) { return start(o, TweenKind::value, a); }
    // A value tween bound to no object: C++ callbacks, or calls on the targets given.
    static Tween value(Engine& e, const TweenArgs& a);

    // Ends every tween of the object (and of its descendants), without completion calls.
    static void stop(SceneObject* obj, bool includeChildren = false);
    static void stopByName(SceneObject* obj, std::string_view name);
    static void stopByName(Engine& e, std::string_view name);
    // Tweens of the object that are waiting, playing or paused (sequence steps once they began).
    static bool isTweening(const SceneObject* obj);
    static int count(const SceneObject* obj);
    static int count(Engine& e);

private:
    friend class tween::detail::TweenPool;
    std::weak_ptr<tween::detail::TweenPool*> pool_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// Steps (tweens, waits, calls) run one after another, in the order they were appended; appending to a
// sequence that is playing adds to its end. A sequence starts playing in the frame after its first
// step is appended and completes when it runs out of steps (after its loops); an auto-kill sequence
// (the default) then goes away, a kept one waits for more steps and plays them when they come.
class TweenSequence {
public:
    TweenSequence() = default;
    static TweenSequence create(Engine& e);
    // Bound to an owner: pauses while the owner is inactive, ends silently when it is destroyed.
    static TweenSequence create(SceneObject* owner);

    // A tween step begins when the sequence reaches it (a "from" step puts its object at the start
    // value then); its own delay, ease, loops and calls apply, on the sequence's clock.
    TweenSequence& append(SceneObject* obj, TweenKind kind, const TweenArgs& args);
    TweenSequence& appendInterval(float seconds);
    TweenSequence& appendCallback(std::function<void()> fn);
    TweenSequence& appendCallback(SceneObject* target, std::string_view method, const MethodArg& arg = {});

    // Plays in all (-1 without end); each play runs every step again.
    TweenSequence& setLoops(int count);
    TweenSequence& setAutoKill(bool on);
    TweenSequence& setIgnoreTimeScale(bool on);
    // Called when the sequence completes (after its last loop).
    TweenSequence& onComplete(SceneObject* target, std::string_view method, const MethodArg& arg = {});
    TweenSequence& onComplete(std::function<void()> fn);

    bool isActive() const;   // exists (not killed)
    bool isPlaying() const;  // has steps left to run
    size_t stepCount() const;
    // Ends it and the step tween it is running, without completion calls.
    void kill();

private:
    friend class tween::detail::TweenPool;
    std::weak_ptr<tween::detail::TweenPool*> pool_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// The tween phase of the frame. Holds every tween and sequence in pools reserved up front; a pool
// that runs out grows (and logs a warning once), so size them for the busiest scene.
class TweenSystem : public System {
public:
    static constexpr size_t kDefaultTweens = 256;
    static constexpr size_t kDefaultSequences = 16;

    TweenSystem(Engine& engine, size_t tweenCapacity = kDefaultTweens,
                size_t sequenceCapacity = kDefaultSequences);
    ~TweenSystem() override;
    // The engine's tween system, added with the default pools if it has none yet.
    static TweenSystem& of(Engine& engine);
    static TweenSystem& install(Engine& engine, size_t tweenCapacity, size_t sequenceCapacity);

    void tweens(Engine& engine) override;

    size_t activeTweens() const;     // waiting, playing or paused
    size_t activeSequences() const;  // not killed
    size_t tweenCapacity() const;    // slots in the pool

    tween::detail::TweenPool& pool() { return *pool_; }

private:
    std::unique_ptr<tween::detail::TweenPool> pool_;
};

}  // namespace bw
