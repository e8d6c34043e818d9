// Pedestrians that fall as ragdolls and come back at the spare spots, and the other movers: the
// wanderer, the shuttle, the waypoint plane and the body flown by the input axes.
#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "tests/traffic/traffic_fixture.h"
#include "traffic/CharacterMotion.h"
#include "traffic/Moving.h"
#include "traffic/PlayerPostion.h"
#include "traffic/RagDollAndCharacter_bs.h"
#include "traffic/SimpleAI.h"
#include "traffic/drawPath.h"

namespace {

// A pedestrian as the levels have them: trigger capsule and animator on the root, a body and two
// limbs joined to it.
std::string pedestrian(const std::string& name, float x) {
    // Joints name the body they hang from by its path from the scene's root, such as P0/Body, so
    // several pedestrians in one scene each stay joined to their own body.
    const std::string body = name + "/Body";
    // The joint fragment carries its own leading comma, so an empty string leaves valid JSON for
    // the Body, which hangs from nothing. Each limb starts kinematic, so physics does not move it
    // until the figure is knocked over.
    auto limb = [&](const char* part, const char* pos, const char* collider, const char* joint) {
        return std::string(R"({"name":")") + part + R"(","position":)" + pos + R"(,"components":[)" +
               collider + R"(,{"type":"Rigidbody","mass":10,"isKinematic":true})" + joint + "]}";
    };
    // Shared by both arms and the leg. The head gets its own joint instead, with a tighter swing
    // limit of 30 and its anchor 0.15 below its centre, towards the neck.
    const std::string joint = R"(,{"type":"CharacterJoint","connectedBody":")" + body +
                              R"(","anchor":[0,0,0],"axis":[0,-1,0],"swingLimit":60,"twistLimit":20})";
    // The root has a collider but no Rigidbody. That gives the counts the first test expects: five
    // bodies, one for each limb, and six colliders, the limbs' five and the root's capsule.
    return R"({"name":")" + name + R"(","position":[)" + std::to_string(x) +
           R"(,0,0],"components":[{"type":"Animator","controller":"person"},
             {"type":"CapsuleCollider","radius":0.35,"height":1.8,"center":[0,0.9,0],"isTrigger":true},
             {"type":"RagDollAndCharacter_bs"}],"children":[)" +
           limb("Body", "[0,1.15,0]", R"({"type":"BoxCollider","size":[0.42,0.6,0.24]})", "") + "," +
           limb("Head", "[0,1.6,0]", R"({"type":"SphereCollider","radius":0.14})",
                (R"(,{"type":"CharacterJoint","connectedBody":")" + body +
                 R"(","anchor":[0,-0.15,0],"axis":[0,1,0],"swingLimit":30,"twistLimit":20})")
                    .c_str()) +
           "," +
           limb("LeftArm", "[-0.28,1.42,0]",
                R"({"type":"CapsuleCollider","radius":0.06,"height":0.56,"center":[0,-0.28,0]})",
                joint.c_str()) +
           "," +
           limb("RightArm", "[0.28,1.42,0]",
                R"({"type":"CapsuleCollider","radius":0.06,"height":0.56,"center":[0,-0.28,0]})",
                joint.c_str()) +
           "," +
           limb("LeftLeg", "[-0.11,0.85,0]",
                R"({"type":"CapsuleCollider","radius":0.075,"height":0.85,"center":[0,-0.42,0]})",
                joint.c_str()) +
           "]}";
}

// Drives pedestrians named P0, P1 and so on. A test calls level first, since the other helpers
// look the figures up by name, and an index must be below the number of people given there.
struct PedestrianTest : TrafficTest {
    // Ground, `people` pedestrians 4 m apart from x = 0, and `spots` spare spots at z = 20, 30, ...
    void level(int people, int spots) {
        // The box is 1 m thick and centred at y = -0.5, so its top lies at y = 0, where the
        // figures' feet are.
        std::string objects =
            R"({"name":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[200,1,200]}]})";
        for (int i = 0; i < people; ++i)
            objects += "," + pedestrian("P" + std::to_string(i), 4.0f * static_cast<float>(i));
        // Two strings grow side by side: list holds the paths for the registry's array, kids the
        // spot objects themselves. With no spots both stay empty and the JSON still parses.
        std::string list, kids;
        for (int i = 0; i < spots; ++i) {
            list += std::string(i ? "," : "") + "\"Spots/S" + std::to_string(i) + "\"";
            // Spot 0 lands at z = 20 and spot 1 at z = 30, so a returning pedestrian's z tells
            // which spot it was given.
            kids += std::string(i ? "," : "") + R"({"name":"S)" + std::to_string(i) +
                    R"(","position":[0,0,)" + std::to_string(20 + 10 * i) + R"(],"rotation":[0,90,0]})";
        }
        // The parent has no position of its own, so the children's local positions are also their
        // world positions.
        objects += R"(,{"name":"Spots","components":[{"type":"PlayerPostion","array":[)" + list +
                   R"(]}],"children":[)" + kids + "]}";
        scene(R"({"objects":[)" + objects + "]}");
        // One frame has already run when a test gets control, and the clock is not set back: times
        // given to until count from the start of the engine.
        engine.stepFrames(1);
    }
    bw::SceneObject* person(int i) { return object("P" + std::to_string(i)); }
    RagDollAndCharacter_bs& ragdoll(int i) { return *person(i)->GetComponent<RagDollAndCharacter_bs>(); }
    // Calls the trigger handler directly with an empty contact, so a test picks the exact moment
    // of the hit and needs no moving body.
    void hit(int i) { ragdoll(i).OnTriggerEnter(bw::Contact{}); }
    bw::Rigidbody* limb(int i, const char* part) {
        return person(i)->transform().Find(part)->gameObject().GetComponent<bw::Rigidbody>();
    }
    // Standing: animator and capsule on, limbs kinematic with their colliders off.
    bool standing(int i) {
        RagDollAndCharacter_bs& r = ragdoll(i);
        bool ok = r.myAnim->enabled() && r.myCaps->enabled();
        for (auto& rb : r.myrigs) ok = ok && rb->isKinematic();
        // The root's capsule is in myColliders too. It is on when the limb colliders are off and
        // the reverse, so it has to be left out here and checked separately.
        for (auto& c : r.myColliders)
            if (c.get() != r.myCaps.get()) ok = ok && !c->enabled();
        return ok;
    }
    // Not simply the opposite of standing: a figure with only some of its parts switched over
    // fails both checks.
    bool fallen(int i) {
        RagDollAndCharacter_bs& r = ragdoll(i);
        bool ok = !r.myAnim->enabled() && !r.myCaps->enabled();
        for (auto& rb : r.myrigs) ok = ok && !rb->isKinematic();
        for (auto& c : r.myColliders)
            if (c.get() != r.myCaps.get()) ok = ok && c->enabled();
        return ok;
    }
    bw::Vec3 at(int i) { return person(i)->transform().position(); }
    // Takes an absolute engine time and works the step out from the clock, so a small error in one
    // step is not carried into the next. Calls have to move forward in time.
    void until(double t) { engine.stepSeconds(t - engine.time().time); }
};

// Times 0.9 and 1.1 bracket the one second during which a hit is ignored.
TEST_F(PedestrianTest, StandsWithAnIdlePoseAndIsNotKnockedOverInItsFirstSecond) {
    level(1, 1);
    EXPECT_TRUE(standing(0));
    RagDollAndCharacter_bs& r = ragdoll(0);
    EXPECT_EQ(r.myrigs.size(), 5u);
    EXPECT_EQ(r.myColliders.size(), 6u);
    // These stop the test at once, because the state name checked below is built from rand and
    // would mean nothing with a number outside 1 to 7.
    ASSERT_GE(r.rand, 1);
    ASSERT_LE(r.rand, 7);
    engine.stepFrames(2);
    EXPECT_EQ(r.myAnim->currentState(), "isheat" + std::to_string(r.rand));
    until(0.9);
    hit(0);
    EXPECT_TRUE(standing(0)) << "not ready yet";
    // The early hit must be dropped, not kept for later: the flag stays false and the figure falls
    // only when it is hit again after the second has passed.
    EXPECT_FALSE(r.allreayDie);
    until(1.1);
    EXPECT_TRUE(r.ragDollIsReady);
    hit(0);
    EXPECT_TRUE(fallen(0));
    EXPECT_TRUE(r.allreayDie);
}

// Checks the draw and the poses separately. The second half plays the states by name, so it does
// not depend on what was drawn.
TEST_F(PedestrianTest, TheSevenIdleVariantsAreAllDrawnAndLookDifferent) {
    level(1, 0);
    RagDollAndCharacter_bs& r = ragdoll(0);
    // Indexed by the variant number itself, 1 to 7, so slot 0 is not looked at.
    bool seen[8] = {};
    // With even draws, one given variant is missed 200 times running with a chance of (6/7)^200,
    // about 4 in 10^14, so the check does not fail by bad luck.
    for (int k = 0; k < 200; ++k) {
        r.CharAnimations();
        seen[r.rand] = true;
    }
    for (int v = 1; v <= 7; ++v) EXPECT_TRUE(seen[v]) << v;
    // Each variant poses the figure its own way: compare the limbs at three moments of each.
    std::vector<std::vector<float>> poses;
    for (int v = 1; v <= 7; ++v) {
        r.myAnim->Play("isheat" + std::to_string(v));
        std::vector<float> pose;
        // Appends seven floats for each transform. Six transforms at three moments make 126 floats
        // per variant, in the same order for each, so equal indexes can be compared directly.
        auto add = [&](const bw::Transform& t) {
            bw::Quat q = t.localRotation();
            bw::Vec3 p = t.localPosition();
            for (float f : {q.x, q.y, q.z, q.w, p.x, p.y, p.z}) pose.push_back(f);
        };
        // The samples lie 0.35, 0.7 and 1.05 s after Play. Two variants that happen to agree at
        // one moment can still be told apart at another.
        for (int moment = 0; moment < 3; ++moment) {
            engine.stepSeconds(0.35);
            for (const char* part : {"Body", "Head", "LeftArm", "RightArm", "LeftLeg"})
                add(*person(0)->transform().Find(part));
            // The root is sampled as well, so a variant that moves the whole figure and not its
            // limbs also counts as different.
            add(person(0)->transform());
        }
        poses.push_back(pose);
    }
    // Compares each pair once, 21 in all. The absolute differences are summed so that opposite
    // changes cannot cancel out.
    for (size_t a = 0; a < poses.size(); ++a)
        for (size_t b = a + 1; b < poses.size(); ++b) {
            float diff = 0;
            for (size_t k = 0; k < poses[a].size(); ++k) diff += std::fabs(poses[a][k] - poses[b][k]);
            EXPECT_GT(diff, 0.01f) << "isheat" << a + 1 << " and isheat" << b + 1;
        }
}

// The three are knocked over one after another, each only when the one before is back, so the
// order in which the spots are handed out is fixed.
TEST_F(PedestrianTest, KnockedOverItLiesFiveSecondsIsAwayTenAndReturnsAtTheNextSpot) {
    // One spot fewer than people, so the third return finds none left.
    level(3, 2);
    const bw::Vec3 third = at(2);
    until(2.0);
    // Taken once the level is running. The comparisons below then show that falling, lying and
    // returning reuse the same objects.
    const size_t objects = engine.objectCount();
    struct Step {
        int who;
        bw::Vec3 back;  // where it comes back
    };
    // P0 takes the first spot and P1 the second. For P2 none is left, so it must come back where
    // it stood, at x = 8.
    const Step steps[] = {{0, {0, 0, 20}}, {1, {0, 0, 30}}, {2, third}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.who);
        const double t0 = engine.time().time;
        hit(s.who);
        EXPECT_EQ(engine.objectCount(), objects) << "a knock-over creates nothing";
        // 4.9 and 5.1 bracket the five seconds on the ground; 14.9 and 15.1 bracket the return,
        // which is 5 + 10 s after the hit.
        until(t0 + 4.9);
        EXPECT_TRUE(person(s.who)->activeSelf());
        EXPECT_TRUE(fallen(s.who));
        until(t0 + 5.1);
        EXPECT_FALSE(person(s.who)->activeSelf()) << "tidied away";
        // The figure is put back into its standing state when it is tidied away, not when it
        // returns, so it is already whole while inactive.
        EXPECT_TRUE(standing(s.who));
        EXPECT_FALSE(ragdoll(s.who).ragDollIsReady);
        until(t0 + 14.9);
        EXPECT_FALSE(person(s.who)->activeSelf());
        until(t0 + 15.1);
        EXPECT_TRUE(person(s.who)->activeSelf()) << "back";
        EXPECT_TRUE(ragdoll(s.who).ragDollIsReady);
        EXPECT_NEAR(bw::distance(at(s.who), s.back), 0, 1e-3f);
        // Limbs where they were on the figure: the head above the body, upright.
        bw::Transform& head = *person(s.who)->transform().Find("Head");
        // 1.6 is the height pedestrian gives the Head. A ragdoll leaves its limbs wherever they
        // fell, so this fails if they are not put back.
        EXPECT_NEAR(head.localPosition().y, 1.6f, 1e-3f);
        EXPECT_EQ(engine.objectCount(), objects);
    }
    // Two after three returns: the one that found no spot did not count further.
    EXPECT_EQ(PlayerPostion::mee->counter, 2);
}

// Each hit runs its own course. The hit at 2 s tidies away at 7 s and returns at 17 s; the hit at
// 4 s does so at 9 s and 19 s.
TEST_F(PedestrianTest, ASecondHitWithinTheRagdollSecondsTidiesAwayAndReturnsTwice) {
    // Three spots for two returns, so a counter of 2 at the end reflects the number of returns and
    // not a list that ran out.
    level(1, 3);
    until(2.0);
    hit(0);
    until(4.0);
    hit(0);  // still ready while it lies there
    until(7.1);
    // The second hit does not put off the tidying that the first one started.
    EXPECT_FALSE(person(0)->activeSelf());
    until(17.1);
    EXPECT_TRUE(person(0)->activeSelf());
    EXPECT_NEAR(bw::distance(at(0), {0, 0, 20}), 0, 1e-3f);
    // The figure is already back and active when the second return comes, and is moved once more,
    // from z = 20 to z = 30.
    until(19.1);
    EXPECT_NEAR(bw::distance(at(0), {0, 0, 30}), 0, 1e-3f) << "the second return takes the next spot";
    EXPECT_EQ(PlayerPostion::mee->counter, 2);
}

// Covers two separate cases: a registry whose array is empty, then no registry at all.
TEST_F(PedestrianTest, SpareSpotsWithNoSpotsOrNoRegistryMoveNobody) {
    level(1, 0);
    bw::Transform& t = person(0)->transform();
    const bw::Vec3 before = t.position();
    PlayerPostion::addCharHere(&t);
    EXPECT_EQ(t.position(), before);
    // Clears only the static pointer; the component itself is still in the scene.
    PlayerPostion::mee = nullptr;
    PlayerPostion::addCharHere(&t);
    EXPECT_EQ(t.position(), before);
}

TEST_F(PedestrianTest, OneKnockedOverOutOfTheCamerasViewFallsFromTheSamePoseAsOneInView) {
    // The camera looks along +z from 10 m before the first; the second stands in view, then is
    // carried 100 m behind the camera, where it no longer poses its limbs.
    auto* camera = engine.CreateObject("Camera")->AddComponent<bw::Camera>();
    camera->transform().setPosition({0, 1.5f, -10});
    level(2, 0);
    // Ten floats for each limb: position, rotation and scale. The vectors are later compared for
    // exact equality, with no tolerance.
    auto limbs = [&](int i) {
        std::vector<float> v;
        for (const char* part : {"Body", "Head", "LeftArm", "RightArm", "LeftLeg"}) {
            const bw::Transform& t = *person(i)->transform().Find(part);
            bw::Vec3 p = t.localPosition(), s = t.localScale();
            bw::Quat q = t.localRotation();
            v.insert(v.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
        }
        return v;
    };
    // The order of the positions must match the order of the parts in limbs. After each position
    // come the identity rotation 0, 0, 0, 1 and a scale of 1, 1, 1.
    std::vector<float> rest;  // as the figure was built: upright, at its own size
    for (bw::Vec3 p :
         {bw::Vec3{0, 1.15f, 0}, {0, 1.6f, 0}, {-0.28f, 1.42f, 0}, {0.28f, 1.42f, 0}, {-0.11f, 0.85f, 0}})
        rest.insert(rest.end(), {p.x, p.y, p.z, 0, 0, 0, 1, 1, 1, 1});
    // Both get the same trigger in place of their random idle, so a difference between them can
    // only come from being in view or not.
    for (int i : {0, 1}) ragdoll(i).myAnim->SetTrigger("isheat6");  // arms stretched up
    until(1.5);
    // Were the limbs still at rest here, the equality with rest after the hit would prove nothing.
    EXPECT_NE(limbs(1), rest) << "posed while in view";
    person(1)->transform().setPosition({4, 0, -110});
    until(2.5);
    // Taken a second after the move. Another 0.3 s without any change shows that the pose is
    // frozen, while P0 goes on moving.
    const std::vector<float> stale = limbs(1);
    until(2.8);
    EXPECT_EQ(limbs(1), stale) << "not posed out of view";
    EXPECT_NE(limbs(0), limbs(1));
    // No frame is stepped between the hits and the comparisons, so physics has not moved the limbs
    // yet. The hit itself must put them back as built, whatever pose they had.
    hit(0);
    hit(1);
    ASSERT_TRUE(fallen(0));
    ASSERT_TRUE(fallen(1));
    EXPECT_EQ(limbs(0), rest);
    EXPECT_EQ(limbs(1), limbs(0));
}

// Here the knock comes through the physics, not through a direct call of the handler.
TEST_F(PedestrianTest, ABodyDrivenIntoItKnocksItOverAndTheLimbsFallToTheGround) {
    level(1, 1);
    until(1.5);
    // A heavy block slid into the pedestrian.
    bw::SceneObject* block = engine.createUnbuilt("Block", nullptr);
    // The 2 m cube rests on the ground with its front face at x = -5. The capsule's edge is at
    // -0.35, so 4.65 m remain, about 0.6 s at 8 m/s without friction. The test allows a second.
    block->transform().setPosition({-6, 1.0f, 0});
    block->AddComponent<bw::BoxCollider>()->setSize({2, 2, 2});
    auto* rb = block->AddComponent<bw::Rigidbody>();
    rb->setMass(2000);
    engine.finishBuild(block);
    rb->setVelocity({8, 0, 0});
    until(2.5);
    EXPECT_TRUE(ragdoll(0).allreayDie);
    EXPECT_TRUE(fallen(0));
    // The hit came after 1.5 s, so the figure lies there until 6.5 s at least. At 4.5 s it has had
    // time to fall and is not yet tidied away.
    until(4.5);
    const float head = person(0)->transform().Find("Head")->position().y;
    EXPECT_LT(head, 0.8f) << "lying down, not standing (head at 1.6 m)";
    EXPECT_GT(head, 0.0f) << "on the ground, not through it";
    // Still joined: the head stays within reach of the body.
    const float gap = bw::distance(person(0)->transform().Find("Head")->position(),
                                   person(0)->transform().Find("Body")->position());
    // Standing, the head is 0.45 m from the body's centre. The limit leaves room for the joint to
    // bend, but not for a head that has come off.
    EXPECT_LT(gap, 0.8f);
}

// --- Movers --------------------------------------------------------------------------------------

struct MoverTest : TrafficTest {};

// Two equal set-ups 50 m apart, too far to disturb each other, which differ only in the wall's
// tag.
TEST_F(MoverTest, AWandererBumpsOffUntaggedWallsAndTurnsAtTaggedOnes) {
    // No gravity, no ground: the push alone carries each one to the wall 3.5 m ahead of it.
    bw::PhysicsWorld::of(engine)->setGravity({0, 0, 0});
    scene(R"({"objects":[
      {"name":"PlainWall","position":[0,0,4],"components":[{"type":"BoxCollider","size":[10,4,1]}]},
      {"name":"TaggedWall","tag":"Wall","position":[50,0,4],"components":[{"type":"BoxCollider","size":[10,4,1]}]},
      {"name":"Goat1","components":[{"type":"SphereCollider","radius":0.4},{"type":"Rigidbody","mass":1},
        {"type":"SimpleAI"}]},
      {"name":"Goat2","position":[50,0,0],"components":[{"type":"SphereCollider","radius":0.4},
        {"type":"Rigidbody","mass":1},{"type":"SimpleAI"}]}]})");
    engine.stepFrames(2);
    struct Case {
        const char* goat;
        bool turns;
    };
    for (const Case& c : {Case{"Goat1", false}, Case{"Goat2", true}}) {
        SCOPED_TRACE(c.goat);
        EXPECT_GT(object(c.goat)->GetComponent<bw::Rigidbody>()->velocity().z, 1.0f) << "pushed off forward";
    }
    // Headings are taken before the walls are reached: with its radius of 0.4 a sphere has 3.1 m
    // to go before it touches.
    const bw::Vec3 before1 = object("Goat1")->transform().forward(),
                   before2 = object("Goat2")->transform().forward();
    engine.stepSeconds(3.0);
    // Rounding can bring the dot product of two unit vectors slightly above 1, where acos gives
    // NaN, hence the clamp.
    auto degrees = [](bw::Vec3 a, bw::Vec3 b) {
        return std::acos(std::clamp(bw::dot(a, b), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    };
    EXPECT_LT(degrees(before1, object("Goat1")->transform().forward()), 1.0f) << "keeps its course";
    EXPECT_GT(degrees(before2, object("Goat2")->transform().forward()), 1.0f) << "turned";
}

// At 4 m/s the 10 m take 2.5 s, so at 1 s the cart is at z = 4 and at 2.6 s it has just turned
// back from B.
TEST_F(MoverTest, AShuttleGoesToTheSecondPointAndBackFacingWhereItGoes) {
    scene(R"({"objects":[{"name":"A","position":[0,0,0]},{"name":"B","position":[0,0,10]},
      {"name":"Cart","components":[{"type":"Moving","pos1":"A","pos2":"B","speed":4}]}]})");
    bw::SceneObject* cart = object("Cart");
    Moving* m = cart->GetComponent<Moving>();
    engine.stepSeconds(1.0);
    EXPECT_NEAR(cart->transform().position().z, 4.0f, 0.1f);
    EXPECT_GT(cart->transform().forward().z, 0.99f);
    engine.stepSeconds(1.6);  // reaches B (2.5 s) and turns back
    // The flag is true once B has been reached and the cart is heading back to A.
    EXPECT_TRUE(m->isFirstPosReached);
    EXPECT_LT(cart->transform().position().z, 10.0f);
    EXPECT_LT(cart->transform().forward().z, -0.99f);
    // Ten seconds are 40 m, two full round trips, so both ends are passed through again before the
    // range is checked.
    engine.stepSeconds(10.0);
    EXPECT_GE(cart->transform().position().z, 0.0f);
    EXPECT_LE(cart->transform().position().z, 10.0f) << "never past an end";
}

TEST_F(MoverTest, ThePlaneFliesItsWaypointsBackAndForthAndAStillOneStaysOnTheFirst) {
    // The route has a corner: 20 m along z, then 10 m along x. Paths start with the group's name,
    // so the two planes, both called Jet, do not get mixed up.
    auto path = [](const std::string& name, float speed) {
        const std::string p = name + "/";
        return R"({"name":")" + name + R"(","components":[{"type":"drawPath","JetPlane":")" + p +
               R"(Jet","speedToMove":)" + std::to_string(speed) + R"(,"movePath":[")" + p + R"(W0",")" + p +
               R"(W1",")" + p + R"(W2"]}],"children":[
              {"name":"Jet","position":[99,99,99]},{"name":"W0","position":[0,50,0]},
              {"name":"W1","position":[0,50,20]},{"name":"W2","position":[10,50,20]}]})";
    };
    scene(R"({"objects":[)" + path("Still", 0) + "," + path("Flying", 10) + "]}");
    bw::SceneObject* still = object("Still/Jet");
    bw::SceneObject* flying = object("Flying/Jet");
    // Checked before any frame is stepped. The jet is built at (99, 99, 99), so only the component
    // can have put it here.
    EXPECT_EQ(still->transform().position(), (bw::Vec3{0, 50, 0})) << "put on the first waypoint";
    // One frame moves 10/60 m, about 0.167. After 1 s, 59 moving frames give z = 9.83; at 3.6 s,
    // 34 frames back from W2 give x = 10 - 5.67 = 4.33.
    struct Case {
        float at;  // s
        bw::Vec3 expected;
    };
    // 10 m/s at 60 frames a second, a frame spent on each waypoint reached: W1 at 2 s, W2 at 3 s,
    // then back along the reversed chain, W1 again after 4 s.
    for (const Case& c : {Case{1.0f, {0, 50, 9.83f}}, Case{2.5f, {4.83f, 50, 20}},
                          Case{3.6f, {4.33f, 50, 20}}, Case{4.6f, {0, 50, 14.33f}}}) {
        SCOPED_TRACE(c.at);
        engine.stepSeconds(c.at - engine.time().time);
        // The tolerance is slightly more than one frame of flight.
        EXPECT_NEAR(bw::distance(flying->transform().position(), c.expected), 0, 0.2f);
        EXPECT_EQ(still->transform().position(), (bw::Vec3{0, 50, 0}));
    }
}

// Both bodies get the same keys, mass and force and differ only in the number of PYR gains.
TEST_F(MoverTest, TheFlownBodyThrustsWithJumpAndNeedsThreeGains) {
    // Without gravity, what speed there is comes from the thrust and not from falling.
    bw::PhysicsWorld::of(engine)->setGravity({0, 0, 0});
    scene(R"({"objects":[
      {"name":"Glider","components":[{"type":"BoxCollider"},{"type":"Rigidbody","mass":2},
        {"type":"CharacterMotion","force":5,"PYR":[1,2,3]}]},
      {"name":"Broken","position":[20,0,0],"components":[{"type":"BoxCollider"},{"type":"Rigidbody","mass":2},
        {"type":"CharacterMotion","force":5,"PYR":[1,2]}]}]})");
    // Neither key is released, so thrust and turning last for the whole second.
    engine.input().pressKey(bw::Key::Space);
    engine.input().pressKey(bw::Key::Right);
    engine.stepSeconds(1.0);
    auto* glider = object("Glider")->GetComponent<CharacterMotion>();
    EXPECT_GT(glider->speed, 1.0f) << "5 m/s^2 of thrust for a second, less what it turned away";
    EXPECT_GT(object("Glider")->GetComponent<bw::Rigidbody>()->angularVelocity().length(), 0.1f);
    auto* broken = object("Broken")->GetComponent<CharacterMotion>();
    EXPECT_NEAR(broken->speed, 0, 1e-4f) << "fewer than three gains: not flown";
    EXPECT_LT(object("Broken")->GetComponent<bw::Rigidbody>()->angularVelocity().length(), 1e-4f);
}

}  // namespace
