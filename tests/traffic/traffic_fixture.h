// A headless engine with physics, the vehicle manager, tweens, render and UI types, the game's registry and
// the real content folder, plus a level manager and a bus controller that are registered but never woken: the
// passengers read and write their fields as they would in the play scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/level/CurrentSelection.h"
#include "core/GameStatics.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "platform/audio/audio.h"
#include "platform/content/content.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/test_support.h"

struct TrafficTest : ::testing::Test {
    bw::Engine engine;
    bw::ComponentRegistry registry;
    std::unique_ptr<bw::ContentLibrary> content;
    std::unique_ptr<bw::test::LogCapture> log;
    M_GameManager* gm = nullptr;
    M_PlayerController* bus = nullptr;
    bw::SceneObject* rccCanvas = nullptr;
    bw::SceneObject* endParticle = nullptr;

    void SetUp() override {
        resetGameStatics();
        bw::AudioOptions audio;
        audio.device = bw::AudioDevice::Null;
        bw::AudioSystem::install(engine, audio);
        bw::PhysicsWorld::install(engine);
        bw::RCC_SceneManager::install(engine);
        bw::TweenSystem::of(engine);
        bw::RenderWorld::of(engine);
        registerCoreTypes(registry);
        bw::registerAudioTypes(registry);
        bw::registerRenderTypes(registry);
        bw::registerUiTypes(registry);
        bw::registerPhysicsTypes(registry);
        bw::registerVehicleTypes(registry);
        content = std::make_unique<bw::ContentLibrary>(engine, registry, std::string(BW_TEST_CONTENT_DIR));
        content->install();
        log = std::make_unique<bw::test::LogCapture>(engine);

        rccCanvas = engine.CreateObject("RccCanvas");
        endParticle = engine.CreateObject("EndParticle");
        endParticle->SetActive(false);
        auto* level = engine.CreateObject("LevelManager");
        level->SetActive(false);
        gm = level->AddComponent<M_GameManager>();
        gm->RccCanvas = rccCanvas;
        gm->EndParticle = endParticle;
        M_GameManager::max = gm;
        auto* busObject = engine.CreateObject("PlayerBus");
        busObject->SetActive(false);
        bus = busObject->AddComponent<M_PlayerController>();
        M_PlayerController::max = bus;
    }
    void TearDown() override { resetGameStatics(); }

    std::vector<bw::SceneObject*> scene(const std::string& json) {
        return content->buildSceneFromString(json, "test scene");
    }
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
