// Animators and particle bursts, headless with a fixed frame time.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/render.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

// A person built like the game's passengers: a root with named parts below it.
struct PersonFixture : ::testing::Test {
    Engine engine;
    SceneObject* root = nullptr;
    Transform* leftArm = nullptr;
    Transform* rightArm = nullptr;
    Transform* leftLeg = nullptr;
    Transform* body = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        root = engine.createUnbuilt("Passenger", nullptr);
        SceneObject* b = engine.createUnbuilt("Body", &root->transform());
        b->transform().setLocalPosition({0, 1.0f, 0});
        body = &b->transform();
        leftArm = &engine.createUnbuilt("LeftArm", body)->transform();
        rightArm = &engine.createUnbuilt("RightArm", body)->transform();
        leftLeg = &engine.createUnbuilt("LeftLeg", &root->transform())->transform();
        engine.createUnbuilt("RightLeg", &root->transform());
        engine.createUnbuilt("Head", body);
        leftArm->setLocalPosition({-0.3f, 0.4f, 0});
        rightArm->setLocalPosition({0.3f, 0.4f, 0});
        anim = root->AddComponent<Animator>();
        engine.finishBuild(root);
    }
    static float pitch(const Transform* t) {
        Vec3 f = t->localRotation() * Vec3::forward();
        return std::atan2(-f.y, f.z) * kRad2Deg;
    }
};

using AnimatorTest = PersonFixture;

TEST_F(AnimatorTest, StartsIdleAndBindsTheNamedParts) {
    engine.stepFrames(1);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(anim->boundPartCount(), 6);
}

TEST_F(AnimatorTest, WalkTriggerSwingsArmsAndLegsInOppositePhase) {
    engine.stepFrames(1);
    anim->SetTrigger("walk");
    EXPECT_EQ(anim->currentState(), "walk");
    engine.stepSeconds(0.4);  // past the cross-fade, near the top of a swing
    float l = pitch(leftArm), r = pitch(rightArm);
    EXPECT_GT(std::fabs(l), 10.0f);
    EXPECT_LT(l * r, 0.0f) << l << " " << r;
    EXPECT_GT(std::fabs(pitch(leftLeg)), 5.0f);
}

TEST_F(AnimatorTest, TriggersMoveBetweenStatesByName) {
    struct Step {
        const char* call;  // "trigger", "bool-on", "bool-off", "play"
        const char* name;
        const char* state;  // expected afterwards
    };
    const Step steps[] = {
        {"trigger", "walk", "walk"},       {"trigger", "Idle", "Idle"}, {"trigger", "isheat4", "isheat4"},
        {"trigger", "nothing", "isheat4"}, {"trigger", "WALK", "walk"}, {"play", "isheat7", "isheat7"},
        {"bool-on", "run", "run"},         {"bool-off", "run", "Idle"}, {"play", "fly", "Idle"},
    };
    engine.stepFrames(1);
    for (const Step& s : steps) {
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
    EXPECT_TRUE(anim->IsInState("walk"));
}

TEST_F(AnimatorTest, DisablingPutsThePartsBackAndLeavesTheRootToTheGame) {
    engine.stepFrames(1);
    anim->SetTrigger("walk");
    Vec3 armRest = leftArm->localPosition();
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
    engine.stepFrames(10);
    EXPECT_FLOAT_EQ(pitch(leftArm), before);
}

TEST(PulseAnimatorTest, PulsesItsOwnScaleUntilSwitchedOff) {
    Engine engine;
    SceneObject* bar = engine.CreateObject("BusDamage");
    bar->transform().setLocalScale({2, 1, 1});
    auto* anim = bar->AddComponent<Animator>();
    anim->controller = "pulse";
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        engine.stepFrames(1);
        lo = std::min(lo, bar->transform().localScale().x);
        hi = std::max(hi, bar->transform().localScale().x);
    }
    EXPECT_TRUE(anim->IsInState("Pulse"));
    EXPECT_GT(hi - lo, 0.1f);
    EXPECT_GE(lo, 2.0f - 1e-4f);  // it throbs outwards from its own size
    anim->setEnabled(false);
    EXPECT_EQ(bar->transform().localScale(), (Vec3{2, 1, 1}));
}

TEST(PulseAnimatorTest, UnknownControllerLogsAndStaysStill) {
    Engine engine;
    test::LogCapture log(engine);
    SceneObject* o = engine.createUnbuilt("Thing", nullptr);
    auto* anim = o->AddComponent<Animator>();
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
    EXPECT_GT(p->aliveCount(), 20);  // bursts overlap: 0.5 s lives, a burst every 0.25 s
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_GT(p->aliveCount(), 0);  // what is in the air lives out its time
    engine.stepSeconds(0.6);
    EXPECT_EQ(p->aliveCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, ParticlesFlyOutAndFall) {
    ParticleSystem* p = make(false);
    p->spreadAngle = 0;  // straight up
    p->speedVariation = 0;
    p->startSpeed = 5;
    p->gravity = 1;
    p->Play();
    engine.stepSeconds(0.2);
    ASSERT_GT(p->aliveCount(), 0);
    const auto& q = p->particles()[0];
    EXPECT_NEAR(q.velocity.y, 5 - 9.81f * 0.2f, 0.1f);
    EXPECT_GT(q.position.y, 0.5f);
    EXPECT_NEAR(q.position.x, 0, 1e-4f);
}

TEST_F(ParticleTest, DisablingClearsAndTheSameSeedRepeats) {
    ParticleSystem* a = make(true);
    Vec3 first = a->particles()[3].velocity;
    a->gameObject()->SetActive(false);
    EXPECT_EQ(a->aliveCount(), 0);
    EXPECT_FALSE(a->isPlaying());
    Engine other;
    SceneObject* o = other.createUnbuilt("Burst", nullptr);
    auto* b = o->AddComponent<ParticleSystem>();
    b->emissionCount = 20;
    b->lifetime = 0.5f;
    other.finishBuild(o);
    EXPECT_EQ(b->particles()[3].velocity, first);
}

}  // namespace
