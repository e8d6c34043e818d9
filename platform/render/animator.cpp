/*
 * Plays clips on child objects whose names match known body parts. Triggers, bools and Play go
 * through enterState, which picks a clip of the controller and cross-fades from the one before, if
 * any. LateUpdate advances both clip times and the fade; when the figure may be in view, valuesAt
 * sums the clips' weighted offsets and applyPose lays them over the rest pose that bindParts
 * recorded. The written bits of a part mark the channels the animator has changed, so just those
 * are put back when no clip drives them or the component is disabled.
 */
#include <algorithm>

#include "detail/frustum.h"
#include "detail/pose_clips.h"
#include "render.h"

namespace bw {

namespace {
constexpr float kBlendSeconds = 0.25f;  // cross-fade between states, s
constexpr int kSelf = static_cast<int>(render::detail::PosePart::Self);
// A figure's bounds for the view test: a sphere about its middle, grown by a margin that keeps
// the shadows of figures just outside the view and the camera's next placement covered.
constexpr float kFigureCentre = 0.9f;         // m above the root
constexpr float kFigureRadius = 1.2f;         // m, arms raised included
constexpr float kViewMargin = 3.0f;           // m
constexpr float kViewMarginPerMetre = 0.05f;  // m more for each m away from the camera

// Walks depth first and keeps the first object found for each part. Children that match no part
// are still searched, which lets parts sit under plain grouping objects.
void bindChildren(Transform& t, Ref<SceneObject>* slots) {
    for (Transform* c : t.children()) {
        render::detail::PosePart p = render::detail::partOfName(c->gameObject().name());
        if (p != render::detail::PosePart::Count) {
            auto& slot = slots[static_cast<int>(p)];
            if (!slot) slot = &c->gameObject();
        }
        bindChildren(*c, slots);
    }
}
}  // namespace

void Animator::fields(Fields<Animator>& f) {
    f("controller", &Animator::controller);
    f("defaultState", &Animator::defaultState);
    f("speed", &Animator::speed);
}

void Animator::methods(Methods<Animator>& m) {
    m("SetTrigger", &Animator::SetTrigger);
    m("ResetTrigger", &Animator::ResetTrigger);
    m("Play", &Animator::Play);
}

// Returns false, changing nothing, when the controller has no such state. Asking for the clip
// already playing succeeds and leaves its time alone unless restart is set, so calling Play every
// frame does not hold the clip at its first moment.
bool Animator::enterState(std::string_view name, bool restart) {
    int idx = render::detail::findClip(controller, name);
    if (idx < 0) return false;
    if (idx == clip_ && !restart) return true;
    prevClip_ = clip_;
    prevTime_ = time_;
    clip_ = idx;
    time_ = 0;
    // With no clip before it the new one starts at full weight; otherwise it starts at 0 and
    // LateUpdate raises it.
    blend_ = prevClip_ >= 0 ? 0.0f : 1.0f;
    state_ = render::detail::clipAt(idx).state;
    return true;
}

void Animator::SetTrigger(const std::string& name) {
    if (!enterState(name, false)) engine().log().debug("animator: no state for trigger \"" + name + "\"");
}

void Animator::ResetTrigger(const std::string&) {
    // Triggers are taken at once by the state of the same name, so none is ever left pending.
}

void Animator::SetBool(const std::string& name, bool value) {
    auto it = std::find_if(bools_.begin(), bools_.end(), [&](auto& b) { return b.first == name; });
    if (it == bools_.end())
        bools_.emplace_back(name, value);
    else
        it->second = value;
    if (value) {
        enterState(name, false);
    } else if (render::detail::equalsIgnoreCase(state_, name)) {
        const char* def =
            defaultState.empty() ? render::detail::defaultStateOf(controller) : defaultState.c_str();
        if (def) enterState(def, false);
    }
}

bool Animator::GetBool(const std::string& name) const {
    for (auto& b : bools_)
        if (b.first == name) return b.second;
    return false;
}

void Animator::Play(const std::string& state) {
    if (!enterState(state, false))
        engine().log().warning("animator on " + gameObject()->path() + ": no state \"" + state +
                               "\" in controller \"" + controller + "\"");
}

bool Animator::IsInState(std::string_view state) const {
    return render::detail::equalsIgnoreCase(state_, state);
}

int Animator::boundPartCount() const {
    int n = 0;
    for (int i = 0; i < kSelf; ++i)
        if (parts_[i].object) ++n;
    return n;
}

void Animator::bindParts() {
    Ref<SceneObject> slots[kParts];
    bindChildren(transform(), slots);
    slots[kSelf] = gameObject();
    // Only a named child part makes this a figure; an object with just its own Self slot skips the
    // view test in inSight.
    figure_ = false;
    for (int i = 0; i < kSelf; ++i)
        if (slots[i]) figure_ = true;
    for (int i = 0; i < kParts; ++i) {
        Part& p = parts_[i];
        p.object = slots[i];
        if (SceneObject* o = p.object.get()) {
            // The rest pose is whatever placement the part has now, so no animated offset may be
            // on it when this runs; OnDisable takes the offsets off before a re-enable binds
            // again.
            p.restPosition = o->transform().localPosition();
            p.restRotation = o->transform().localRotation();
            p.restScale = o->transform().localScale();
        }
    }
    bound_ = true;
}

void Animator::Start() {
    if (!bound_) bindParts();
    // A state entered by a trigger, bool or Play before Start is kept instead of the default.
    if (state_.empty()) {
        const char* def =
            defaultState.empty() ? render::detail::defaultStateOf(controller) : defaultState.c_str();
        if (!def || !enterState(def, false))
            engine().log().warning("animator on " + gameObject()->path() + ": controller \"" + controller +
                                   "\" has no state \"" + (def ? def : "") + "\"");
    }
}

void Animator::OnEnable() {
    // A re-enabled animator takes the parts' current placement as their rest pose again.
    if (bound_) bindParts();
}

void Animator::OnDisable() { restorePose(); }

void Animator::restore(Part& p, uint8_t bits) {
    SceneObject* o = p.object.get();
    if (!o) return;
    Transform& t = o->transform();
    if (bits & kPosition) t.setLocalPosition(p.restPosition);
    if (bits & kRotation) t.setLocalRotation(p.restRotation);
    if (bits & kScale) t.setLocalScale(p.restScale);
    p.written &= static_cast<uint8_t>(~bits);
}

void Animator::restorePose() {
    for (Part& p : parts_) restore(p, p.written);
}

// The times advance even when the pose is skipped, so a figure coming back into view is at the
// right moment. The speed scales the fade too: at speed 2 it lasts 0.125 s instead of 0.25 s.
void Animator::LateUpdate() {
    if (!bound_) bindParts();
    float dt = engine().time().deltaTime * speed;
    time_ += dt;
    prevTime_ += dt;
    if (blend_ < 1.0f) blend_ = std::min(1.0f, blend_ + dt / kBlendSeconds);
    if (inSight()) applyPose();
}

// Errs towards posing: with no view known, or close to the camera, the planes are not tested at
// all. At 40 m the tested radius is 1.2 + 3 + 0.05 * 40 = 6.2 m.
bool Animator::inSight() {
    if (!figure_) return true;
    if (!world_) world_ = RenderWorld::find(engine());
    const RenderWorld::FigureView* view = world_ ? world_->figureView() : nullptr;
    if (!view) return true;
    Vec3 centre = transform().position() + Vec3{0, kFigureCentre, 0};
    float distance = (centre - view->eye).length();
    if (distance <= kNearRadius) return true;
    return render::detail::sphereVisible(view->planes, centre,
                                         kFigureRadius + kViewMargin + kViewMarginPerMetre * distance);
}

// The clips' values at one moment, before a figure's rest placement is applied: the same for every
// figure that plays the same clips at the same times (pedestrians that started together), so each
// clip keeps the last one worked out and figures asking for the same moment share it.
struct Animator::Values {
    int clip = -1, prevClip = -1;
    float time = 0, prevTime = 0, blend = 1;
    Quat rotation[kParts];
    float posY[kParts] = {};
    float scaleAll[kParts] = {};
    float scaleY[kParts] = {};
    uint8_t mask[kParts] = {};

    // Times must match exactly. At full blend the previous clip has no weight, so its index and
    // time may differ.
    bool isAt(int c, float t, float b, int pc, float pt) const {
        return clip == c && time == t && blend == b && (b >= 1.0f || (prevClip == pc && prevTime == pt));
    }
};

// The result may lie in a shared slot that a later call on this thread overwrites, so it must be
// used before the next request.
const Animator::Values& Animator::valuesAt(int clip, float time, float blend, int prevClip, float prevTime) {
    static const Values kNone;
    if (clip < 0 && (blend >= 1.0f || prevClip < 0)) return kNone;
    // One slot a clip, per thread: engines on other threads never share one.
    thread_local Values memo[render::detail::kClipCount];
    Values& v = memo[clip >= 0 ? clip : prevClip];
    if (v.isAt(clip, time, blend, prevClip, prevTime)) return v;
    v.clip = clip, v.time = time, v.blend = blend, v.prevClip = prevClip, v.prevTime = prevTime;
    Vec3 euler[kParts];  // degrees
    for (int i = 0; i < kParts; ++i) {
        euler[i] = {};
        v.posY[i] = v.scaleAll[i] = v.scaleY[i] = 0;
        v.mask[i] = 0;
    }
    // Offsets add up by weight, angles in degrees before they become a quaternion. With 40 degrees
    // in the new clip at blend 0.25 and 20 in the old, the part gets 40 * 0.25 + 20 * 0.75 = 25. A
    // channel that one clip lacks fades from or to an offset of 0, which is the rest pose.
    auto add = [&](int clipIndex, float t, float w) {
        if (clipIndex < 0 || w <= 0) return;
        const render::detail::PoseClip& c = render::detail::clipAt(clipIndex);
        for (int i = 0; i < c.trackCount; ++i) {
            const render::detail::PoseTrack& tr = c.tracks[i];
            float x = render::detail::evaluate(tr, t) * w;
            int p = static_cast<int>(tr.part);
            switch (tr.channel) {
                case render::detail::PoseChannel::RotX:
                    euler[p].x += x, v.mask[p] |= kRotation;
                    break;
                case render::detail::PoseChannel::RotY:
                    euler[p].y += x, v.mask[p] |= kRotation;
                    break;
                case render::detail::PoseChannel::RotZ:
                    euler[p].z += x, v.mask[p] |= kRotation;
                    break;
                case render::detail::PoseChannel::PosY:
                    v.posY[p] += x, v.mask[p] |= kPosition;
                    break;
                case render::detail::PoseChannel::ScaleY:
                    v.scaleY[p] += x, v.mask[p] |= kScale;
                    break;
                case render::detail::PoseChannel::ScaleAll:
                    v.scaleAll[p] += x, v.mask[p] |= kScale;
                    break;
            }
        }
    };
    add(clip, time, blend);
    if (blend < 1.0f) add(prevClip, prevTime, 1.0f - blend);
    for (int i = 0; i < kParts; ++i)
        v.rotation[i] = (v.mask[i] & kRotation) ? Quat::euler(euler[i]) : Quat::identity();
    return v;
}

void Animator::applyPose() {
    const Values& v = valuesAt(clip_, time_, blend_, prevClip_, prevTime_);
    for (int i = 0; i < kParts; ++i) {
        Part& p = parts_[i];
        SceneObject* o = p.object.get();
        if (!o) continue;
        uint8_t mask = v.mask[i];
        // Channels no clip drives any more go back to rest once; untouched ones stay the game's.
        if (p.written & ~mask) restore(p, static_cast<uint8_t>(p.written & ~mask));
        Transform& t = o->transform();
        // Each channel is worked out from the rest value, not the present one, so offsets do not
        // pile up from frame to frame.
        if (mask & kRotation) t.setLocalRotation(p.restRotation * v.rotation[i]);
        if (mask & kPosition) t.setLocalPosition(p.restPosition + Vec3{0, v.posY[i], 0});
        if (mask & kScale) {
            // Scale offsets are relative, 0 meaning no change: a rest height of 2 with scaleAll
            // 0.5 and scaleY -0.2 gives 2 * 1.5 * 0.8 = 2.4.
            float s = 1.0f + v.scaleAll[i];
            t.setLocalScale({p.restScale.x * s, p.restScale.y * s * (1.0f + v.scaleY[i]), p.restScale.z * s});
        }
        p.written |= mask;
    }
}

}  // namespace bw
