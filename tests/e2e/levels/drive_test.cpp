// Every level driven start to finish by the autopilot with the first bus, and a drive into water.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/drive/Autopilot.h"
#include "core/progress/GameEnum.h"
#include "core/drive/LevelRoute.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "core/level/MissionController.h"
#include "core/progress/PlayerPrefs.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "play_session.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/test_support.h"
#include "traffic/AiCars_Manager_bs.h"

namespace {

// What the run looked like, for the failure message.
std::string report(bw::Engine& engine) {
    std::ostringstream o;
    o << "t=" << engine.time().time << "s";
    if (MissionController::max) o << " clock=" << MissionController::max->missionValue << "s";
    if (M_PlayerController::max) {
        bw::Vec3 p = M_PlayerController::max->transform().position();
        o << " bus=(" << p.x << ", " << p.y << ", " << p.z << ")";
        if (auto* pilot = M_PlayerController::max->GetComponent<Autopilot>())
            o << " along=" << pilot->progress() << "m mode=" << static_cast<int>(pilot->mode())
              << " target=" << pilot->targetSpeed() << "km/h reverses=" << pilot->reverses();
        if (auto* car = M_PlayerController::max->GetComponent<bw::RCC_CarController>())
            o << " speed=" << car->speed << "km/h";
    } else {
        o << " no bus";
    }
    if (LevelRoute::current) o << " route=" << LevelRoute::current->length() << "m";
    if (M_GameManager::max) o << " started=" << M_GameManager::max->isGameStarted;
    return o.str();
}

}  // namespace

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, TheAutopilotCompletesItWithTheFirstBus) {
    const int level = GetParam();
    bw::test::TempDir dir;
    PlaySession play(dir.str());
    ASSERT_TRUE(play.start(level, 0));
    play.engine().stepFrames(2);
    ASSERT_TRUE(M_GameManager::max && MissionController::max && M_PlayerController::max)
        << report(play.engine());
    const int limit = MissionController::max->missionValue;

    // Boarding: the bus holds still until the passengers are on (levels 10 and 11 have no walk).
    bw::Vec3 parked = M_PlayerController::max->transform().position();
    while (!M_GameManager::max->isGameStarted && play.engine().time().time < 60) play.engine().stepFrames(1);
    ASSERT_TRUE(M_GameManager::max->isGameStarted)
        << "the passengers never boarded: " << report(play.engine());
    if (level < 10) {
        EXPECT_GT(play.engine().time().time, 3.0) << "no boarding happened";
        EXPECT_LT(bw::distance(parked, M_PlayerController::max->transform().position()), 0.3f)
            << "the bus rolled while the passengers boarded";
    }

    // The level's two recorded drives came from the embedded backend and have been on the road (a
    // short one may be over already).
    EXPECT_TRUE(play.recordingsDownloaded());
    ASSERT_TRUE(AiCars_Manager_bs::mee);
    EXPECT_GT(AiCars_Manager_bs::mee->ai1Counter, 0) << "no first AI car";
    EXPECT_GT(AiCars_Manager_bs::mee->ai2Counter, 0) << "no second AI car";

    LevelSummary s = play.runUntilResult(limit + 30.0);
    EXPECT_EQ(s.result, "completed") << report(play.engine());
    EXPECT_GE(s.stars, 1);
    ASSERT_TRUE(M_GameManager::max);
    EXPECT_EQ(s.coins, M_GameManager::max->levelInfo.rewards.at(static_cast<size_t>(level)));
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0), 1);
    EXPECT_EQ(s.level, level);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& caseInfo) {
                             return levelName(caseInfo.param);
                         });

// Into the lake beside the first level's road: the revive offer opens, and declining it fails the
// level with water as the cause; no coins are paid.
TEST(WaterRun, DecliningTheReviveFailsTheLevelWithWaterAsTheCause) {
    bw::test::TempDir dir;
    PlaySession play(dir.str());
    ASSERT_TRUE(play.start(0, 0));
    play.engine().stepFrames(2);
    ASSERT_TRUE(LevelRoute::current);

    // The lake and the place on the road closest to it.
    bw::SceneObject* lake = nullptr;
    for (auto* t : M_GameManager::currentMissionObject->transform().Find("Terrain")->children())
        if (t->gameObject().name() == "water") lake = &t->gameObject();
    ASSERT_TRUE(lake);
    LevelRoute& route = *LevelRoute::current;
    bw::Vec3 water = lake->transform().position();
    int seg = -1;
    float along = route.project(water, seg);
    bw::Vec3 shore = route.pointAt(along);
    bw::Vec3 start = route.worldPoint(0);
    route.points = {RoutePoint{start, 30}, RoutePoint{route.pointAt(std::max(8.0f, along - 25)), 30},
                    RoutePoint{shore, 20}, RoutePoint{water, 0}};
    route.prepare();

    // Until the offer opens (its countdown would decline it by itself six seconds later).
    auto offerOpen = [&play] {
        bw::SceneObject* page = play.find("Canvas/PreLevelFail");
        return page && page->activeInHierarchy();
    };
    while (!offerOpen() && play.engine().time().time < 90) play.engine().stepFrames(1);
    bw::SceneObject* revive = play.find("Canvas/PreLevelFail");
    LevelSummary s = LevelRun::summary();
    EXPECT_EQ(s.result, "running");
    ASSERT_TRUE(revive && revive->activeInHierarchy()) << "no revive offer: " << report(play.engine());
    EXPECT_FALSE(M_PlayerController::max) << "the water did not take the bus";
    EXPECT_EQ(Firebase_Manager_bs::currentReason, failCoz::water);

    EXPECT_EQ(play.tap("Canvas/PreLevelFail/Panel/NoThanks"), "");
    play.engine().stepFrames(5);
    s = LevelRun::summary();
    EXPECT_EQ(s.result, "failed");
    EXPECT_EQ(s.fail_cause, "water");
    EXPECT_EQ(s.coins, 0);
    bw::SceneObject* failed = play.find("Canvas/LevelFailPage");
    EXPECT_TRUE(failed && failed->activeInHierarchy());
}

// The on-screen controls by touch, as a player drives: the pedal, the arrow buttons, and the steering
// wheel after the steering-mode button switched to it.
TEST(TouchControls, PedalsArrowsAndTheWheelDriveTheBus) {
    bw::test::TempDir dir;
    PlaySession play(dir.str());
    ASSERT_TRUE(play.start(10, 0, false));  // the bonus level: no boarding, the player drives at once
    bw::Engine& e = play.engine();
    e.stepFrames(5);
    ASSERT_TRUE(M_PlayerController::max);
    auto* car = M_PlayerController::max->GetComponent<bw::RCC_CarController>();
    ASSERT_TRUE(car);
    bw::InputSystem& input = bw::InputSystem::install(e);
    bw::UISystem& ui = bw::UISystem::of(e);
    auto centre = [&](const std::string& path) {
        bw::Vec2 c;
        ui.layoutNow();
        EXPECT_TRUE(ui.centerOf(play.find(path), c)) << path;
        return c;
    };

    int gas = input.touchDown(centre("Canvas/RccCanvas/Gas"));
    e.stepSeconds(2);
    EXPECT_GT(car->throttleInput, 0.99f);
    EXPECT_GT(car->speed, 8.0f) << "the gas pedal did not drive the bus";
    int right = input.touchDown(centre("Canvas/RccCanvas/Buttons/Right"));
    e.stepFrames(3);
    EXPECT_GT(car->steerInput, 0.99f);
    input.touchUp(right);
    input.touchUp(gas);
    e.stepFrames(3);
    EXPECT_EQ(car->throttleInput, 0.0f);
    EXPECT_EQ(car->steerInput, 0.0f);

    // The steering wheel: a drag a quarter round clockwise from the top turns it to the right.
    EXPECT_EQ(play.tap("Canvas/HUD/ControlModeButton"), "");
    e.stepFrames(2);
    bw::SceneObject* wheel = play.find("Canvas/RccCanvas/Wheel/SteeringWheel");
    ASSERT_TRUE(wheel && wheel->activeInHierarchy());
    EXPECT_FALSE(play.find("Canvas/RccCanvas/Buttons")->activeInHierarchy());
    bw::Vec2 c = centre("Canvas/RccCanvas/Wheel/SteeringWheel");
    float r = 80;
    int finger = input.touchDown({c.x, c.y + r});
    e.stepFrames(2);
    for (int i = 1; i <= 10; ++i) {
        float a = bw::kPi / 2 - (bw::kPi / 2) * static_cast<float>(i) / 10.0f;
        input.touchMove(finger, {c.x + r * std::cos(a), c.y + r * std::sin(a)});
        e.stepFrames(1);
    }
    int pedal = input.touchDown(centre("Canvas/RccCanvas/Gas"));  // a second finger keeps driving
    e.stepFrames(3);
    EXPECT_NEAR(car->steerInput, 90.0f / 200.0f, 0.05f);
    input.touchUp(finger);
    e.stepSeconds(0.5);
    EXPECT_NEAR(car->steerInput, 0.0f, 0.01f) << "the wheel did not spring back";
    input.touchUp(pedal);
}

#include "traffic/BusDoor_bs.h"
#include "core/pieces/BusEngineSound.h"
#include "platform/audio/audio.h"
#include "traffic/CharacterWalkingManager.h"
#include "traffic/GoIntobus_bs.h"
#include "tests/support/test_support.h"

namespace {

// Level 5 (index 4) boards two passengers through the bus's door before the drive; the door opens,
// both climb its three steps, it closes and the drive begins. Other levels leave the door alone.
TEST(DoorBoardingLevel, PassengersClimbThroughTheDoorThenTheDriveBegins) {
    bw::test::TempDir data;
    for (int level : {4, 0}) {
        PlaySession s(data.str());
        ASSERT_TRUE(s.start(level, 0, false));
        s.engine().stepSeconds(0.5);
        ASSERT_TRUE(M_PlayerController::max);
        bw::Transform* door = M_PlayerController::max->gameObject()->transform().Find("Door");
        ASSERT_NE(door, nullptr);
        bool hasDoor = door->gameObject().GetComponent<BusDoor_bs>() != nullptr;
        EXPECT_EQ(hasDoor, level == 4) << "level index " << level;
        if (level != 4) continue;
        bw::SceneObject* inside =
            M_PlayerController::max->gameObject()->transform().Find("busStepPos3")
                ? &M_PlayerController::max->gameObject()->transform().Find("busStepPos3")->gameObject()
                : nullptr;
        ASSERT_NE(inside, nullptr);
        s.engine().stepSeconds(25);
        EXPECT_TRUE(M_GameManager::max && M_GameManager::max->isGameStarted)
            << "the drive begins after boarding";
        // Both climbed in and ride along, out of sight.
        int climbed = 0;
        for (bw::Transform* b : M_GameManager::currentMissionObject->transform().Find("People")->children())
            if (b->gameObject().GetComponent<GoIntobus_bs>() && !b->gameObject().activeSelf() &&
                bw::distance(b->position(), inside->transform().position()) < 0.3f)
                ++climbed;
        EXPECT_EQ(climbed, 2) << "both boarders got in";
    }
}

}  // namespace

namespace {

// Everybody who boards rides in the bus, out of sight (nobody is left standing where the bus stood),
// and the drive begins only once the walk and the door's climb are both over. At the end they get
// off: from the bus's door to the stop beside the end of the road.
TEST(Passengers, RideInTheBusAndGetOffAtTheStopAtTheEnd) {
    for (int level : {0, 4}) {
        SCOPED_TRACE(levelName(level));
        bw::test::TempDir data;
        PlaySession s(data.str());
        ASSERT_TRUE(s.start(level, 0));
        s.engine().stepFrames(2);
        ASSERT_TRUE(M_GameManager::max && M_GameManager::currentMissionObject);
        bw::Transform& people = *M_GameManager::currentMissionObject->transform().Find("People");
        bw::Transform* endWalkObject = people.Find("EndWalkingManager");
        ASSERT_NE(endWalkObject, nullptr);
        auto* endWalk = endWalkObject->gameObject().GetComponent<CharacterWalkingManager>();
        ASSERT_TRUE(endWalk && endWalk->EndPoint);
        ASSERT_FALSE(endWalk->allCharacters.empty());

        while (!M_GameManager::max->isGameStarted && s.engine().time().time < 60) {
            s.engine().stepFrames(1);
            if (M_GameManager::max->isGameStarted) {
                EXPECT_FALSE(BusDoor_bs::boardingUnderway()) << "the drive began with the door still busy";
                ASSERT_TRUE(CharacterWalkingManager::mee);
                EXPECT_FALSE(CharacterWalkingManager::mee->walking()) << "the drive began mid-walk";
            }
        }
        ASSERT_TRUE(M_GameManager::max->isGameStarted) << report(s.engine());
        s.engine().stepFrames(2);
        for (auto& rider : endWalk->allCharacters) {
            ASSERT_TRUE(rider);
            EXPECT_FALSE(rider->gameObject()->activeSelf())
                << rider->gameObject()->name() << " is not in the bus";
        }

        while (M_PlayerController::max && !M_PlayerController::max->isLevelEndTouched &&
               s.engine().time().time < 400)
            s.engine().stepFrames(1);
        ASSERT_TRUE(M_PlayerController::max && M_PlayerController::max->isLevelEndTouched)
            << report(s.engine());
        s.engine().stepSeconds(6.4);
        const bw::Vec3 stop = endWalk->EndPoint->transform().position();
        for (auto& rider : endWalk->allCharacters) {
            bw::SceneObject* p = rider->gameObject();
            EXPECT_TRUE(p->activeInHierarchy()) << p->name() << " stayed in the bus";
            EXPECT_LT(bw::distance(p->transform().position(), stop), 0.05f)
                << p->name() << " is not at the stop";
        }
    }
}

}  // namespace

namespace {

// The bus's own sounds belong to the play scene: there its engine hums.
TEST(BusSounds, TheBusHumsInThePlayScene) {
    bw::test::TempDir data;
    PlaySession s(data.str());
    ASSERT_TRUE(s.start(0, 0, false));
    s.engine().stepSeconds(1.0);
    ASSERT_TRUE(M_PlayerController::max);
    auto* source = M_PlayerController::max->GetComponent<bw::AudioSource>();
    ASSERT_TRUE(source && M_PlayerController::max->GetComponent<BusEngineSound>());
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace

namespace {

// The level screen's back button gives the level up; from the failed page it leads back to the menu.
TEST(LevelScreen, TheBackButtonGivesTheLevelUp) {
    bw::test::TempDir data;
    PlaySession s(data.str());
    ASSERT_TRUE(s.start(0, 0, false));
    s.engine().stepSeconds(1.0);
    EXPECT_EQ(s.tap("Canvas/HUD/BackButton"), "");
    s.engine().stepFrames(5);
    LevelSummary r = LevelRun::summary();
    EXPECT_EQ(r.result, "failed");
    EXPECT_EQ(r.fail_cause, "escape");
    EXPECT_EQ(r.coins, 0);
}

}  // namespace
