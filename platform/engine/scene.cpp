/*
 * Keeps the tree of transforms and the on/off state of objects and components, and runs methods
 * bound by name. World matrices are cached: a setter writes local values and marks the subtree
 * dirty, and the next read recomputes what it needs. Changes also raise counters and notify a
 * watcher, so that others can notice them without comparing matrices. Activation is left to the
 * engine, and only for built objects; before that, the setters just record flags.
 */
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine.h"

namespace bw {

// The demangler allocates its result with malloc, hence the free, which accepts null too.
// "N2bw9TransformE" becomes "bw::Transform"; a name it can't parse comes back unchanged.
std::string demangledTypeName(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : mangled;
    std::free(d);
    return out;
}

void Event::Invoke() {
    // Targets and listeners may change what the event holds; walk a fixed count.
    size_t n = targets.size();
    for (size_t i = 0; i < n && i < targets.size(); ++i) {
        auto& t = targets[i];
        // A destroyed component reads as null here, so its binding is skipped.
        auto* c = static_cast<Component*>(t.component.object());
        if (c && t.method) t.method->call(c, t.arg);
    }
    size_t m = listeners.size();
    for (size_t i = 0; i < m && i < listeners.size(); ++i) {
        // The copy keeps the callable alive if the listener clears or grows the list while it
        // runs.
        auto f = listeners[i];
        f();
    }
}

// --- Transform ---------------------------------------------------------------------------------

const Mat4& Transform::world() const {
    // The parent is brought up to date first, so a clean transform has clean ancestors;
    // markDirty() relies on this.
    if (dirty_) {
        Mat4 local = Mat4::trs(localPos_, localRot_, localScale_);
        world_ = parent_ ? parent_->world() * local : local;
        dirty_ = false;
    }
    return world_;
}

void Transform::markDirty() {
    // Raised even when the matrix is already dirty, so two moves without a read between them still
    // count as changes.
    ++version_;
    if (treeWatched_) ++owner_.engine_.treeChanges_;
    reportChange();
    if (dirty_) {
        // Children may still hold clean matrices computed from an older parent state only if they
        // were read after this transform went dirty, which cannot happen: reading a child reads
        // the parent first. So a dirty parent means dirty children too.
        for (auto* c : children_)
            if (!c->dirty_) c->markDirty();
        return;
    }
    dirty_ = true;
    for (auto* c : children_) c->markDirty();
}

// One report is made, then none until takeChange() arms it again, however often the transform
// moves in between.
void Transform::reportChange() {
    if (watch_ && !changeReported_) {
        changeReported_ = true;
        watch_->transformChanged(*this);
    }
}

// The tag is updated even when the watcher stays the same. A new watcher gets a report at once, so
// it starts from the current state.
void Transform::setWatch(TransformWatch* w, int tag) {
    watchTag_ = tag;
    if (w == watch_) return;
    changeReported_ = false;
    watch_ = w;
    reportChange();
}

// Reading the matrix is part of arming the report: it cleans this transform and its ancestors.
// Were they left dirty, a later move of a parent would stop at the dirty flags and never reach
// this one.
void Transform::takeChange() {
    changeReported_ = false;
    world();
}

// The watcher is called here, so it must still exist or have been taken off with setWatch()
// before.
Transform::~Transform() {
    if (watch_) watch_->transformGone(*this);
}

// The sum covers the ancestors, so moving a parent shows up here as well: own 3, parent 2 and
// grandparent 1 give 6. Only a difference between two readings has meaning, not its size.
uint64_t Transform::version() const {
    uint64_t v = version_;
    for (auto* p = parent_; p; p = p->parent_) v += p->version_;
    return v;
}

void Transform::setLocalPosition(Vec3 p) {
    localPos_ = p;
    markDirty();
}
void Transform::setLocalRotation(Quat q) {
    localRot_ = q.normalized();
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

// Built from the local rotations, not from the matrix, so scale can't distort it. Parents multiply
// from the left.
Quat Transform::rotation() const {
    Quat q = localRot_;
    for (auto* p = parent_; p; p = p->parent_) q = p->localRot_ * q;
    return q;
}

// A product per axis that ignores rotation, so it is only approximate when a turned child sits
// under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (auto* p = parent_; p; p = p->parent_) s = scale(s, p->localScale_);
    return s;
}

Vec3 Transform::localPositionOf(Vec3 p) const {
    return parent_ ? parent_->world().inverseTransformPoint(p) : p;
}

Quat Transform::localRotationOf(Quat q) const {
    return parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
}

void Transform::setPosition(Vec3 p) {
    localPos_ = localPositionOf(p);
    markDirty();
}

void Transform::setRotation(Quat q) {
    localRot_ = localRotationOf(q);
    markDirty();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    // Both worked out from the parent's placement, which neither changes: the subtree is marked
    // changed once, not twice (the physics writes every moving body back this way).
    localPos_ = localPositionOf(p);
    localRot_ = localRotationOf(q);
    markDirty();
}

// A local step is turned by the rotation but not scaled, so its length stays in world units.
void Transform::Translate(Vec3 d, bool worldSpace) {
    setPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(Vec3 eulerDeg, bool worldSpace) {
    Quat r = Quat::euler(eulerDeg);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRot_ * r);
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = Quat::angleAxis(degrees, axis);
    Vec3 p = position();
    // The offset from the point is turned and the object turns with it. Half a turn about the y
    // axis through (1,0,0) takes (3,0,0) to (-1,0,0).
    setPositionAndRotation(point + r * (p - point), r * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it is.
    if (d.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(d, up));
}

// Walks down one name per step: "Arm/Hand" looks for Arm among the children, then Hand among
// Arm's. The first sibling with a matching name is taken with no going back, so a later Arm that
// does have a Hand is not tried. Inactive objects are found too, and an empty path gives this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->owner_.name() == part && !c->owner_.destroyQueued_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

size_t Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& list = parent_->children_;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == this) return i;
        return 0;
    }
    // Objects without a parent are ordered by the engine's list of roots.
    auto& roots = owner_.engine().roots_;
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == &owner_) return i;
    return 0;
}

void Transform::SetSiblingIndex(size_t i) {
    if (!parent_) return;
    if (parent_->treeWatched_) ++owner_.engine_.treeChanges_;
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so the index counts the remaining siblings: with three children,
    // asking for 3 or more gives 2, the last place. SetAsLastSibling() relies on this.
    i = std::min(i, list.size());
    list.insert(list.begin() + static_cast<long>(i), this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size());
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    for (auto* q = p; q; q = q->parent_)
        if (q == this) return;  // never parent an object under its own descendant
    Vec3 wp;
    Quat wr;
    Vec3 ws;
    // World values have to be read before the links change, since they are worked out through the
    // old parent.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    // version() adds up the versions along the chain of parents; with the chain changing, the sum
    // could come back to a value already seen. Carrying the old parents' part over keeps it rising.
    for (auto* q = parent_; q; q = q->parent_) version_ += q->version_;
    Engine& e = owner_.engine();
    if (treeWatched_ || (parent_ && parent_->treeWatched_) || (p && p->treeWatched_)) ++e.treeChanges_;
    e.detachFromParent(&owner_);
    parent_ = p;
    if (p) {
        p->children_.push_back(this);
        // A child follows its parent's scene.
        owner_.scene_ = p->owner_.scene_;
    } else {
        e.roots_.push_back(&owner_);
    }
    if (worldPositionStays) {
        if (p) {
            localPos_ = p->world().inverseTransformPoint(wp);
            localRot_ = (p->rotation().inverse() * wr).normalized();
            // Dividing by the parent's scale undoes it: world 6 under a parent of 3 gives local 2.
            // On an axis where the parent's scale is zero, the world value is kept to avoid the
            // division.
            Vec3 ps = p->lossyScale();
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localPos_ = wp;
            localRot_ = wr;
            localScale_ = ws;
        }
    }
    // Clearing the flag sends markDirty() down its full path, which marks all children and not
    // just the clean ones.
    dirty_ = false;
    markDirty();
    // The new parent may be switched on or off differently from the old one, so the active state
    // is worked out again.
    if (owner_.built_) e.propagateActive(&owner_);
}

// --- SceneObject -------------------------------------------------------------------------------

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    ++engine_.layerChanges_;
    // Nothing moved, but the watcher hears of a layer change through the same report.
    transform_.reportChange();
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (transform_.treeWatched_ || (transform_.parent_ && transform_.parent_->treeWatched_))
        ++engine_.treeChanges_;
    // Before the object is built only the flag is stored, and no component hooks run from here.
    if (built_) engine_.propagateActive(this);
}

Component* SceneObject::addComponentOfType(const ComponentType& type) {
    if (!type.create) {
        engine_.log().error("cannot add component " + type.name + ": it has no factory");
        return nullptr;
    }
    auto c = type.create();
    // Owner and type are set before activation, because engine() and callMethod() read them and
    // hooks may use both.
    c->owner_ = this;
    c->type_ = &type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (transform_.treeWatched_) ++engine_.treeChanges_;
    if (built_ && activeInHierarchy_) engine_.activateComponent(raw);
    return raw;
}

// Gives the first match in the order of adding, passing over components already queued for
// destruction.
Component* SceneObject::componentOfType(const ComponentType& type) const {
    for (auto& c : components_)
        if (!c->destroyQueued_ && type.isInstance(c.get())) return c.get();
    return nullptr;
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (auto* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

// --- Component ---------------------------------------------------------------------------------

Component::~Component() = default;

Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_->built_ || destroyQueued_) return;
    Engine& e = owner_->engine();
    if (on && owner_->activeInHierarchy_) {
        if (!awoken_) {
            // Set before the call, so that Awake() runs once even if it switches the component off
            // and on.
            awoken_ = true;
            Awake();
        }
        // Awake() may have switched the component or its object off, or already brought it live,
        // so the conditions are tested again.
        if (enabled_ && owner_->activeInHierarchy_ && !live_) e.enableComponent(this);
    } else if (!on && live_) {
        e.disableComponent(this);
    }
}

void Component::Invoke(std::string_view method, float delay) {
    engine().scheduleCall(this, method, delay, 0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    // A rate of zero or less is passed as 0, the same as a single Invoke().
    engine().scheduleCall(this, method, delay, rate > 0 ? rate : 0);
}

void Component::CancelInvoke() { engine().cancelCalls(this, {}, true); }
void Component::CancelInvoke(std::string_view method) { engine().cancelCalls(this, method, false); }
bool Component::IsInvoking() const { return owner_->engine().hasCalls(this, {}, true); }
bool Component::IsInvoking(std::string_view method) const {
    return owner_->engine().hasCalls(this, method, false);
}

// The argument's kind is not compared with the method's: an int method called with ofFloat(2.7f)
// receives 2. False means that the component has no type or the type has no such method.
bool Component::callMethod(std::string_view method, const MethodArg& arg) {
    const MethodInfo* m = type_ ? type_->methods.find(method) : nullptr;
    if (!m) return false;
    m->call(this, arg);
    return true;
}

}  // namespace bw
