// Scene objects, their transforms and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "math.h"
#include "object.h"
#include "reflect.h"
#include "routine.h"

namespace bw {

class Engine;
class SceneObject;
class Transform;
class Component;

// What a trigger or collision contact tells the components of both objects.
struct Contact {
    SceneObject* other = nullptr;        // the other object
    Component* otherCollider = nullptr;  // the other side's collider component
    Vec3 point;                          // a contact point in world space (collisions)
    Vec3 normal;                         // contact normal pointing at this object
    Vec3 relativeVelocity;               // other's velocity minus this one's, m/s
    float impulse = 0;                   // N*s applied in the step (collisions)
};

// A pointer (touch or mouse) as the user interface reports it to components.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;  // screen pixels, origin bottom left
    SceneObject* target = nullptr;
};

// Description of a component class: name, factory, fields and callable methods.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    FieldTable fields;
    MethodTable methods;
    std::function<bool(const Component*)> isInstance;
};

template <class T>
const ComponentType& componentType();

// The engine's every-frame hook lists; a component's bit for each says it still overrides that hook.
enum class HookList : uint8_t { Update, Late, Fixed };
inline constexpr size_t kHookListCount = 3;
constexpr uint8_t hookBit(HookList list) { return static_cast<uint8_t>(1u << static_cast<unsigned>(list)); }

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject* gameObject() const { return owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    // Once its object's tree is built from a scene or template (its fields set), before any other
    // hook and whether or not it is switched on: the place to reserve what it will need, so that
    // switching it on later in play builds nothing.
    virtual void OnBuilt() {}
    // Hooks, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { hooks_ &= ~kFixed; }
    virtual void Update() { hooks_ &= ~kUpdate; }
    virtual void LateUpdate() { hooks_ &= ~kLate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts, delivered after the physics step to the components of both objects.
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}
    virtual void OnCollisionEnter(const Contact&) {}
    virtual void OnCollisionExit(const Contact&) {}
    // Pointer notifications from the user interface.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Application notifications.
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // Delayed calls by method name, in game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;
    // Calls a listed method now; false when the class lists no such method.
    bool callMethod(std::string_view method, const MethodArg& arg = {});

    // Timed routines owned by this component.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

private:
    friend class Engine;
    friend class SceneObject;
    static constexpr uint8_t kUpdate = hookBit(HookList::Update), kLate = hookBit(HookList::Late),
                             kFixed = hookBit(HookList::Fixed);

    SceneObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    uint8_t hooks_ = kUpdate | kLate | kFixed;  // hooks the class still overrides
    uint8_t listed_ = 0;                        // lists the component sits in
    uint32_t routineCount_ = 0;
    uint32_t invokeCount_ = 0;
};

// Told the first time a watched transform's world placement may have changed since the watcher last
// took its changes (Transform::takeChange), and when a watched transform goes away. A module that
// mirrors transforms (physics) keeps the reported ones in a list, so what did not move costs nothing.
class TransformWatch {
public:
    virtual void transformChanged(Transform& t) = 0;
    virtual void transformGone(Transform& t) = 0;

protected:
    ~TransformWatch() = default;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* p, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t i);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root();

    Vec3 localPosition() const { return localPos_; }
    Quat localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

    Vec3 position() const { return world().translation(); }
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    const Mat4& localToWorld() const { return world(); }
    Mat4 worldToLocal() const { return world().inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return world().transformPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformPoint(Vec3 p) const { return world().inverseTransformPoint(p); }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }

    void Translate(Vec3 d, bool worldSpace = false);
    // Rotates by Euler angles in degrees, about the own axes unless worldSpace.
    void Rotate(Vec3 eulerDeg, bool worldSpace = false);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 target, Vec3 up = Vec3::up());
    void LookAt(const Transform& target, Vec3 up = Vec3::up()) { LookAt(target.position(), up); }

    // Increases whenever this transform's world placement may have changed.
    uint64_t version() const;

    // One watcher at most (nullptr: none). A new watcher hears of the transform at once. The tag is
    // the watcher's own number for the transform (physics: the first collider slot on it).
    void setWatch(TransformWatch* w, int tag = -1);
    TransformWatch* watch() const { return watch_; }
    int watchTag() const { return watchTag_; }
    void setWatchTag(int tag) { watchTag_ = tag; }
    // The watcher has taken the change it heard of: the next change is reported again. Brings the
    // world placement up to date, which keeps "a watched transform that is out of date has been
    // reported" true (a parent's change reaches only the children that are up to date).
    void takeChange();
    // Reports the object as changed to the watcher without moving it (its layer changed).
    void reportChange();

    // A module that lays out a tree of objects (the UI) marks the transforms it walked: from then on
    // any change to one of them (its placement or a parent's, its children or their order, its
    // object's active state or components) and any child made, moved in or switched on or off under
    // one counts in Engine::treeChanges(). A frame that moved none of them can keep the last layout.
    void setTreeWatched(bool on) { treeWatched_ = on; }
    bool treeWatched() const { return treeWatched_; }
    ~Transform();

private:
    friend class SceneObject;
    friend class Engine;
    const Mat4& world() const;
    void markDirty();
    // The local position and rotation that place this transform at the world ones under its parent.
    Vec3 localPositionOf(Vec3 worldPosition) const;
    Quat localRotationOf(Quat worldRotation) const;

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPos_;
    Quat localRot_;
    Vec3 localScale_ = Vec3::one();
    mutable Mat4 world_;
    mutable bool dirty_ = true;
    bool changeReported_ = false;  // the watcher has heard of a change it has not taken yet
    bool treeWatched_ = false;
    uint64_t version_ = 1;
    TransformWatch* watch_ = nullptr;
    int watchTag_ = -1;
};

class SceneObject : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    // Scene the object belongs to; -1 while it survives scene changes.
    int sceneHandle() const { return scene_; }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(addComponentOfType(componentType<T>()));
    }
    Component* addComponentOfType(const ComponentType& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* componentOfType(const ComponentType& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // "Root/Child/Grandchild" path, for messages.
    std::string path() const;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class ObjectPool;

    Engine& engine_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool built_ = false;  // hooks run only once the whole tree it came with is built
    bool destroyQueued_ = false;
    int scene_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    class ObjectPool* pool_ = nullptr;  // a pooled copy's root: Destroy hands it back
    uint32_t poolLease_ = 0;            // counts the copy's outings and returns
};

// ---------------------------------------------------------------------------------------------
// Template parts.

inline Transform& Component::transform() const { return owner_->transform(); }
inline const std::string& Component::name() const { return owner_->name(); }

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}
template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}
template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : transform_.children())
        if (auto* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (auto* ch : transform_.children()) ch->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}
template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
const ComponentType& componentType() {
    static const ComponentType type = [] {
        ComponentType t;
        std::string n = demangledTypeName(typeid(T).name());
        auto pos = n.rfind("::");
        t.name = pos == std::string::npos ? n : n.substr(pos + 2);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (HasFields<T>) T::fields(t.fields);
        if constexpr (HasMethods<T>) T::methods(t.methods);
        t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        return t;
    }();
    return type;
}

template <class V>
FieldInfo FieldTable::describe(std::string name) {
    FieldInfo fi;
    fi.name = std::move(name);
    if constexpr (std::is_same_v<V, bool>) {
        fi.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<V, int>) {
        fi.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<V, float>) {
        fi.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<V, std::string>) {
        fi.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<V, Vec2>) {
        fi.kind = FieldKind::Vec2;
    } else if constexpr (std::is_same_v<V, Vec3>) {
        fi.kind = FieldKind::Vec3;
    } else if constexpr (std::is_same_v<V, Vec4>) {
        fi.kind = FieldKind::Vec4;
    } else if constexpr (std::is_same_v<V, Color>) {
        fi.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<V, TemplateRef>) {
        fi.kind = FieldKind::Template;
    } else if constexpr (std::is_same_v<V, Event>) {
        fi.kind = FieldKind::Event;
    } else if constexpr (std::is_same_v<V, Ref<SceneObject>>) {
        fi.kind = FieldKind::ObjectRef;
    } else if constexpr (IsRef<V>::value) {
        using C = typename IsRef<V>::target;
        static_assert(std::is_base_of_v<Component, C>, "Ref fields point at scene objects or components");
        fi.kind = FieldKind::ComponentRef;
        fi.refTypeName = demangledTypeName(typeid(C).name());
        fi.bindComponent = [](void* ref, SceneObject* target) {
            C* c = target ? target->GetComponent<C>() : nullptr;
            static_cast<Ref<C>*>(ref)->set(c);
            return c != nullptr;
        };
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::element;
        fi.kind = FieldKind::List;
        fi.element = std::make_shared<FieldInfo>(describe<E>("[]"));
        fi.listSize = [](void* v) { return static_cast<V*>(v)->size(); };
        fi.listResize = [](void* v, size_t n) { static_cast<V*>(v)->resize(n); };
        fi.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; };
    } else if constexpr (HasFields<V>) {
        fi.kind = FieldKind::Struct;
        auto sub = std::make_shared<std::vector<FieldInfo>>();
        FieldTable t;
        V::fields(t);
        *sub = t.all();
        fi.structFields = sub;
    } else {
        static_assert(sizeof(V) == 0, "this field type cannot be described");
    }
    return fi;
}

}  // namespace bw
