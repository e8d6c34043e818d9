#include <algorithm>

#include "detail/pose_clips.h"
#include "render.h"

namespace bw {

namespace {
constexpr float kBlendSeconds = 0.25f;  // cross-fade between states, s
constexpr int kSelf = static_cast<int>(render::detail::PosePart::Self);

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

bool Animator::enterState(std::string_view name, bool restart) {
    int idx = render::detail::findClip(controller, name);
    if (idx < 0) return false;
    if (idx == clip_ && !restart) return true;
    prevClip_ = clip_;
    prevTime_ = time_;
    clip_ = idx;
    time_ = 0;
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
    for (int i = 0; i < kParts; ++i) {
        Part& p = parts_[i];
        p.object = slots[i];
        if (SceneObject* o = p.object.get()) {
            p.restPosition = o->transform().localPosition();
            p.restRotation = o->transform().localRotation();
            p.restScale = o->transform().localScale();
        }
    }
    bound_ = true;
}

void Animator::Start() {
    if (!bound_) bindParts();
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

void Animator::LateUpdate() {
    if (!bound_) bindParts();
    float dt = engine().time().deltaTime * speed;
    time_ += dt;
    prevTime_ += dt;
    if (blend_ < 1.0f) blend_ = std::min(1.0f, blend_ + dt / kBlendSeconds);
    applyPose();
}

void Animator::applyPose() {
    struct Acc {
        Vec3 euler;  // degrees
        float posY = 0;
        float scaleY = 0;
        float scaleAll = 0;
        uint8_t mask = 0;
    } acc[kParts];
    auto add = [&](int clipIndex, float t, float w) {
        if (clipIndex < 0 || w <= 0) return;
        const render::detail::PoseClip& c = render::detail::clipAt(clipIndex);
        for (int i = 0; i < c.trackCount; ++i) {
            const render::detail::PoseTrack& tr = c.tracks[i];
            float v = render::detail::evaluate(tr, t) * w;
            Acc& a = acc[static_cast<int>(tr.part)];
            switch (tr.channel) {
                case render::detail::PoseChannel::RotX:
                    a.euler.x += v, a.mask |= kRotation;
                    break;
                case render::detail::PoseChannel::RotY:
                    a.euler.y += v, a.mask |= kRotation;
                    break;
                case render::detail::PoseChannel::RotZ:
                    a.euler.z += v, a.mask |= kRotation;
                    break;
                case render::detail::PoseChannel::PosY:
                    a.posY += v, a.mask |= kPosition;
                    break;
                case render::detail::PoseChannel::ScaleY:
                    a.scaleY += v, a.mask |= kScale;
                    break;
                case render::detail::PoseChannel::ScaleAll:
                    a.scaleAll += v, a.mask |= kScale;
                    break;
            }
        }
    };
    add(clip_, time_, blend_);
    if (blend_ < 1.0f) add(prevClip_, prevTime_, 1.0f - blend_);
    for (int i = 0; i < kParts; ++i) {
        Part& p = parts_[i];
        SceneObject* o = p.object.get();
        if (!o) continue;
        const Acc& a = acc[i];
        // Channels no clip drives any more go back to rest once; untouched ones stay the game's.
        if (p.written & ~a.mask) restore(p, static_cast<uint8_t>(p.written & ~a.mask));
        Transform& t = o->transform();
        if (a.mask & kRotation) t.setLocalRotation(p.restRotation * Quat::euler(a.euler));
        if (a.mask & kPosition) t.setLocalPosition(p.restPosition + Vec3{0, a.posY, 0});
        if (a.mask & kScale) {
            float s = 1.0f + a.scaleAll;
            t.setLocalScale({p.restScale.x * s, p.restScale.y * s * (1.0f + a.scaleY), p.restScale.z * s});
        }
        p.written |= a.mask;
    }
}

}  // namespace bw
