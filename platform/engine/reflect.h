// Field and method descriptions of component classes: what the content loader can set and what
// delayed calls, tweens and buttons can call by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "math.h"
#include "object.h"

namespace bw {

class Component;
class SceneObject;
class ObjectTemplate;

// A template held by resource path ("Levels/L3"); empty until loaded.
struct TemplateRef {
    std::string path;
    std::shared_ptr<ObjectTemplate> asset;
    explicit operator bool() const { return asset != nullptr; }
};

// One argument of a method called by name (from a button binding, a tween update, a delayed call).
struct MethodArg {
    enum class Kind { None, Int, Float, Bool, String, Object } kind = Kind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    SceneObject* object = nullptr;

    static MethodArg none() { return {}; }
    static MethodArg ofInt(int v) {
        MethodArg a;
        a.kind = Kind::Int;
        a.i = v;
        a.f = static_cast<float>(v);
        return a;
    }
    static MethodArg ofFloat(float v) {
        MethodArg a;
        a.kind = Kind::Float;
        a.f = v;
        a.i = static_cast<int>(v);
        return a;
    }
    static MethodArg ofBool(bool v) {
        MethodArg a;
        a.kind = Kind::Bool;
        a.b = v;
        return a;
    }
    static MethodArg ofString(std::string v) {
        MethodArg a;
        a.kind = Kind::String;
        a.s = std::move(v);
        return a;
    }
};

struct MethodInfo {
    std::string name;
    MethodArg::Kind arg = MethodArg::Kind::None;
    std::function<void(Component*, const MethodArg&)> call;
};

// A component's callable methods, listed once:
//   static void methods(Methods<Foo>& m) { m("Gametimer", &Foo::Gametimer); }
class MethodTable {
public:
    template <class U>
    void operator()(std::string name, void (U::*fn)()) {
        add(std::move(name), MethodArg::Kind::None,
            [fn](Component* c, const MethodArg&) { (static_cast<U*>(c)->*fn)(); });
    }
    template <class U>
    void operator()(std::string name, void (U::*fn)(int)) {
        add(std::move(name), MethodArg::Kind::Int,
            [fn](Component* c, const MethodArg& a) { (static_cast<U*>(c)->*fn)(a.i); });
    }
    template <class U>
    void operator()(std::string name, void (U::*fn)(float)) {
        add(std::move(name), MethodArg::Kind::Float,
            [fn](Component* c, const MethodArg& a) { (static_cast<U*>(c)->*fn)(a.f); });
    }
    template <class U>
    void operator()(std::string name, void (U::*fn)(bool)) {
        add(std::move(name), MethodArg::Kind::Bool,
            [fn](Component* c, const MethodArg& a) { (static_cast<U*>(c)->*fn)(a.b); });
    }
    template <class U>
    void operator()(std::string name, void (U::*fn)(const std::string&)) {
        add(std::move(name), MethodArg::Kind::String,
            [fn](Component* c, const MethodArg& a) { (static_cast<U*>(c)->*fn)(a.s); });
    }
    template <class U>
    void operator()(std::string name, void (U::*fn)(SceneObject*)) {
        add(std::move(name), MethodArg::Kind::Object,
            [fn](Component* c, const MethodArg& a) { (static_cast<U*>(c)->*fn)(a.object); });
    }

    const MethodInfo* find(std::string_view name) const {
        for (auto& m : list_)
            if (m.name == name) return &m;
        return nullptr;
    }
    const std::vector<MethodInfo>& all() const { return list_; }

private:
    void add(std::string name, MethodArg::Kind k, std::function<void(Component*, const MethodArg&)> f) {
        for (auto& m : list_)
            if (m.name == name) {  // a derived class's entry replaces the base's
                m.arg = k;
                m.call = std::move(f);
                return;
            }
        list_.push_back(MethodInfo{std::move(name), k, std::move(f)});
    }
    std::vector<MethodInfo> list_;
};
template <class T>
using Methods = MethodTable;

// A button binding or any other list of "object-path:method" calls.
class Event {
public:
    struct Target {
        RefBase component;  // the component that owns the method
        const MethodInfo* method = nullptr;
        MethodArg arg;
    };
    std::vector<Target> targets;
    // Extra listeners added from code.
    std::vector<std::function<void()>> listeners;

    void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners.clear(); }
    void Invoke();
    size_t count() const { return targets.size() + listeners.size(); }
};

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Enum,
    ObjectRef,     // Ref<SceneObject>
    ComponentRef,  // Ref<SomeComponent>
    Template,      // TemplateRef
    Event,         // Event
    List,          // std::vector<...>
    Struct,        // a plain struct with its own fields()
};

struct EnumEntry {
    const char* name;
    int value;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // Address of the field inside its host (a Component* for components, the struct for structs).
    std::function<void*(void*)> address;
    // Enum: names and values; the field is stored as an int-sized enum.
    std::vector<EnumEntry> enumEntries;
    std::function<void(void*, int)> setEnum;
    std::function<int(void*)> getEnum;
    // ComponentRef: binds the Ref at the address to the matching component on the object.
    std::function<bool(void* ref, SceneObject* target)> bindComponent;
    std::string refTypeName;
    // List: element description and the vector's operations.
    std::shared_ptr<FieldInfo> element;
    std::function<size_t(void*)> listSize;
    std::function<void(void*, size_t)> listResize;
    std::function<void*(void*, size_t)> listAt;
    // Struct: its fields, addressed from the struct itself.
    std::shared_ptr<std::vector<FieldInfo>> structFields;
};

class FieldTable;
template <class T>
concept HasFields = requires(FieldTable& f) {
    T::fields(f);
};
template <class T>
concept HasMethods = requires(MethodTable& m) {
    T::methods(m);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using target = T;
};

std::string demangledTypeName(const char* mangled);

// A component's (or struct's) fields, listed once:
//   static void fields(Fields<Foo>& f) { f("speed", &Foo::speed); }
class FieldTable {
public:
    template <class U, class V>
    void operator()(std::string name, V U::*member) {
        FieldInfo fi = describe<V>(std::move(name));
        fi.address = [member](void* host) -> void* { return &(hostAs<U>(host)->*member); };
        add(std::move(fi));
    }
    template <class U, class E>
    requires std::is_enum_v<E>
    void operator()(std::string name, E U::*member, std::vector<EnumEntry> entries) {
        FieldInfo fi;
        fi.name = std::move(name);
        fi.kind = FieldKind::Enum;
        fi.enumEntries = std::move(entries);
        fi.address = [member](void* host) -> void* { return &(hostAs<U>(host)->*member); };
        fi.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
        fi.getEnum = [](void* p) { return static_cast<int>(*static_cast<E*>(p)); };
        add(std::move(fi));
    }

    const std::vector<FieldInfo>& all() const { return list_; }
    const FieldInfo* find(std::string_view name) const {
        for (auto& f : list_)
            if (f.name == name) return &f;
        return nullptr;
    }

    template <class V>
    static FieldInfo describe(std::string name);

private:
    template <class U>
    static U* hostAs(void* host) {
        if constexpr (std::is_base_of_v<Component, U>)
            return static_cast<U*>(static_cast<Component*>(host));
        else
            return static_cast<U*>(host);
    }
    void add(FieldInfo fi) {
        for (auto& f : list_)
            if (f.name == fi.name) {
                f = std::move(fi);
                return;
            }
        list_.push_back(std::move(fi));
    }
    std::vector<FieldInfo> list_;
};
template <class T>
using Fields = FieldTable;

}  // namespace bw
