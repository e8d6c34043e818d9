// A headless engine with a physics world, and small builders for grounds, bodies and triggers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics.h"

namespace bw::test {

// Records every contact call a component gets, as "Enter:other" / "Exit:other" (trigger) and
// "CEnter:other" / "CExit:other" (collision).
struct ContactLog : Component {
    std::vector<std::string> calls;
    std::vector<Contact> contacts;
    void OnTriggerEnter(const Contact& c) override { note("Enter:", c); }
    void OnTriggerExit(const Contact& c) override { note("Exit:", c); }
    void OnCollisionEnter(const Contact& c) override { note("CEnter:", c); }
    void OnCollisionExit(const Contact& c) override { note("CExit:", c); }
    size_t count(const std::string& call) const {
        size_t n = 0;
        for (auto& s : calls)
            if (s == call) ++n;
        return n;
    }

private:
    void note(const char* what, const Contact& c) {
        calls.push_back(std::string(what) + (c.other ? c.other->name() : "?"));
        contacts.push_back(c);
    }
};

struct PhysicsTest : ::testing::Test {
    Engine engine;
    PhysicsWorld* world = nullptr;

    void SetUp() override { world = &PhysicsWorld::install(engine); }

    // A static ground: a box whose top face is at y = 0.
    SceneObject* ground(Vec3 size = {200, 1, 200}) {
        SceneObject* g = engine.CreateObject("Ground");
        g->transform().setPosition({0, -size.y / 2, 0});
        g->AddComponent<BoxCollider>()->setSize(size);
        return g;
    }
    // A body with a box collider of the given size.
    Rigidbody* box(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}, float mass = 1) {
        SceneObject* o = engine.createUnbuilt(name, nullptr);
        o->transform().setPosition(pos);
        o->AddComponent<BoxCollider>()->setSize(size);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->setMass(mass);
        engine.finishBuild(o);
        return rb;
    }
    Rigidbody* sphere(const std::string& name, Vec3 pos, float radius = 0.5f, float mass = 1) {
        SceneObject* o = engine.createUnbuilt(name, nullptr);
        o->transform().setPosition(pos);
        o->AddComponent<SphereCollider>()->setRadius(radius);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->setMass(mass);
        engine.finishBuild(o);
        return rb;
    }
    // A static trigger box.
    BoxCollider* trigger(const std::string& name, Vec3 pos, Vec3 size) {
        SceneObject* o = engine.CreateObject(name);
        o->transform().setPosition(pos);
        auto* c = o->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(true);
        return c;
    }
    // Fixed steps only: one frame per physics step.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.step(engine.time().fixedDeltaTime);
    }
};

}  // namespace bw::test
