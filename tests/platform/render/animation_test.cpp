// Animators and particle bursts, headless with a fixed frame time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/render.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

// A person built like the game's passengers: a root with named parts below it.
SceneObject* makePerson(Engine& engine, const char* name, Vec3 at = {}) {
    // The figure is put together unbuilt and finished by one call at the end, when the six parts
    // and the Animator are all in place. The arms and the head hang below Body and the legs below
    // the root, which gives the paths that Find uses, such as "Body/LeftArm" and "LeftLeg".
    SceneObject* root = engine.createUnbuilt(name, nullptr);
    root->transform().setLocalPosition(at);
    Transform* body = &engine.createUnbuilt("Body", &root->transform())->transform();
    body->setLocalPosition({0, 1.0f, 0});
    engine.createUnbuilt("LeftArm", body)->transform().setLocalPosition({-0.3f, 0.4f, 0});
    engine.createUnbuilt("RightArm", body)->transform().setLocalPosition({0.3f, 0.4f, 0});
    engine.createUnbuilt("LeftLeg", &root->transform());
    engine.createUnbuilt("RightLeg", &root->transform());
    engine.createUnbuilt("Head", body);
    root->AddComponent<Animator>();
    engine.finishBuild(root);
    return root;
}

// Every part's local placement, to compare two figures or two moments of one.
std::vector<float> pose(SceneObject* figure) {
    // Ten numbers for each of six parts, 60 in all, usually compared exactly. The root's own
    // placement is left out, so figures standing in different places can still have equal poses.
    // All six parts must exist, as the result of Find is used unchecked.
    std::vector<float> v;
    for (const char* part : {"Body", "Body/LeftArm", "Body/RightArm", "Body/Head", "LeftLeg", "RightLeg"}) {
        const Transform* t = figure->transform().Find(part);
        Vec3 p = t->localPosition(), s = t->localScale();
        Quat q = t->localRotation();
        v.insert(v.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
    }
    return v;
}

// The members are initialised in this order: the figure needs the engine, and the lookups after it
// need the finished figure.
struct PersonFixture : ::testing::Test {
    Engine engine;
    SceneObject* root = makePerson(engine, "Passenger");
    Transform* body = root->transform().Find("Body");
    Transform* leftArm = root->transform().Find("Body/LeftArm");
    Transform* rightArm = root->transform().Find("Body/RightArm");
    Transform* leftLeg = root->transform().Find("LeftLeg");
    Animator* anim = root->GetComponent<Animator>();

    // The angle in degrees by which a part's forward axis tips down: 0 for an unrotated part, 30
    // for an axis of about (0, -0.5, 0.87), and negative when it tips up.
    static float pitch(const Transform* t) {
        Vec3 f = t->localRotation() * Vec3::forward();
        return std::atan2(-f.y, f.z) * kRad2Deg;
    }
};

using AnimatorTest = PersonFixture;

TEST_F(AnimatorTest, StartsIdleAndBindsTheNamedParts) {
    engine.stepFrames(1);
    EXPECT_TRUE(anim->IsInState("Idle"));
    // Body, Head, two arms and two legs; the root is not counted.
    EXPECT_EQ(anim->boundPartCount(), 6);
}

TEST_F(AnimatorTest, WalkTriggerSwingsArmsAndLegsInOppositePhase) {
    engine.stepFrames(1);
    anim->SetTrigger("walk");
    // The state changes within the call, before a frame has run; the pose follows over the coming
    // frames.
    EXPECT_EQ(anim->currentState(), "walk");
    engine.stepSeconds(0.4);  // past the cross-fade, near the top of a swing
    float l = pitch(leftArm), r = pitch(rightArm);
    EXPECT_GT(std::fabs(l), 10.0f);
    // The product is negative only when the arms swing to opposite sides, whichever of them is in
    // front at this moment.
    EXPECT_LT(l * r, 0.0f) << l << " " << r;
    EXPECT_GT(std::fabs(pitch(leftLeg)), 5.0f);
}

TEST_F(AnimatorTest, TriggersMoveBetweenStatesByName) {
    struct Step {
        const char* call;  // "trigger", "bool-on", "bool-off", "play"
        const char* name;
        const char* state;  // expected afterwards
    };
    // The state carries over from row to row, so the order matters. An unknown trigger leaves
    // "isheat4" standing from the row before, "WALK" finds "walk" whatever its case, and switching
    // "run" off falls back to "Idle".
    const Step steps[] = {
        {"trigger", "walk", "walk"},       {"trigger", "Idle", "Idle"}, {"trigger", "isheat4", "isheat4"},
        {"trigger", "nothing", "isheat4"}, {"trigger", "WALK", "walk"}, {"play", "isheat7", "isheat7"},
        {"bool-on", "run", "run"},         {"bool-off", "run", "Idle"}, {"play", "fly", "Idle"},
    };
    engine.stepFrames(1);
    for (const Step& s : steps) {
        // Made a string so that the comparisons below look at the text and not at pointers.
        std::string call = s.call;
        if (call == "trigger") anim->SetTrigger(s.name);
        if (call == "play") anim->Play(s.name);
        if (call == "bool-on") anim->SetBool(s.name, true);
        if (call == "bool-off") anim->SetBool(s.name, false);
        EXPECT_EQ(anim->currentState(), s.state) << s.call << " " << s.name;
        engine.stepFrames(2);
    }
    EXPECT_FALSE(anim->GetBool("run"));
}

TEST_F(AnimatorTest, TriggerBeforeTheFirstFrameIsKept) {
    anim->SetTrigger("walk");  // the passenger's routine sets it in the frame it starts
    engine.stepFrames(1);
    // Entering the default state in the first frame must not overwrite a state asked for earlier.
    EXPECT_TRUE(anim->IsInState("walk"));
}

TEST_F(AnimatorTest, DisablingPutsThePartsBackAndLeavesTheRootToTheGame) {
    engine.stepFrames(1);
    anim->SetTrigger("walk");
    Vec3 armRest = leftArm->localPosition();
    // Thirty moves of 0.05 add up to 1.5. The Animator must neither undo nor add to them, both
    // while it runs and when it is switched off and puts its parts back.
    for (int i = 0; i < 30; ++i) {
        root->transform().Translate({0, 0, 0.05f});  // the walking code moves the root
        engine.stepFrames(1);
    }
    EXPECT_NEAR(root->transform().position().z, 1.5f, 1e-4f);
    EXPECT_GT(std::fabs(pitch(leftArm)), 1.0f);
    anim->setEnabled(false);
    EXPECT_NEAR(pitch(leftArm), 0.0f, 1e-4f);
    EXPECT_NEAR(body->localPosition().y, 1.0f, 1e-5f);
    EXPECT_EQ(leftArm->localPosition(), armRest);
    EXPECT_NEAR(root->transform().position().z, 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesThePose) {
    engine.stepFrames(1);
    anim->SetTrigger("walk");
    engine.stepSeconds(0.3);
    float before = pitch(leftArm);
    engine.time().timeScale = 0;
    // Frames still run here, but with no game time passing the swing must not advance.
    engine.stepFrames(10);
    EXPECT_FLOAT_EQ(pitch(leftArm), before);
}

TEST(AnimatorSharingTest, FiguresOnOneClipAtOneTimeShowOneThingOnlyWhenTheyCameTheSameWay) {
    // All four walk from 0.5 s on: A cross-fades from Idle, B from isheat3 (played at once), C from
    // isheat3 played at 0.2 s, D starts at 0.5 s walking, with nothing to fade from.
    Engine engine;
    SceneObject* a = makePerson(engine, "A");
    SceneObject* b = makePerson(engine, "B");
    SceneObject* c = makePerson(engine, "C");
    auto anim = [](SceneObject* o) { return o->GetComponent<Animator>(); };
    anim(b)->Play("isheat3");
    engine.stepSeconds(0.2);
    anim(c)->Play("isheat3");
    engine.stepSeconds(0.3);
    for (SceneObject* o : {a, b, c}) anim(o)->SetTrigger("walk");
    SceneObject* d = makePerson(engine, "D");
    // Set after the build but before D's first frame, which is early enough for D to begin in
    // "walk".
    anim(d)->defaultState = "walk";
    engine.stepSeconds(0.1);
    SceneObject* all[] = {a, b, c, d};
    // Compares all six pairs 0.1 s into the walk, while A, B and C are still fading from different
    // poses and D is not fading at all.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(pose(all[i]), pose(all[j])) << all[i]->name() << all[j]->name();
    engine.stepSeconds(0.3);  // the cross-fades are over
    // Exact equality: once the fades are over, figures that have walked for the same time must
    // show no trace of how they came to walk.
    for (SceneObject* o : {b, c, d}) EXPECT_EQ(pose(o), pose(a)) << o->name();
}

// Figures nobody can see: the camera at the origin looks along +z (60 degrees high, 16:9).
struct FigureCullingTest : ::testing::Test {
    Engine engine;
    Camera* camera = engine.CreateObject("Camera")->AddComponent<Camera>();
};

TEST_F(FigureCullingTest, FiguresOutOfViewAndFarAwayKeepTheirParts) {
    // Half the width follows from half the height: tan(30 degrees) times 16/9 is about 1.026, the
    // tangent of about 45.74 degrees.
    const float edge = 45.74f * kDeg2Rad;  // the view's half width
    struct Case {
        const char* where;
        Vec3 at;
        bool posed;
    };
    // Being near or being in view is enough to be posed: 20 behind the camera still is, 40 behind
    // is not. The last two cases lie on a circle of radius 60 around the camera, so only the angle
    // differs: 0.03 radians past the edge, about 1.8 units along the circle, is still posed, and
    // 0.3 radians is not.
    const Case cases[] = {
        {"in view, near", {0, 0, 10}, true},
        {"in view, far", {0, 0, 120}, true},
        {"behind, near", {0, 0, -20}, true},
        {"beside, near", {20, 0, 2}, true},
        {"behind, far", {0, 0, -40}, false},
        {"beside, far", {60, 0, 0}, false},
        {"just past the edge of the view, far (its shadow may show)",
         {60 * std::sin(edge + 0.03f), 0, 60 * std::cos(edge + 0.03f)},
         true},
        {"well past the edge, far", {60 * std::sin(edge + 0.3f), 0, 60 * std::cos(edge + 0.3f)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SceneObject* figure = makePerson(engine, "Figure", c.at);
        // Taken before a frame has run, so this is the pose as built.
        const std::vector<float> rest = pose(figure);
        engine.stepFrames(2);
        const std::vector<float> early = pose(figure);
        engine.stepFrames(20);
        // Two checks for each figure: a posed one must have moved on since the early pose and also
        // have left the rest pose, while a culled one must have done neither, not even in its
        // first frames.
        EXPECT_EQ(pose(figure) != early, c.posed);
        EXPECT_EQ(pose(figure) != rest, c.posed);
        camera->setEnabled(false);  // no camera: nothing to judge by, every figure poses
        engine.stepFrames(1);
        EXPECT_NE(pose(figure), rest);
        // Switched on again for the next case, which would otherwise be posed wherever it stood.
        camera->setEnabled(true);
        engine.Destroy(figure);
        engine.stepFrames(1);
    }
}

TEST_F(FigureCullingTest, AFigureComingBackIntoViewShowsThePoseOfThatMoment) {
    // The figure in view is the yardstick: both get the same trigger at the same time, so whatever
    // it shows is what the other should show on coming back.
    SceneObject* seen = makePerson(engine, "Seen", {0, 0, 10});
    SceneObject* away = makePerson(engine, "Away", {0, 0, -60});
    engine.stepFrames(1);
    const std::vector<float> rest = pose(away);
    engine.stepSeconds(0.5);
    for (SceneObject* f : {seen, away})
        f->GetComponent<Animator>()->SetTrigger("walk");  // mid cross-fade below
    engine.stepSeconds(0.1);
    EXPECT_EQ(pose(away), rest);
    away->transform().setLocalPosition({0, 0, 10});
    engine.stepFrames(1);
    // One frame in view is enough to catch up. The hidden figure therefore has to keep track of
    // its state and cross-fade while its parts stand still, or it would start the walk late.
    EXPECT_EQ(pose(away), pose(seen));
    EXPECT_NE(pose(away), rest);
    // Out of view again, it keeps the pose it last showed; back in view it moves on with the other.
    away->transform().setLocalPosition({0, 0, -60});
    engine.stepFrames(1);
    const std::vector<float> left = pose(away);
    engine.stepSeconds(0.7);
    EXPECT_EQ(pose(away), left);
    away->transform().setLocalPosition({0, 0, 10});
    engine.stepFrames(1);
    EXPECT_EQ(pose(away), pose(seen));
    // Switched off out of view, its parts go back to rest all the same.
    away->transform().setLocalPosition({0, 0, -60});
    engine.stepFrames(3);
    away->GetComponent<Animator>()->setEnabled(false);
    // The rest pose is the one from the build, not the walking pose it was left in when it went
    // out of view.
    EXPECT_EQ(pose(away), rest);
}

TEST(PulseAnimatorTest, PulsesItsOwnScaleUntilSwitchedOff) {
    Engine engine;
    SceneObject* bar = engine.CreateObject("BusDamage");
    // A size other than one shows that the pulse works from the object's own scale and that
    // switching off brings back that scale, not one.
    bar->transform().setLocalScale({2, 1, 1});
    auto* anim = bar->AddComponent<Animator>();
    anim->controller = "pulse";
    // Started beyond any real scale, so that the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        engine.stepFrames(1);
        lo = std::min(lo, bar->transform().localScale().x);
        hi = std::max(hi, bar->transform().localScale().x);
    }
    EXPECT_TRUE(anim->IsInState("Pulse"));
    EXPECT_GT(hi - lo, 0.1f);
    EXPECT_GE(lo, 2.0f - 1e-4f);  // it throbs outwards from its own size
    // Out of the camera's view and far from it, it still throbs: only figures with parts rest.
    engine.CreateObject("Camera")->AddComponent<Camera>()->transform().setLocalPosition({0, 0, 100});
    Vec3 before = bar->transform().localScale();
    engine.stepFrames(5);
    EXPECT_NE(bar->transform().localScale(), before);
    anim->setEnabled(false);
    EXPECT_EQ(bar->transform().localScale(), (Vec3{2, 1, 1}));
}

TEST(PulseAnimatorTest, UnknownControllerLogsAndStaysStill) {
    Engine engine;
    test::LogCapture log(engine);
    SceneObject* o = engine.createUnbuilt("Thing", nullptr);
    auto* anim = o->AddComponent<Animator>();
    // Set before finishBuild, so the build does not run with another controller first.
    anim->controller = "robot";
    engine.finishBuild(o);
    engine.stepFrames(3);
    EXPECT_EQ(anim->currentState(), "");
    EXPECT_TRUE(log.contains("robot"));
    EXPECT_EQ(o->transform().localScale(), Vec3::one());
}

// ---------------------------------------------------------------------------------------------
// Particles

struct ParticleTest : ::testing::Test {
    Engine engine;  // 60 frames a second
    // The settings are made before finishBuild because with playOnEnable the burst starts there:
    // its 20 particles can be counted before a frame has run.
    ParticleSystem* make(bool playOnEnable, bool looping = false) {
        SceneObject* o = engine.createUnbuilt("Burst", nullptr);
        auto* p = o->AddComponent<ParticleSystem>();
        p->emissionCount = 20;
        p->lifetime = 0.5f;
        p->looping = looping;
        p->duration = 0.25f;
        p->playOnEnable = playOnEnable;
        engine.finishBuild(o);
        return p;
    }
};

TEST_F(ParticleTest, BurstEndsAfterItsLifetime) {
    ParticleSystem* p = make(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->aliveCount(), 20);
    engine.stepSeconds(0.3);
    // At 0.3 s the duration of 0.25 s is over, but a burst that ends by itself counts as playing
    // while some of its particles live.
    EXPECT_TRUE(p->isPlaying());
    EXPECT_GT(p->aliveCount(), 0);
    engine.stepSeconds(0.3);  // every particle lives at most `lifetime`
    EXPECT_EQ(p->aliveCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
}

TEST_F(ParticleTest, PlayAgainStartsANewBurst) {
    ParticleSystem* p = make(false);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->aliveCount(), 0);
    p->Play();
    engine.stepSeconds(1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->gameObject()->engine().system<RenderWorld>() != nullptr);
    ASSERT_TRUE(p->callMethod("Play"));  // by name, as delayed calls do
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->aliveCount(), 20);
}

TEST_F(ParticleTest, LoopingKeepsEmittingUntilStoppedThenDiesOut) {
    ParticleSystem* p = make(true, true);
    engine.stepSeconds(2);
    EXPECT_TRUE(p->isPlaying());
    // With a burst of 20 each 0.25 s and lives of up to 0.5 s, about two bursts can be in the air
    // together, so up to about 40 particles.
    EXPECT_GT(p->aliveCount(), 20);  // bursts overlap: 0.5 s lives, a burst every 0.25 s
    p->Stop();
    // After Stop() it no longer counts as playing, even with particles still in the air, unlike a
    // burst that runs out by itself.
    EXPECT_FALSE(p->isPlaying());
    EXPECT_GT(p->aliveCount(), 0);  // what is in the air lives out its time
    engine.stepSeconds(0.6);
    EXPECT_EQ(p->aliveCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, ParticlesFlyOutAndFall) {
    // Made without playing, so that the values below are in place when Play() emits the burst.
    ParticleSystem* p = make(false);
    p->spreadAngle = 0;  // straight up
    p->speedVariation = 0;
    p->startSpeed = 5;
    p->gravity = 1;
    p->Play();
    engine.stepSeconds(0.2);
    ASSERT_GT(p->aliveCount(), 0);
    const auto& q = p->particles()[0];
    // 5 - 9.81 * 0.2 is about 3.04, and the tolerance of 0.1 leaves room for the frame steps. The
    // height by then is about 0.8, well over the 0.5 asked for below.
    EXPECT_NEAR(q.velocity.y, 5 - 9.81f * 0.2f, 0.1f);
    EXPECT_GT(q.position.y, 0.5f);
    EXPECT_NEAR(q.position.x, 0, 1e-4f);
}

TEST_F(ParticleTest, DisablingClearsAndTheSameSeedRepeats) {
    ParticleSystem* a = make(true);
    // A copy, because deactivating the object clears the particles it comes from.
    Vec3 first = a->particles()[3].velocity;
    a->gameObject()->SetActive(false);
    EXPECT_EQ(a->aliveCount(), 0);
    EXPECT_FALSE(a->isPlaying());
    // A fresh engine and system, so the random sequence starts from its beginning again and
    // particle 3 can be compared exactly.
    Engine other;
    SceneObject* o = other.createUnbuilt("Burst", nullptr);
    auto* b = o->AddComponent<ParticleSystem>();
    b->emissionCount = 20;
    b->lifetime = 0.5f;
    other.finishBuild(o);
    EXPECT_EQ(b->particles()[3].velocity, first);
}

}  // namespace
