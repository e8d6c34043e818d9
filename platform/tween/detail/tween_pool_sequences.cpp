// Sequences: steps run one after another on the sequence's clock, the time left over by a step that
// ends going on into the next one in the same frame.
#include <algorithm>
#include <string>

#include "platform/tween/detail/tween_pool.h"

namespace bw::tween::detail {

namespace {
constexpr double kTimeEps = 1e-6;        // s
constexpr int kMaxStepsPerFrame = 1024;  // steps one sequence may pass in a frame (zero-length loops)
}  // namespace

TweenSequence TweenPool::createSequence(SceneObject* owner) {
    if (owner && owner->destroyed()) return {};
    uint32_t i;
    if (!seqFree_.empty()) {
        i = seqFree_.back();
        seqFree_.pop_back();
    } else {
        // The size is read before the new slot is added, so it names the old capacity: with 16
        // slots all taken, the 17th sequence logs "more than 16". The flag keeps this to one
        // warning per pool.
        if (!grewSequences_) {
            grewSequences_ = true;
            engine_.log().warning(
                "Tweens: more than " + std::to_string(seqs_.size()) +
                " sequences at once; the pool grows (reserve more with TweenSystem::install)");
        }
        seqs_.emplace_back();
        seqs_.back().steps.reserve(8);
        // Both index lists get room for every slot now, so handing slots back and forth later
        // needs no allocation.
        seqFree_.reserve(seqs_.size());
        seqActive_.reserve(seqs_.size());
        i = static_cast<uint32_t>(seqs_.size() - 1);
    }
    SeqSlot& q = seqs_[i];
    q.used = true;
    q.killed = false;
    // Remembered apart from owner, because a destroyed owner and no owner at all both read as null
    // later, and only the first must end the sequence.
    q.bound = owner != nullptr;
    q.owner = owner;
    q.steps.clear();
    ++q.epoch;
    q.cursor = 0;
    q.stepBegun = false;
    q.intervalLeft = 0;
    q.loops = 1;
    q.playsDone = 0;
    q.autoKill = true;
    q.ignoreTimeScale = false;
    q.playing = false;
    q.startFrame = 0;
    q.complete = TweenCall{};
    q.missingLogged = false;
    seqActive_.push_back(i);
    TweenSequence h;
    h.pool_ = token_;
    h.index_ = i;
    h.generation_ = q.generation;
    return h;
}

// Turns a handle's index and generation into its slot, or null when the sequence was killed or the
// slot has since been released and reused.
SeqSlot* TweenPool::sequence(uint32_t index, uint32_t generation) {
    if (index >= seqs_.size()) return nullptr;
    SeqSlot& q = seqs_[index];
    return q.used && !q.killed && q.generation == generation ? &q : nullptr;
}

const SeqSlot* TweenPool::sequence(uint32_t index, uint32_t generation) const {
    return const_cast<TweenPool*>(this)->sequence(index, generation);
}

void TweenPool::appendStep(SeqSlot& q, SeqStep&& step) {
    q.steps.push_back(std::move(step));
    // Only an idle sequence is stamped with the current frame, which makes it wait until the next
    // one; appending to a playing sequence does not hold it up.
    if (!q.playing) {
        q.playing = true;
        q.startFrame = engine_.time().frameCount;
    }
}

// Only marks the slot; releaseSequence is what returns it to the free list. Intervals set
// stepBegun too, so the step type is checked before stopping a tween.
void TweenPool::killSequence(SeqSlot& q) {
    if (!q.used || q.killed) return;
    q.killed = true;
    q.playing = false;
    if (q.stepBegun && q.cursor < q.steps.size() && q.steps[q.cursor].type == SeqStep::Type::Tween)
        stop(q.stepTween, q.stepTweenGeneration);
}

void TweenPool::releaseSequence(uint32_t index) {
    SeqSlot& q = seqs_[index];
    q.used = false;
    q.killed = false;
    // The new generation makes old handles to this slot fail their lookup. Zero is skipped on
    // wrap-around because it is what a default handle carries.
    if (++q.generation == 0) q.generation = 1;
    q.owner.reset();
    q.steps.clear();
    ++q.epoch;
    q.complete = TweenCall{};
    seqFree_.push_back(index);
}

size_t TweenPool::activeSequences() const {
    size_t n = 0;
    for (uint32_t i : seqActive_)
        if (seqs_[i].used && !seqs_[i].killed) ++n;
    return n;
}

void TweenPool::fireSequenceComplete(uint32_t index) {
    SeqSlot& q = seqs_[index];
    const uint32_t gen = q.generation;
    // Moved out while it runs: the call may append steps or set a new completion.
    TweenCall call = std::move(q.complete);
    // The reset is needed because TweenName keeps its text inline, so a move leaves the method
    // name behind; any() would then stay true and the call would not be put back below.
    q.complete = TweenCall{};
    if (!call.method.empty()) callByName(call, q.owner, call.arg, q.missingLogged);
    if (call.fn && q.generation == gen && !q.killed) call.fn();
    // Put back so that a kept sequence can complete again with the same call, unless the call has
    // just set another.
    if (q.generation == gen && q.used && !q.complete.any()) q.complete = std::move(call);
}

void TweenPool::advanceSequence(uint32_t index, double gameDt, double realDt, uint64_t frame) {
    SeqSlot& q = seqs_[index];
    const uint32_t gen = q.generation;
    // Checked again after anything that can run user calls, since those may kill this sequence.
    auto ok = [&] { return q.used && !q.killed && q.generation == gen; };
    if (!ok()) return;
    if (q.bound) {
        SceneObject* o = q.owner.get();
        if (!o) {  // the owner is gone: end without a word
            killSequence(q);
            return;
        }
        if (!o->activeInHierarchy()) return;
    }
    // No time is used up while the owner is inactive or the clock stands still, so a half-finished
    // step resumes where it was.
    if (!q.playing || q.startFrame == frame) return;
    double t = q.ignoreTimeScale ? realDt : gameDt;
    if (t <= 0) return;

    // Starting the next play costs a pass as well: an endless sequence of one callback makes 512
    // calls, then leaves the loop until the next frame.
    for (int guard = 0; guard < kMaxStepsPerFrame && ok(); ++guard) {
        if (q.cursor >= q.steps.size()) {
            ++q.playsDone;
            if (!q.steps.empty() && (q.loops < 0 || q.playsDone < q.loops)) {
                q.cursor = 0;
                q.stepBegun = false;
                continue;
            }
            // The list is emptied and playing cleared before the completion call, so steps
            // appended by that call form a fresh list that starts next frame. They also set
            // playing again, which spares the sequence from auto-kill below.
            q.playing = false;
            q.steps.clear();
            ++q.epoch;
            q.cursor = 0;
            q.playsDone = 0;
            q.stepBegun = false;
            fireSequenceComplete(index);
            if (ok() && q.autoKill && !q.playing) killSequence(q);
            return;
        }
        const size_t c = q.cursor;
        SeqStep& st = q.steps[c];
        switch (st.type) {
            case SeqStep::Type::Call: {
                const uint32_t epoch = q.epoch;
                TweenCall call = std::move(st.call);  // the call may append steps (and move the list)
                q.cursor = c + 1;
                if (!call.method.empty()) callByName(call, q.owner, call.arg, q.missingLogged);
                if (call.fn && ok()) call.fn();
                // The call goes back for later plays, found by index because the list may have
                // moved. The epoch changes whenever the steps are cleared, so a call never lands
                // in a different list.
                if (ok() && q.epoch == epoch && c < q.steps.size()) q.steps[c].call = std::move(call);
                continue;
            }
            case SeqStep::Type::Interval:
                if (!q.stepBegun) {
                    q.intervalLeft = st.seconds;
                    q.stepBegun = true;
                }
                // With 0.010 s left and a 0.016 s frame, the wait ends and 0.006 s goes on to the
                // next step. The slack lets a wait end despite tiny rounding errors, and max keeps
                // the remainder from going negative.
                if (t + kTimeEps < q.intervalLeft) {
                    q.intervalLeft -= t;
                    return;
                }
                t = std::max(0.0, t - q.intervalLeft);
                q.cursor = c + 1;
                q.stepBegun = false;
                continue;
            case SeqStep::Type::Tween:
                break;
        }
        if (!q.stepBegun) {
            SceneObject* obj = st.object.get();
            if (!obj) {  // its object is gone: the step is skipped
                q.cursor = c + 1;
                continue;
            }
            // A sequence that plays once hands the step its settings; a looping one keeps them.
            uint32_t ti = q.loops == 1 ? createSlot(obj, true, st.kind, std::move(st.args), true)
                                       : createSlot(obj, true, st.kind, st.args, true);
            q.stepTween = ti;
            q.stepTweenGeneration = slots_[ti].generation;
            q.stepBegun = true;
        }
        double rest = t;
        bool ended = true;
        // If the step's tween was stopped from elsewhere, it counts as ended and the whole of t
        // passes to the next step.
        if (alive(slots_[q.stepTween], q.stepTweenGeneration)) ended = advance(q.stepTween, t, rest);
        if (!ok() || !ended) return;
        t = rest;
        q.cursor = c + 1;
        q.stepBegun = false;
    }
}

}  // namespace bw::tween::detail
