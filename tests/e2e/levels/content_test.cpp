// The level templates and the play scene as files: each level has what the level flow needs, laid
// where a driver following the route meets it; the course pieces are spread over the levels; every
// button of the play scene is bound.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "level_world.h"
#include "core/GameStatics.h"
#include "play_session.h"
#include "core/drive/LevelRoute.h"
#include "core/level/M_GameManager.h"
#include "core/level/MissionController.h"
#include "core/pieces/ObstacleController.h"
#include "core/pieces/SavePoints.h"
#include "platform/content/content.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "traffic/CharacterWalkingManager.h"
#include "traffic/SelfWalk.h"

namespace {

struct ContentWorld : LevelWorld {
    // The level built into the engine, without running a frame (no hooks but Awake and OnEnable).
    bw::SceneObject* level(int index) {
        bw::TemplateRef t = engine.Load("Levels/" + levelName(index));
        return t ? engine.Instantiate(t) : nullptr;
    }
};

void collect(bw::SceneObject* o, std::vector<bw::SceneObject*>& out) {
    out.push_back(o);
    for (auto* c : o->transform().children()) collect(&c->gameObject(), out);
}

bool isTrigger(const bw::SceneObject* o) {
    for (auto& c : o->components())
        if (auto* col = dynamic_cast<const bw::Collider*>(c.get()); col && col->isTrigger()) return true;
    return false;
}

// Distance along the route of the place closest to p, and how far p is from the route there.
float alongRoute(const LevelRoute& route, bw::Vec3 p, float& off) {
    int seg = -1;
    float along = route.project(p, seg);
    bw::Vec3 q = route.pointAt(along);
    off = bw::distance(bw::Vec3{p.x, 0, p.z}, bw::Vec3{q.x, 0, q.z});
    return along;
}

}  // namespace

class LevelFile : public ContentWorld, public ::testing::WithParamInterface<int> {};

TEST_P(LevelFile, HoldsTheCourseTheLevelFlowNeeds) {
    const int index = GetParam();
    bw::SceneObject* root = level(index);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), levelName(index));
    auto* mission = root->GetComponent<MissionController>();
    auto* route = root->GetComponent<LevelRoute>();
    ASSERT_TRUE(mission && route);
    EXPECT_EQ(MissionController::max.get(), mission);
    EXPECT_GE(mission->missionValue, 60);
    ASSERT_TRUE(mission->levelStartPoint && mission->rampLookAtObject && mission->LevelEndPoint);
    EXPECT_TRUE(isTrigger(mission->LevelEndPoint.get()));
    ASSERT_GE(route->size(), 10u);

    // The route starts where the bus is placed, heads where it is turned to, and stops at its end.
    bw::Vec3 start = mission->levelStartPoint->transform().position();
    EXPECT_LT(bw::distance(route->worldPoint(0), start), 1.0f);
    float off = 0;
    EXPECT_LT(alongRoute(*route, mission->rampLookAtObject->transform().position(), off), 40.0f);
    EXPECT_LT(off, 1.0f);
    EXPECT_EQ(route->plannedSpeed(route->size() - 1), 0.0f);
    float end = alongRoute(*route, mission->LevelEndPoint->transform().position(), off);
    // The bonus level ends at the finishing platform's buffer, a few metres short of its end point.
    EXPECT_LT(off, index == 10 ? 6.0f : 3.0f) << "the route misses the end point";
    EXPECT_GT(route->length(), 550.0f);

    std::vector<bw::SceneObject*> all;
    collect(root, all);
    int stars = 0, water = 0, fuelAreas = 0;
    std::vector<float> markers500, markers200;
    for (bw::SceneObject* o : all) {
        bw::Vec3 p = o->transform().position();
        if (o->name() == "star") {
            ++stars;
            EXPECT_TRUE(isTrigger(o));
            alongRoute(*route, p, off);
            EXPECT_LT(off, 1.0f) << "a star off the driving line";
        }
        if (o->name() == "water") {
            ++water;
            EXPECT_TRUE(isTrigger(o));
        }
        if (o->CompareTag("FuelCollider")) {
            ++fuelAreas;
            EXPECT_TRUE(isTrigger(o));
            EXPECT_TRUE(o->GetComponent<bw::RCC_FuelStation>());
        }
        if (o->CompareTag("500mtr")) markers500.push_back(alongRoute(*route, p, off));
        if (o->CompareTag("200mtr")) markers200.push_back(alongRoute(*route, p, off));
    }
    EXPECT_EQ(stars, 3);
    EXPECT_GE(water, 1);
    EXPECT_GE(fuelAreas, 1);
    EXPECT_EQ(static_cast<int>(mission->FuelStations.size()), fuelAreas);
    ASSERT_EQ(markers500.size(), 1u);
    ASSERT_EQ(markers200.size(), 1u);
    EXPECT_NEAR(end - markers500[0], 500.0f, 15.0f);
    EXPECT_NEAR(end - markers200[0], 200.0f, 15.0f);

    ASSERT_GE(mission->savePoints.size(), 2u);
    for (auto& sp : mission->savePoints) {
        ASSERT_TRUE(sp);
        EXPECT_TRUE(sp->GetComponent<SavePoints>());
        EXPECT_TRUE(isTrigger(sp.get()));
        alongRoute(*route, sp->transform().position(), off);
        EXPECT_LT(off, 3.0f) << "the route misses a save point";
    }

    // Passengers walk in levels 0-9 only.
    CharacterWalkingManager* walk = root->GetComponentInChildren<CharacterWalkingManager>(true);
    if (index < 10) {
        ASSERT_TRUE(walk);
        EXPECT_TRUE(walk->EndPoint);
        EXPECT_FALSE(walk->allCharacters.empty());
        for (auto& p : walk->allCharacters) EXPECT_TRUE(p);
    } else {
        EXPECT_FALSE(walk);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFile, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& caseInfo) {
                             return levelName(caseInfo.param);
                         });

TEST_F(ContentWorld, EveryCoursePieceIsUsedInSomeLevel) {
    std::set<std::string> types, names, tags, obstacles;
    for (int i = 0; i < 12; ++i) {
        bw::SceneObject* root = level(i);
        ASSERT_TRUE(root);
        std::vector<bw::SceneObject*> all;
        collect(root, all);
        for (bw::SceneObject* o : all) {
            names.insert(o->name());
            tags.insert(o->tag());
            for (auto& c : o->components()) {
                types.insert(c->type().name);
                if (auto* ob = dynamic_cast<ObstacleController*>(c.get()))
                    obstacles.insert(std::to_string(static_cast<int>(ob->_obstacleType)));
            }
        }
        engine.DestroyImmediate(root);
    }
    for (const char* t : {"SavePoints", "SavePointEffect", "ArrowForTurnings", "CarJump", "MegaJumpTween",
                          "TriggerExplosion", "spawner", "Helicopter_movement", "Ufo", "RotateThisObject",
                          "LookatRotate", "CharacterWalkingManager", "SelfWalk", "GoIntobus_bs"})
        EXPECT_TRUE(types.count(t)) << t << " is used in no level";
    EXPECT_EQ(obstacles, (std::set<std::string>{"0", "1", "2", "3"})) << "not every obstacle type is used";
    EXPECT_TRUE(names.count("holder"));
    EXPECT_TRUE(tags.count("endPlotFarm"));
    EXPECT_TRUE(tags.count("Car"));
}

TEST_F(ContentWorld, ThePlaySceneIsListedAndEveryButtonIsBound) {
    const bw::SceneEntry* scene = engine.sceneByName("Brindlewick");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->buildIndex, 2);
    EXPECT_TRUE(engine.sceneByName("Start") && engine.sceneByName("MainMenu"));
    ASSERT_TRUE(engine.LoadSceneNow("Brindlewick"));
    ASSERT_TRUE(M_GameManager::max);
    EXPECT_EQ(M_GameManager::max->levelInfo.rewards.size(), 12u);

    std::vector<bw::Button*> buttons;
    engine.FindObjectsOfType(buttons, true);
    EXPECT_GT(buttons.size(), 25u);
    for (bw::Button* b : buttons) {
        // The boost button only ever shows for a while after sharing and does nothing of its own.
        if (b->gameObject()->name() == "BoostButton") continue;
        EXPECT_GT(b->onClick.count(), 0u) << b->gameObject()->path() << " is bound to nothing";
    }
}
