// The pieces fixture plus the level manager and the level data made but never woken (registered by
// hand): the pieces read and write their fields as in the play scene, without a level being loaded.
#pragma once

#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "core/level/MissionController.h"
#include "pieces_fixture.h"

struct LevelPiecesTest : PiecesTest {
    M_GameManager* gm = nullptr;
    MissionController* mission = nullptr;
    M_PlayerController* player = nullptr;

    void SetUp() override {
        PiecesTest::SetUp();
        gm = dormant<M_GameManager>("LevelManager");
        M_GameManager::max = gm;
        mission = dormant<MissionController>("Level");
        MissionController::max = mission;
    }
    // A component on an inactive object: registered by hand, its hooks never run.
    template <class T>
    T* dormant(const std::string& name) {
        auto* o = engine.CreateObject(name);
        o->SetActive(false);
        return o->AddComponent<T>();
    }
    // The bus's own controller, on a bus object of the test's scene (it registers itself).
    void registerBus(bw::SceneObject* busObject) { player = busObject->AddComponent<M_PlayerController>(); }
};
