// The test world on the game's content, plus a level manager and a bus controller that are registered but
// never woken: the passengers read and write their fields as they would in the play scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStatics.h"
#include "core/level/CurrentSelection.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/test_world.h"

// Base of the traffic tests. Members are initialised in the order they are declared, so world has
// to stay first: engine, content and log all point into it.
struct TrafficTest : ::testing::Test {
    bw::test::TestWorld world{{.content = bw::test::Content::Game}};
    bw::Engine& engine = world.engine();
    bw::ContentLibrary* content = &world.content();
    bw::test::LogCapture* log = &world.log();
    M_GameManager* gm = nullptr;
    M_PlayerController* bus = nullptr;
    bw::SceneObject* rccCanvas = nullptr;
    bw::SceneObject* endParticle = nullptr;

    void SetUp() override {
        rccCanvas = engine.CreateObject("RccCanvas");
        endParticle = engine.CreateObject("EndParticle");
        endParticle->SetActive(false);
        auto* level = engine.CreateObject("LevelManager");
        // Switched off before the component is added, which is what keeps the manager from waking.
        // The same order is used for the bus below.
        level->SetActive(false);
        gm = level->AddComponent<M_GameManager>();
        gm->RccCanvas = rccCanvas;
        gm->EndParticle = endParticle;
        // Set by hand, since the manager does not wake here. Each test's SetUp points it at that
        // test's own object.
        M_GameManager::max = gm;
        auto* busObject = engine.CreateObject("PlayerBus");
        busObject->SetActive(false);
        bus = busObject->AddComponent<M_PlayerController>();
        M_PlayerController::max = bus;
    }

    std::vector<bw::SceneObject*> scene(const std::string& json) {
        return content->buildSceneFromString(json, "test scene");
    }
    // Finds a root by its name, or a descendant by a path such as Bus/Door. If a root matches but
    // lacks the child, the search goes on with the next root; nullptr if nothing fits.
    bw::SceneObject* object(const std::string& path) {
        for (auto* r : engine.roots()) {
            if (r->name() == path) return r;
            auto slash = path.find('/');
            if (slash != std::string::npos && r->name() == path.substr(0, slash))
                if (auto* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
};
