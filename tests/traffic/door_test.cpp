// Boarding through the bus door: one shared sequence of climbs, then the door closes and play starts.
#include "traffic/BusDoor_bs.h"
#include "traffic/GoIntobus_bs.h"
#include "traffic_fixture.h"

namespace {

using bw::Vec3;

// A bus turned a quarter round, as buses stand after being placed at a level's start.
constexpr const char* kBus = R"({"name": "Bus", "rotation": [0, 90, 0], "children": [
    {"name": "Door", "position": [1.2, 0, 3], "components": [{"type": "BusDoor_bs", "openRotRef": "Bus/OpenRef",
     "closeRotRef": "Bus/CloseRef", "busStepPos1": "Bus/Step1", "busStepPos2": "Bus/Step2", "busStepPos3": "Bus/Step3"}]},
    {"name": "OpenRef", "rotation": [0, 90, 0]},
    {"name": "CloseRef", "rotation": [0, 0, 0]},
    {"name": "Step1", "position": [2, 0, 3]},
    {"name": "Step2", "position": [1, 0.3, 3]},
    {"name": "Step3", "position": [0, 0.6, 2]}]})";

struct DoorTest : TrafficTest {
    void board(const std::vector<std::string>& riders) {
        std::string people;
        for (auto& r : riders)
            people += R"(, {"name": ")" + r +
                      R"(", "position": [6, 0, 3], "components": [{"type": "GoIntobus_bs"}]})";
        scene(std::string(R"({"objects": [)") + kBus + people + "]}");
    }
    Vec3 at(const std::string& name) { return object(name)->transform().position(); }
    // The door's angle in the bus, degrees, -180..180.
    float doorYaw() {
        float y = object("Bus/Door")->transform().localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
};

TEST_F(DoorTest, OnePassengerClimbsTheThreeStepsThenTheDoorClosesAndPlayStarts) {
    board({"Rider"});
    EXPECT_EQ(BusDoor_bs::mee.get(), object("Bus/Door")->GetComponent<BusDoor_bs>());
    rccCanvas->SetActive(false);
    Vec3 start = at("Rider"), step1 = at("Bus/Step1"), step2 = at("Bus/Step2"), step3 = at("Bus/Step3");
    struct Mark {
        double at;   // s since the first frame
        Vec3 where;  // the rider's position then
    } marks[] = {
        {0.1, start},  // turning to the first step for 0.2 s
        {2.2, step1},  // at step 1 after 2 s more
        {3.8, step2},  // step 2 after 1.6 s
        {3.9, step2},  // turning to step 3 for 0.2 s
        {5.2, step3},  // step 3 after 1.2 s
    };
    engine.stepFrames(1);
    double t0 = engine.time().time;
    for (auto m : marks) {
        SCOPED_TRACE(m.at);
        engine.stepSeconds(t0 + m.at - engine.time().time);
        EXPECT_NEAR(distance(at("Rider"), m.where), 0.0f, 0.08f);  // two frames of walking
        if (m.at == 2.2) {
            EXPECT_NEAR(doorYaw(), 90.0f, 0.5f) << "the door opened towards its open reference";
        }
    }
    engine.stepFrames(2);
    EXPECT_TRUE(log->contains("People Walking Completed..!"));
    EXPECT_TRUE(gm->isGameStarted);
    EXPECT_TRUE(rccCanvas->activeSelf());
    engine.stepSeconds(2.05);
    EXPECT_NEAR(doorYaw(), 0.0f, 0.5f) << "closed to the closed reference in 2 s";
}

TEST_F(DoorTest, TurnsFaceTheNextStep) {
    board({"Rider"});
    engine.stepSeconds(0.25);
    Vec3 toStep = (at("Bus/Step1") - at("Rider")).normalized();
    EXPECT_GT(dot(object("Rider")->transform().forward(), toStep), 0.99f);
}

TEST_F(DoorTest, TwoPassengersClimbOneAfterTheOther) {
    board({"First", "Second"});
    Vec3 step1 = at("Bus/Step1"), step3 = at("Bus/Step3");
    engine.stepFrames(1);
    engine.stepSeconds(2.25);
    EXPECT_NEAR(distance(at("First"), step1), 0.0f, 0.05f);
    EXPECT_EQ(at("Second"), Vec3(6, 0, 3)) << "waits for the first climb";
    engine.stepSeconds(3.0);
    EXPECT_NEAR(distance(at("First"), step3), 0.0f, 0.05f);
    EXPECT_FALSE(gm->isGameStarted) << "the door waits for the second passenger";
    EXPECT_FALSE(log->contains("People Walking Completed..!"));
    engine.stepSeconds(2.2);
    EXPECT_NEAR(distance(at("Second"), step1), 0.0f, 0.05f);
    engine.stepSeconds(3.0);
    EXPECT_NEAR(distance(at("Second"), step3), 0.0f, 0.05f);
    EXPECT_EQ(log->count("People Walking Completed..!"), 1u);
    EXPECT_TRUE(gm->isGameStarted);
}

TEST_F(DoorTest, AtTheLevelEndTheControlsStayHidden) {
    bus->isLevelEndTouched = true;
    rccCanvas->SetActive(false);
    board({"Rider"});
    engine.stepSeconds(5.4);
    EXPECT_TRUE(gm->isGameStarted);
    EXPECT_FALSE(rccCanvas->activeSelf());
}

TEST_F(DoorTest, WithoutADoorAClimbDoesNothing) {
    scene(
        R"({"objects": [{"name": "Rider", "position": [6, 0, 3], "components": [{"type": "GoIntobus_bs"}]}]})");
    engine.stepSeconds(6);
    EXPECT_EQ(at("Rider"), Vec3(6, 0, 3));
    EXPECT_FALSE(gm->isGameStarted);
    BusDoor_bs::addWalkingPeople(nullptr, 2.0f);  // nothing to move either
    EXPECT_FALSE(BusDoor_bs::mySequence.isActive());
}

// The bus template's own door: its reference rotations and step points under the names the bus
// carries, with the door component put on its door.
TEST_F(DoorTest, BusTemplateDoorBoardsAPassenger) {
    auto objs = scene(R"({"objects": [{"name": "Bus", "template": "Buses/B1", "rotation": [0, 180, 0]},
        {"name": "Rider", "position": [-5, 0, -2]}]})");
    bw::Transform& busRoot = objs[0]->transform();
    busRoot.gameObject().GetComponent<bw::Rigidbody>()->setIsKinematic(true);  // parked at the stop
    bw::SceneObject& doorObject = busRoot.Find("Door")->gameObject();
    auto* door = doorObject.GetComponent<BusDoor_bs>();
    if (!door) {  // the template does not carry the door component yet
        door = doorObject.AddComponent<BusDoor_bs>();
        door->openRotRef = &busRoot.Find("openRotRef")->gameObject();
        door->closeRotRef = &busRoot.Find("closeRotRef")->gameObject();
        door->busStepPos1 = &busRoot.Find("busStepPos1")->gameObject();
        door->busStepPos2 = &busRoot.Find("busStepPos2")->gameObject();
        door->busStepPos3 = &busRoot.Find("busStepPos3")->gameObject();
    }
    EXPECT_EQ(BusDoor_bs::mee.get(), door);
    objs[1]->AddComponent<GoIntobus_bs>();
    Vec3 inside = busRoot.Find("busStepPos3")->position();
    engine.stepSeconds(1.2);
    EXPECT_NEAR(doorYaw(), -100.0f, 0.5f) << "open: the open reference's angle";
    engine.stepSeconds(4.2);
    EXPECT_NEAR(distance(at("Rider"), inside), 0.0f, 0.05f);
    EXPECT_TRUE(gm->isGameStarted);
    engine.stepSeconds(2.1);
    EXPECT_NEAR(doorYaw(), 0.0f, 0.5f);
}

}  // namespace
