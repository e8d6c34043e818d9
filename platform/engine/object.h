// Liveness of engine objects and references that read as absent once their target is destroyed.
#pragma once

#include <memory>
#include <type_traits>

namespace bw {

class Object;

// Shared by an object and every reference to it; cleared when the object is destroyed.
struct Life {
    Object* object = nullptr;
};

// Base of scene objects and components: anything a reference can point at.
class Object {
public:
    Object() : life_(std::make_shared<Life>(Life{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->object = nullptr; }

    const std::shared_ptr<Life>& life() const { return life_; }
    // True from the moment the engine destroys the object (end of frame) until its memory goes.
    bool destroyed() const { return life_->object == nullptr; }

protected:
    void markDead() { life_->object = nullptr; }

private:
    std::shared_ptr<Life> life_;
};

// Untyped part of Ref<T>; the content loader writes references through it.
class RefBase {
public:
    RefBase() = default;
    bool alive() const { return life_ && life_->object != nullptr; }
    explicit operator bool() const { return alive(); }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    Object* object() const { return alive() ? life_->object : nullptr; }

protected:
    void assign(Object* o, void* typed) {
        if (o && !o->destroyed()) {
            life_ = o->life();
            ptr_ = typed;
        } else {
            reset();
        }
    }
    void* raw() const { return alive() ? ptr_ : nullptr; }

private:
    std::shared_ptr<Life> life_;
    void* ptr_ = nullptr;
};

// A reference to a scene object or a component. It never dangles: once the target is destroyed it
// reads as null, so "is the field set" is always a safe test.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { set(p); }
    Ref& operator=(T* p) {
        set(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) { set(o.get()); }

    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void set(T* p) { assign(static_cast<Object*>(p), p); }
};

}  // namespace bw
