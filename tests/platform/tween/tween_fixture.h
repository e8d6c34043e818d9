// A headless engine at 60 frames a second and a component that records the calls it gets by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "tests/support/test_support.h"

namespace bw::test {

// Lists the methods tweens call in these tests and writes "id.method" (and values) into a journal.
struct Receiver : Component {
    std::vector<std::string>* journal = nullptr;
    std::string id = "R";
    float lastValue = -1;  // last value a value tween passed
    int updates = 0;
    int lastInt = 0;

    void note(const std::string& what) {
        if (journal) journal->push_back(id + "." + what);
    }
    void delayCloseme() { note("delayCloseme"); }
    void OnDone() { note("OnDone"); }
    void OnStarted() { note("OnStarted"); }
    void OnLooped() { note("OnLooped"); }
    void Tick() { ++updates; }
    void TextFade(float v) {
        lastValue = v;
        ++updates;
    }
    void stepDone(int i) {
        lastInt = i;
        note("stepDone" + std::to_string(i));
    }
    void peopleWalkingCompleted() { note("peopleWalkingCompleted"); }
    static void methods(Methods<Receiver>& m) {
        m("delayCloseme", &Receiver::delayCloseme);
        m("OnDone", &Receiver::OnDone);
        m("OnStarted", &Receiver::OnStarted);
        m("OnLooped", &Receiver::OnLooped);
        m("Tick", &Receiver::Tick);
        m("TextFade", &Receiver::TextFade);
        m("stepDone", &Receiver::stepDone);
        m("peopleWalkingCompleted", &Receiver::peopleWalkingCompleted);
    }
};

// A component that lists none of those methods.
struct Bystander : Component {};

struct TweenFixture : ::testing::Test {
    Engine engine;
    std::vector<std::string> journal;
    static constexpr int kFps = 60;

    TweenFixture() { engine.time().targetFrameRate = kFps; }

    SceneObject* make(const char* name, Vec3 pos = {}, Transform* parent = nullptr) {
        SceneObject* o = engine.CreateObject(name, parent);
        o->transform().setLocalPosition(pos);
        return o;
    }
    Receiver* receiver(SceneObject* o, const char* id) {
        auto* r = o->AddComponent<Receiver>();
        r->journal = &journal;
        r->id = id;
        return r;
    }
    // Frames of 1/60 s each.
    void frames(int n) { engine.stepFrames(n); }
    void seconds(double s) { engine.stepFrames(static_cast<int>(s * kFps + 0.5)); }
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Journal = std::vector<std::string>;

inline void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace bw::test
