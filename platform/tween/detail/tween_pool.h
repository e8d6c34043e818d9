// The tween system's storage and rules: tween and sequence slots in pools that never move (a deque),
// the list of live tweens in the order they started, the frame walk, the kinds' targets and how each
// kind writes its object.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/tween/tween.h"

namespace bw::tween::detail {

enum class SlotState : uint8_t { Free, Delay, Playing, Ended };

// Which calls of a tween; also the index of its "missing method" flags.
enum class CallKind : uint8_t { Start, Update, Complete, Loop };

struct TweenSlot {
    uint32_t generation = 1;
    SlotState state = SlotState::Free;
    TweenKind kind = TweenKind::value;
    bool bound = false;       // tweens an object (else an engine-wide value tween)
    bool begun = false;       // its delay is over: targets worked out, onstart called
    bool reverse = false;     // the current ping-pong play runs backwards
    bool inSequence = false;  // a sequence's step: the sequence advances it
    bool missingLogged[4] = {false, false, false, false};  // per CallKind
    Ref<SceneObject> object;
    TweenArgs args;
    uint64_t createdFrame = 0;  // frame number when it was started
    double delayLeft = 0;       // s
    double elapsed = 0;         // s into the current play
    double carry = 0;           // s left over when a play ended, spent in the next frame
    double duration = 0;        // s of one play
    int playsDone = 0;
    uint8_t axes = 0;  // axes the tween writes
    Vec3 start;        // absolute kinds: the value at progress 0
    Vec3 end;          // absolute kinds: at progress 1 (a "from" tween keeps its target here first)
    Vec3 amount;       // offset kinds: the full offset (units, scale units or degrees)
    Vec3 applied;      // offset kinds: the offset written so far
};

struct SeqStep {
    enum class Type : uint8_t { Tween, Interval, Call };
    Type type = Type::Interval;
    TweenKind kind = TweenKind::value;
    Ref<SceneObject> object;
    TweenArgs args;
    TweenCall call;
    float seconds = 0;  // intervals
};

struct SeqSlot {
    uint32_t generation = 1;
    bool used = false;
    bool killed = false;  // goes at the next compaction
    bool bound = false;   // has an owner
    Ref<SceneObject> owner;
    std::vector<SeqStep> steps;
    uint32_t epoch = 0;  // changes whenever the steps are cleared
    size_t cursor = 0;   // the step being run
    bool stepBegun = false;
    uint32_t stepTween = 0, stepTweenGeneration = 0;  // the running step's tween
    double intervalLeft = 0;                          // s
    int loops = 1;                                    // plays in all; -1 endless
    int playsDone = 0;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    bool playing = false;
    uint64_t startFrame = 0;  // frame in which it last began playing
    TweenCall complete;
    bool missingLogged = false;
};

class TweenPool {
public:
    TweenPool(Engine& engine, size_t tweens, size_t sequences);
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    Engine& engine() { return engine_; }

    // --- Tweens ---
    Tween start(SceneObject* obj, TweenKind kind, const TweenArgs& args);
    Tween startUnbound(const TweenArgs& args);
    bool isActive(uint32_t index, uint32_t generation) const;
    void stop(uint32_t index, uint32_t generation);
    void stopObject(const SceneObject* obj, bool includeChildren);
    void stopByName(const SceneObject* obj, std::string_view name);  // obj null: every object
    int count(const SceneObject* obj) const;                         // obj null: all tweens
    size_t activeTweens() const;
    size_t capacity() const { return slots_.size(); }

    // --- Sequences ---
    TweenSequence createSequence(SceneObject* owner);
    SeqSlot* sequence(uint32_t index, uint32_t generation);
    const SeqSlot* sequence(uint32_t index, uint32_t generation) const;
    void appendStep(SeqSlot& q, SeqStep&& step);
    void killSequence(SeqSlot& q);
    size_t activeSequences() const;

    // The tween phase of one frame.
    void update();

    const std::shared_ptr<TweenPool*>& token() const { return token_; }

private:
    // Slots and lists (tween_pool.cpp).
    uint32_t acquire();
    uint32_t createSlot(SceneObject* obj, bool bound, TweenKind kind, const TweenArgs& args, bool inSequence);
    uint32_t createSlot(SceneObject* obj, bool bound, TweenKind kind, TweenArgs&& args, bool inSequence);
    void prepare(uint32_t index, SceneObject* obj, bool bound, TweenKind kind, bool inSequence);
    Tween handle(uint32_t index);
    void end(TweenSlot& s) { s.state = SlotState::Ended; }
    void release(uint32_t index);
    void compact();
    // Advances one tween by dt seconds of its clock; true when it has ended, rest = time left over.
    bool advance(uint32_t index, double dt, double& rest);
    // Calls by name and C++ callbacks (tween_pool.cpp); false when the call ended the tween.
    bool fire(TweenSlot& s, CallKind which);
    void fireUpdate(TweenSlot& s, float value);
    void callByName(const TweenCall& c, const Ref<SceneObject>& fallback, const MethodArg& arg, bool& logged);
    static bool alive(const TweenSlot& s, uint32_t generation) {
        return s.generation == generation && (s.state == SlotState::Delay || s.state == SlotState::Playing);
    }

    // Kinds (tween_pool_motion.cpp).
    void applyFrom(TweenSlot& s);
    bool begin(uint32_t index);  // false: dropped (an identical tween is running)
    bool resolveConflicts(uint32_t index);
    // Writes the object at this progress; returns what onupdate gets (the value, or the eased fraction).
    float apply(TweenSlot& s, float progress);
    void writeOffset(TweenSlot& s, Vec3 offset);
    float progressOf(const TweenSlot& s) const;

    // Sequences (tween_pool_sequences.cpp).
    void advanceSequence(uint32_t index, double gameDt, double realDt, uint64_t frame);
    void releaseSequence(uint32_t index);
    void fireSequenceComplete(uint32_t index);

    Engine& engine_;
    std::shared_ptr<TweenPool*> token_;  // handles hold a weak reference to this
    std::deque<TweenSlot> slots_;        // never moves an element, so a slot stays put during calls
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // live tweens in the order they started
    std::deque<SeqSlot> seqs_;
    std::vector<uint32_t> seqFree_;
    std::vector<uint32_t> seqActive_;
    bool grewTweens_ = false;     // the tween pool outgrew its reserve (warned once)
    bool grewSequences_ = false;  // the same for sequences
};

}  // namespace bw::tween::detail
