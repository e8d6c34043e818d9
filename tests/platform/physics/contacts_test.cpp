// Trigger and collision calls: once per crossing, to both sides, with the other side's object, and
// no stray call when one side goes away while touching.
#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

using namespace bw;
using bw::test::ContactLog;
using bw::test::PhysicsTest;

namespace {

using ContactTest = PhysicsTest;

// --- Crossing a trigger ------------------------------------------------------------------------

struct Crossing {
    // Shown in the failure messages and, with its spaces turned into underscores, used as the
    // test's name suffix.
    const char* name;
    // The z part matters most: the front runs half of it ahead of the centre, and the whole of it
    // must pass before the exit is due.
    Vec3 size;    // the moving body's box, m
    float speed;  // m/s along +z
};

class TriggerCrossingTest : public PhysicsTest, public ::testing::WithParamInterface<Crossing> {};

// The runner starts with its centre at z = 0 and flies straight through the gate. The two logs
// must hold one enter and one exit, in that order, and the enter must fall in a window of two
// steps worked out from the geometry.
TEST_P(TriggerCrossingTest, EnterAndExitComeOnceEachOnBothSides) {
    const Crossing& c = GetParam();
    const float thickness = 0.5f, gateZ = 20;
    BoxCollider* gate = trigger("Gate", {0, 0, gateZ}, {6, 6, thickness});
    auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
    Rigidbody* rb = box("Runner", {0, 0, 0}, c.size, 1000);
    auto* runLog = rb->gameObject()->AddComponent<ContactLog>();
    // Without gravity the body stays at the gate's height and its travel is plain speed times
    // time, which the step counts below rely on.
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, c.speed});
    // The step in which the front first reaches the gate's near face.
    const float dt = engine.time().fixedDeltaTime;
    // The front has to cover the distance from its start to the near face at 19.75. With steps of
    // 0.02 s, the 11 m bus at 31 m/s has 19.75 - 5.5 = 14.25 m to go at 0.62 m a step, 22.98
    // steps, so ceil gives step 23.
    int firstInside = static_cast<int>(std::ceil((gateZ - thickness / 2 - c.size.z / 2) / (c.speed * dt)));
    int enteredAt = -1;
    // Far enough for the rear to leave the gate too: for the 11 m bus 41 m of travel, while its
    // rear clears the far face at 20.25 once the centre is at 25.75. The 5 steps added below cover
    // rounding and a late exit.
    float travel = gateZ + c.size.z + 10;
    int total = static_cast<int>(travel / (c.speed * dt)) + 5;
    for (int i = 1; i <= total; ++i) {
        steps(1);
        // Keeps the first step with any call in the log. The loop counts from 1, so i is the
        // number of steps done and compares directly with firstInside.
        if (enteredAt < 0 && !runLog->calls.empty()) enteredAt = i;
    }
    // Comparing the whole list checks count and order at once: a repeated enter, a missing exit or
    // a collision call would fail it.
    EXPECT_EQ(runLog->calls, (std::vector<std::string>{"Enter:Gate", "Exit:Gate"})) << c.name;
    EXPECT_EQ(gateLog->calls, (std::vector<std::string>{"Enter:Runner", "Exit:Runner"})) << c.name;
    EXPECT_GE(enteredAt, firstInside) << "never before the shapes meet";
    EXPECT_LE(enteredAt, firstInside + 1) << "at most one step late";
}

INSTANTIATE_TEST_SUITE_P(Speeds, TriggerCrossingTest,
                         ::testing::Values(Crossing{"bus walking pace", {2.5f, 3, 11}, 2},
                                           Crossing{"bus at top speed", {2.5f, 3, 11}, 31},
                                           Crossing{"short van fast", {2, 2, 4}, 45},
                                           Crossing{"small crate", {0.4f, 0.4f, 0.4f}, 20}),
                         [](const auto& caseInfo) {
                             // gtest allows just letters, digits and underscores in a parameter
                             // name, so "bus at top speed" becomes "bus_at_top_speed".
                             std::string n = caseInfo.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// The zone reaches from -1 to 1 and the mover has half a metre on either side of its centre, so
// they touch while |z| is below 1.5. The targets go in, back out the same way, in again and out at
// the far side.
TEST_F(ContactTest, GoingInAndOutTwiceGivesTwoPairs) {
    trigger("Zone", {0, 0, 0}, {2, 2, 2});
    Rigidbody* rb = box("Mover", {0, 0, -5});
    rb->setIsKinematic(true);
    auto* log = rb->gameObject()->AddComponent<ContactLog>();
    for (float z : {0.0f, -5.0f, 0.0f, 5.0f}) {
        rb->MovePosition({0, 0, z});
        // Simulated time has to pass at each target, or the zone would have no step in which to
        // see the mover there.
        steps(3);
    }
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Enter:Zone", "Exit:Zone", "Enter:Zone", "Exit:Zone"}));
}

// A covers x from -2 to 2, B from -1 to 3 and the wall from -0.5 to 0.5, so all three overlap from
// the start, yet neither log may hear of it. The visitor then overlaps both triggers and each
// reports it once.
TEST_F(ContactTest, TriggersReportBodiesButNotEachOtherNorStaticColliders) {
    BoxCollider* a = trigger("A", {0, 0, 0}, {4, 4, 4});
    BoxCollider* b = trigger("B", {1, 0, 0}, {4, 4, 4});
    SceneObject* wall = engine.CreateObject("Wall");
    wall->AddComponent<BoxCollider>()->setSize({1, 1, 1});
    auto* logA = a->gameObject()->AddComponent<ContactLog>();
    auto* logB = b->gameObject()->AddComponent<ContactLog>();
    steps(5);
    EXPECT_TRUE(logA->calls.empty());
    EXPECT_TRUE(logB->calls.empty());
    Rigidbody* rb = box("Visitor", {0.5f, 0, 0});
    rb->setUseGravity(false);
    steps(2);
    EXPECT_EQ(logA->calls, (std::vector<std::string>{"Enter:Visitor"}));
    EXPECT_EQ(logB->calls, (std::vector<std::string>{"Enter:Visitor"}));
    // Cleared first, so that a count of 0 leaves a null to compare with below instead of an
    // undefined pointer.
    Collider* inside[4] = {};
    // There is room for four, so B or the wall, which overlap A as well, would show up as a higher
    // count.
    EXPECT_EQ(world->contactsOf(*a, inside, 4), 1u);
    EXPECT_EQ(inside[0], rb->gameObject()->GetComponent<BoxCollider>());
}

// --- Collisions --------------------------------------------------------------------------------

TEST_F(ContactTest, CollisionReportsTheOtherObjectWithItsTagToBothSides) {
    SceneObject* g = ground();
    g->setTag("Road");
    auto* groundLog = g->AddComponent<ContactLog>();
    Rigidbody* rb = box("Crate", {0, 3, 0}, {1, 1, 1}, 20);
    auto* log = rb->gameObject()->AddComponent<ContactLog>();
    // The crate's underside starts 2.5 m up and lands after roughly 0.7 s; 80 steps are 1.6 s,
    // which leaves time to settle. A bounce reported as a new contact would lengthen the lists
    // checked next.
    steps(80);
    // Asserted, not just expected, because contacts[0] is read from both logs below.
    ASSERT_EQ(log->calls, (std::vector<std::string>{"CEnter:Ground"}));
    ASSERT_EQ(groundLog->calls, (std::vector<std::string>{"CEnter:Crate"}));
    // contacts runs parallel to calls, so index 0 is the landing. This refers into the vector and
    // may dangle once the log grows, so it must not be read after the later steps, which add the
    // exit.
    const Contact& hit = log->contacts[0];
    EXPECT_TRUE(hit.other->CompareTag("Road"));
    EXPECT_GT(hit.impulse, 20 * 5.0f) << "the landing stopped about 7 m/s of 20 kg";
    EXPECT_GT(hit.normal.y, 0.9f) << "the normal points at the crate";
    EXPECT_GT(hit.relativeVelocity.y, 3.0f) << "the ground came up at the crate";
    // The two sides get opposite normals: the ground's own contact points down, away from the
    // crate.
    EXPECT_LT(groundLog->contacts[0].normal.y, -0.9f);
    // Lifted by its transform, the crate falls only a few centimetres in the 5 steps that follow,
    // so it can't land again and the exit stands alone.
    rb->transform().setPosition({0, 5, 0});
    steps(5);
    EXPECT_EQ(log->count("CExit:Ground"), 1u);
    EXPECT_EQ(groundLog->count("CExit:Crate"), 1u);
}

// The car's rear is at z = 4, the bus's front at 3 and the sensor's front at 3.3. At 2 m/s the
// sensor arrives after 0.35 s and the solid box after 0.5 s, both well within the 40 steps.
TEST_F(ContactTest, ATriggerOnAChildReportsToTheChildAndToTheBody) {
    SceneObject* car = engine.CreateObject("Car");
    car->setTag("Car");
    car->transform().setPosition({0, 1, 6});
    car->AddComponent<BoxCollider>()->setSize({2, 2, 4});
    auto* carLog = car->AddComponent<ContactLog>();

    // The bus and its sensor are put together unbuilt and finished by one call on the root, so the
    // sensor already sits under the body when the build is finished.
    SceneObject* bus = engine.createUnbuilt("Bus", nullptr);
    bus->transform().setPosition({0, 1, 0});
    bus->AddComponent<BoxCollider>()->setSize({2.5f, 2, 6});
    auto* rb = bus->AddComponent<Rigidbody>();
    auto* busLog = bus->AddComponent<ContactLog>();
    SceneObject* sensor = engine.createUnbuilt("DashCollider", &bus->transform());
    auto* sc = sensor->AddComponent<BoxCollider>();
    sc->setSize({2.7f, 1, 6.6f});
    sc->setIsTrigger(true);
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    engine.finishBuild(bus);
    rb->setUseGravity(false);
    // The sensor encloses the bus's box in x and z, so they overlap from the first step. Standing
    // still first shows that this overlap is not reported.
    steps(3);
    EXPECT_TRUE(sensorLog->calls.empty()) << "a body's own colliders never touch its trigger";
    rb->setVelocity({0, 0, 2});
    steps(40);
    // Counts are used from here on because the logs mix trigger and collision calls; the bus hears
    // both kinds about the car.
    EXPECT_EQ(sensorLog->count("Enter:Car"), 1u);
    EXPECT_EQ(busLog->count("Enter:Car"), 1u) << "the body's object hears its child trigger";
    EXPECT_EQ(busLog->count("CEnter:Car"), 1u) << "and its own collision";
    // The car is told the name of the object that carries the collider, so the trigger shows up as
    // DashCollider and the solid box as Bus.
    EXPECT_EQ(carLog->count("Enter:DashCollider"), 1u);
    EXPECT_EQ(carLog->count("CEnter:Bus"), 1u);
    EXPECT_EQ(sc->attachedRigidbody(), rb);
}

// --- A side going away while touching ------------------------------------------------------------

enum class Ending { DisableCollider, Deactivate, Destroy, DestroyImmediate, DisableRigidbody };
struct EndCase {
    // Used unchanged as the gtest name suffix, so it must be letters, digits or underscores, with
    // no spaces.
    const char* name;
    Ending how;
    bool bodySide;  // the moving body's side ends, else the trigger's
};

class EndingContactTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

// Both sides touch first, then one is ended in the way the case names. The other must have its
// exit before another physics step is asked for, and the total must still be two calls after a
// further second.
TEST_P(EndingContactTest, TheOtherSideGetsOneExitAndNothingFollows) {
    const EndCase& ec = GetParam();
    BoxCollider* zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* rb = box("Visitor", {0, 0, 0});
    rb->setUseGravity(false);
    auto* visitorLog = rb->gameObject()->AddComponent<ContactLog>();
    steps(3);
    ASSERT_EQ(zoneLog->calls, (std::vector<std::string>{"Enter:Visitor"}));
    ASSERT_EQ(visitorLog->calls, (std::vector<std::string>{"Enter:Zone"}));

    // The roles are settled here once, so the checks below read the same for both sides. The exit
    // that the other side hears carries the ending side's name.
    SceneObject* ending = ec.bodySide ? rb->gameObject() : zone->gameObject();
    ContactLog* endingLog = ec.bodySide ? visitorLog : zoneLog;
    ContactLog* otherLog = ec.bodySide ? zoneLog : visitorLog;
    std::string otherExit = ec.bodySide ? "Exit:Visitor" : "Exit:Zone";
    // A copy taken before the ending, to compare with afterwards.
    std::vector<std::string> endingBefore = endingLog->calls;
    switch (ec.how) {
        case Ending::DisableCollider:
            ending->GetComponent<BoxCollider>()->setEnabled(false);
            break;
        case Ending::Deactivate:
            ending->SetActive(false);
            break;
        case Ending::Destroy:
            engine.Destroy(ending);
            break;
        case Ending::DestroyImmediate:
            engine.DestroyImmediate(ending);
            // The log is a component of the destroyed object and goes with it, so the pointer is
            // cleared to keep the last check off it.
            endingLog = nullptr;
            break;
        case Ending::DisableRigidbody:
            // Acts on the body whichever side ends, so this case is listed with bodySide true
            // only. The visitor's box stays on, but without a working body it counts no longer as
            // something the trigger reports.
            rb->setEnabled(false);
            break;
    }
    if (ec.how == Ending::Destroy) engine.stepFrames(1);  // destruction happens at the end of the frame
    // Apart from Destroy, which needs its frame, no step has run since the ending: the exit has to
    // come out of the call itself.
    EXPECT_EQ(otherLog->count(otherExit), 1u) << "the exit comes as soon as the contact ends";
    steps(50);
    // Two is the enter from before and the exit; a second exit or a new enter would make it three.
    EXPECT_EQ(otherLog->calls.size(), 2u) << "and nothing after it";
    // After Destroy the log is gone as well, though its pointer is not cleared, so that case must
    // be kept from reading it.
    if (endingLog && ec.how != Ending::Destroy) {
        EXPECT_EQ(endingLog->calls, endingBefore) << "the ending side hears nothing";
    }
}

// Five ways on the body's side but four on the trigger's, which has no Rigidbody to disable.
INSTANTIATE_TEST_SUITE_P(
    Ways, EndingContactTest,
    ::testing::Values(EndCase{"TriggerColliderDisabled", Ending::DisableCollider, false},
                      EndCase{"TriggerDeactivated", Ending::Deactivate, false},
                      EndCase{"TriggerDestroyed", Ending::Destroy, false},
                      EndCase{"TriggerDestroyedImmediately", Ending::DestroyImmediate, false},
                      EndCase{"BodyColliderDisabled", Ending::DisableCollider, true},
                      EndCase{"BodyDeactivated", Ending::Deactivate, true},
                      EndCase{"BodyDestroyed", Ending::Destroy, true},
                      EndCase{"BodyDestroyedImmediately", Ending::DestroyImmediate, true},
                      EndCase{"RigidbodyDisabled", Ending::DisableRigidbody, true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The visitor stays inside throughout, so the exit and the second enter come from switching the
// zone alone.
TEST_F(ContactTest, ReenablingStartsANewContact) {
    BoxCollider* zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
    Rigidbody* rb = box("Visitor", {0, 0, 0});
    rb->setUseGravity(false);
    auto* log = rb->gameObject()->AddComponent<ContactLog>();
    steps(2);
    zone->gameObject()->SetActive(false);
    steps(2);
    zone->gameObject()->SetActive(true);
    steps(2);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Enter:Zone", "Exit:Zone", "Enter:Zone"}));
}

// Picks up what it enters, the way the bus takes a star.
struct Collector : Component {
    // Chooses how the other side goes: destroyed on the spot, or merely deactivated. Both happen
    // while the enter calls are still being handed out.
    bool immediate = false;
    void OnTriggerEnter(const Contact& c) override {
        if (immediate)
            engine().DestroyImmediate(c.other);
        else
            c.other->SetActive(false);
    }
};

// busLog sits before the collector and after sits behind it. The first has heard the enter and so
// is owed an exit; the second has not, and must get neither. Both ways of taking run in the same
// engine.
TEST_F(ContactTest, TakingTheOtherSideAwayInsideEnterEndsTheContactCleanly) {
    for (bool immediate : {false, true}) {
        BoxCollider* star = trigger("Star", {0, 0, 10}, {1, 1, 1});
        auto* starLog = star->gameObject()->AddComponent<ContactLog>();
        Rigidbody* rb = box("Bus", {0, 0, 0});
        rb->setUseGravity(false);
        auto* busLog = rb->gameObject()->AddComponent<ContactLog>();
        rb->gameObject()->AddComponent<Collector>()->immediate = immediate;
        auto* after = rb->gameObject()->AddComponent<ContactLog>();  // comes after the collector
        rb->setVelocity({0, 0, 10});
        // The boxes meet after 9 m, about 45 steps at 0.2 m each; 100 steps leave plenty for stray
        // calls to show.
        steps(100);
        EXPECT_EQ(busLog->calls, (std::vector<std::string>{"Enter:Star", "Exit:Star"})) << immediate;
        EXPECT_TRUE(after->calls.empty()) << "a component after the taker hears neither half of the pair";
        // The star's log can be read only if the star was deactivated; destroyed, it took the log
        // with it. It keeps its enter but gets no exit, as the side that goes away.
        if (!immediate) {
            EXPECT_EQ(starLog->calls, (std::vector<std::string>{"Enter:Bus"}));
        }
        // The second round builds its own bus, so this one must not stay in the world.
        engine.DestroyImmediate(rb->gameObject());
    }
}

TEST_F(ContactTest, ComponentsThatAreDisabledHearNothing) {
    BoxCollider* zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto* log = zone->gameObject()->AddComponent<ContactLog>();
    // Switched off before the first step, so no call can slip in earlier.
    log->setEnabled(false);
    Rigidbody* rb = box("Visitor", {0, 0, 0});
    rb->setUseGravity(false);
    steps(3);
    EXPECT_TRUE(log->calls.empty());
    // Left unset, since only the returned count is checked.
    Collider* inside[2];
    EXPECT_EQ(world->contactsOf(*zone, inside, 2), 1u) << "the world still knows who is inside";
}

}  // namespace
