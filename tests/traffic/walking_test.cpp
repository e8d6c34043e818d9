// Passengers walking to their boarding point before the drive and at the level's end.
#include "traffic/CharacterWalkingManager.h"
#include "traffic/SelfWalk.h"
#include "traffic_fixture.h"

namespace {

using bw::Vec3;

// Builds the walk for the tests below. After makeWalk no frame has run yet, so a test can still
// change the passengers or the manager before the walk starts.
struct WalkTest : TrafficTest {
    CharacterWalkingManager* manager = nullptr;

    // Passengers made from the passenger template, at the given places, walking to (0, 0, 10).
    void makeWalk(const std::vector<Vec3>& starts, float speed = 2.0f) {
        std::string people, list;
        for (size_t i = 0; i < starts.size(); ++i) {
            std::string n = "P" + std::to_string(i);
            // Each passenger ends with a comma because EndPoint follows in the array. The list of
            // names is closed straight after its last entry, so there the comma goes in front
            // instead.
            people += R"({"name": ")" + n + R"(", "template": "Templates/Passenger", "position": [)" +
                      std::to_string(starts[i].x) + "," + std::to_string(starts[i].y) + "," +
                      std::to_string(starts[i].z) + "]},";
            list += std::string(i ? "," : "") + "\"" + n + "\"";
        }
        scene(R"({"objects": [)" + people + R"(
            {"name": "EndPoint", "position": [0, 0, 10]},
            {"name": "Canvas", "components": [{"type": "Canvas"}],
             "children": [{"name": "Walk", "components": [{"type": "Image"}, {"type": "Button"}]}]},
            {"name": "Walkers", "components": [{"type": "CharacterWalkingManager", "EndPoint": "EndPoint",
             "WalkButton": "Canvas/Walk", "allCharacters": [)" +
              list + "]}]}]}");
        manager = object("Walkers")->GetComponent<CharacterWalkingManager>();
        // Set after the scene is built but before its first frame, so it is in place when the walk
        // starts.
        for (size_t i = 0; i < starts.size(); ++i)
            person(static_cast<int>(i))->GetComponent<SelfWalk>()->speed = speed;
    }
    bw::SceneObject* person(int i) { return object("P" + std::to_string(i)); }
    Vec3 at(int i) { return person(i)->transform().position(); }
};

TEST_F(WalkTest, WalkStartsAtOnceAndSendsPassengersOffOneASecond) {
    makeWalk({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(CharacterWalkingManager::mee.get(), manager);
    EXPECT_FALSE(rccCanvas->activeSelf()) << "driving controls hidden as soon as the manager is made";
    EXPECT_TRUE(object("Canvas/Walk")->GetComponent<bw::Button>()->interactable);
    engine.stepFrames(1);  // first enable: the walk starts
    EXPECT_FALSE(object("Canvas/Walk")->GetComponent<bw::Button>()->interactable);
    engine.stepSeconds(0.5);
    // 2 m/s; the first frame of a walk moves twice (when it starts and at the end of the frame).
    EXPECT_NEAR(at(0).z, 1.0f, 0.1f) << "2 m/s";
    // Exact equality: a passenger that is still waiting has not moved at all.
    EXPECT_EQ(at(1), Vec3()) << "the second waits a second";
    // Now 1.5 s in: the first has walked 3 m, the second, sent off at 1 s, has walked 1 m, and the
    // third leaves at 2 s.
    engine.stepSeconds(1.0);
    EXPECT_NEAR(at(0).z, 3.0f, 0.1f);
    EXPECT_NEAR(at(1).z, 1.0f, 0.1f);
    EXPECT_EQ(at(2), Vec3());
    EXPECT_EQ(person(0)->GetComponent<bw::Animator>()->boundPartCount(), 6) << "the template's body parts";
    EXPECT_TRUE(person(0)->GetComponent<bw::Animator>()->IsInState("walk"));
    EXPECT_TRUE(person(2)->GetComponent<bw::Animator>()->IsInState("Idle"));
    EXPECT_GT(dot(person(0)->transform().forward(), Vec3(0, 0, 1)), 0.99f) << "faces the end point";
    EXPECT_FALSE(gm->isGameStarted);
}

TEST_F(WalkTest, ArrivalLandsOnThePointAndTheLastOneStartsPlay) {
    // P1 has 6 m across and 8 m ahead to go, which makes 10 m. At 2 m/s the arrivals fall at 5 s,
    // 1 + 5 = 6 s and 2 + 4.1 = 6.1 s.
    makeWalk({{0, 0, 0}, {6, 0, 2}, {0, 0, 1.8f}});  // 10 m from 0 s, 10 m from 1 s, 8.2 m from 2 s
    engine.stepSeconds(5.05);
    EXPECT_EQ(at(0), Vec3(0, 0, 10)) << "lands exactly on the end point";
    // Arriving switches the passenger's own walking component off.
    EXPECT_FALSE(person(0)->GetComponent<SelfWalk>()->enabled());
    engine.stepFrames(2);
    EXPECT_TRUE(person(0)->GetComponent<bw::Animator>()->IsInState("Idle"));
    // The first arrival does not end the walk, as P0 is not the last in the list.
    EXPECT_TRUE(object("Walkers")->activeSelf());
    EXPECT_FALSE(log->contains("walk Ended"));
    engine.stepSeconds(1.2);  // P1 arrives at 6 s, P2 (the last) at 6.1 s
    EXPECT_EQ(at(1), Vec3(0, 0, 10));
    EXPECT_EQ(at(2), Vec3(0, 0, 10));
    EXPECT_TRUE(log->contains("walk Ended"));
    EXPECT_FALSE(object("Walkers")->activeSelf());
    EXPECT_TRUE(rccCanvas->activeSelf());
    EXPECT_TRUE(gm->isGameStarted);
    EXPECT_FALSE(endParticle->activeSelf()) << "the end effect is for the level's end";
}

TEST_F(WalkTest, WalkEndsWithTheLastInTheListEvenWhenOthersAreStillWalking) {
    // P2 leaves at 2 s and needs 1 s for its 2 m. By then P0 has walked 6 m and P1, a second
    // behind, 4 m.
    makeWalk({{0, 0, 0}, {0, 0, 0}, {0, 0, 8}});  // the last has 2 m: it arrives at 3 s
    engine.stepSeconds(3.1);
    EXPECT_TRUE(gm->isGameStarted);
    EXPECT_EQ(log->count("walk Ended"), 1u);
    Vec3 first = at(0), second = at(1);
    EXPECT_NEAR(first.z, 6.0f, 0.1f);
    EXPECT_NEAR(second.z, 4.0f, 0.1f);
    engine.stepSeconds(5);
    EXPECT_EQ(at(0), first) << "stops short where it was";
    EXPECT_EQ(at(1), second);
    // Only an arrival switches the component off; the end of the walk stops the others but leaves
    // theirs on.
    EXPECT_TRUE(person(0)->GetComponent<SelfWalk>()->enabled()) << "it never arrived";
}

// The distance is zero from the start, so arrival and the end of the walk both happen while the
// walk is still being started.
TEST_F(WalkTest, PassengerOnTheEndPointArrivesOnTheFirstFrame) {
    makeWalk({{0, 0, 10}});
    engine.stepFrames(1);
    EXPECT_TRUE(gm->isGameStarted) << "arrived within the manager's first enable";
    EXPECT_FALSE(object("Walkers")->activeSelf());
    EXPECT_TRUE(rccCanvas->activeSelf());
}

TEST_F(WalkTest, LevelsTenAndElevenHaveNoWalk) {
    // 9 and 12 sit on either side of the two levels without a walk, so a range that is one too
    // wide is caught.
    struct Case {
        int level;
        bool walk;
    } cases[] = {{0, true}, {9, true}, {10, false}, {11, false}, {12, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.level);
        // Loops over a copy because DestroyImmediate changes the engine's list of roots. The four
        // objects kept belong to the fixture, and gm, bus and rccCanvas still point at them.
        for (auto* r : std::vector<bw::SceneObject*>(engine.roots()))
            if (r->name() != "RccCanvas" && r->name() != "EndParticle" && r->name() != "LevelManager" &&
                r->name() != "PlayerBus")
                engine.DestroyImmediate(r);
        rccCanvas->SetActive(true);
        gm->isGameStarted = false;
        // Has to be set before makeWalk, since the manager hides the controls as soon as it is
        // made.
        CurrentSelection::SelectedLevelTemp = c.level;
        makeWalk({{0, 0, 0}});
        EXPECT_EQ(object("Walkers")->activeSelf(), c.walk);
        EXPECT_EQ(rccCanvas->activeSelf(), !c.walk) << "controls hidden only when there is a walk";
        engine.stepSeconds(0.5);
        // Half a second at 2 m/s covers 1 m of the 10, so a passenger that walks has moved but not
        // arrived, and play has not started in any of the cases.
        EXPECT_EQ(at(0) != Vec3(), c.walk);
        EXPECT_FALSE(gm->isGameStarted) << "the level manager itself starts levels 10 and 11";
    }
}

TEST_F(WalkTest, LevelEndWalkGoesAtOneMetreASecondShowsTheEffectAndKeepsControlsHidden) {
    // At 5 m/s P0 needs 2 s, and P1 leaves at 1 s and needs 1.2 s for its 6 m.
    makeWalk({{0, 0, 0}, {0, 0, 4}}, 5.0f);
    engine.stepSeconds(3);  // the first walk: both there by 2.2 s
    ASSERT_TRUE(gm->isGameStarted);
    ASSERT_TRUE(rccCanvas->activeSelf());
    // Leaves 4 m for P0 and 3.5 m for P1. At 1 m/s they arrive 4 s and 1 + 3.5 = 4.5 s after the
    // second start.
    person(0)->transform().setPosition({0, 0, 6});
    person(1)->transform().setPosition({0, 0, 6.5f});

    bus->isLevelEndTouched = true;  // what the end point does
    gm->isGameStarted = false;
    rccCanvas->SetActive(false);
    // The first walk's end switched this object off, so it is made active again before the walk is
    // started.
    object("Walkers")->SetActive(true);
    manager->StartWalk();
    engine.stepSeconds(2.0);
    EXPECT_NEAR(at(0).z, 8.0f, 0.05f) << "1 m/s whatever the passenger's speed";
    EXPECT_FALSE(endParticle->activeSelf());
    engine.stepSeconds(2.05);
    EXPECT_EQ(at(0), Vec3(0, 0, 10));
    EXPECT_TRUE(endParticle->activeSelf()) << "the first passenger's arrival shows the end effect";
    // At 4.05 s P1 is still about 0.45 m short, and play waits for the last one.
    EXPECT_FALSE(gm->isGameStarted);
    engine.stepSeconds(0.5);  // the second started 1 s later with 3.5 m
    EXPECT_TRUE(gm->isGameStarted);
    EXPECT_FALSE(rccCanvas->activeSelf()) << "the controls stay hidden at the level's end";
    EXPECT_EQ(log->count("walk Ended"), 2u);
}

TEST_F(WalkTest, DestroyedPassengerIsSkippedAndTheWalkStillEnds) {
    makeWalk({{0, 0, 0}, {0, 0, 5}, {0, 0, 9}});
    // Destroyed before the first frame, so the list already holds a dead entry when the walk
    // starts.
    engine.DestroyImmediate(person(1));
    // P2 has 1 m to go, half a second. Whether the gap takes up its second or not, it arrives by
    // 2.5 s.
    engine.stepSeconds(3.0);
    EXPECT_TRUE(gm->isGameStarted);
}

// No passenger can arrive here to end the walk, so starting it has to end it as well. The manager
// gets no walk button either.
TEST_F(WalkTest, WalkWithoutPassengersStartsPlayAtOnce) {
    scene(R"({"objects": [{"name": "EndPoint"},
        {"name": "Walkers", "components": [{"type": "CharacterWalkingManager", "EndPoint": "EndPoint"}]}]})");
    engine.stepFrames(1);
    EXPECT_TRUE(gm->isGameStarted);
    EXPECT_TRUE(rccCanvas->activeSelf());
    EXPECT_FALSE(object("Walkers")->activeSelf());
}

}  // namespace

namespace {

TEST_F(WalkTest, AStartDuringAWalkIsIgnored) {
    makeWalk({{0, 0, 0}, {0, 0, 0}});
    engine.stepFrames(1);  // the walk starts
    manager->StartWalk();  // as the bus reaching the end does for a manager its first frame starts too
    engine.stepSeconds(0.5);
    // A second walk running beside the first would move P0 twice a frame, to about z = 2 by now.
    EXPECT_NEAR(at(0).z, 1.0f, 0.1f) << "walks at 2 m/s, not twice as fast";
    EXPECT_EQ(at(1), Vec3()) << "the second still waits its second";
}

TEST_F(WalkTest, IntoTheBusHidesWhoArrivesAndWhoIsStillOnTheWayWhenTheWalkEnds) {
    makeWalk({{0, 0, 0}, {0, 0, 8}});  // the last has 2 m: it arrives (and ends the walk) at 2 s
    // Set before the first frame, so it holds for the whole walk.
    manager->intoTheBus = true;
    engine.stepSeconds(2.1);
    EXPECT_FALSE(object("Walkers")->activeSelf()) << "the walk ended";
    EXPECT_FALSE(person(1)->activeSelf()) << "arrived: in the bus";
    // P0 had walked only 4 of its 10 m after 2 s. Without the flag it would be left standing
    // there, as the earlier test of an early end shows.
    EXPECT_FALSE(person(0)->activeSelf()) << "on the way when the walk ended: got in too";
    EXPECT_TRUE(gm->isGameStarted);
}

}  // namespace
