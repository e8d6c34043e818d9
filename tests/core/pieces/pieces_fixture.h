// A headless engine with the audio system, the game's registry and a content library for scenes
// written in the tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameStatics.h"
#include "platform/audio/audio.h"
#include "platform/content/content.h"
#include "platform/engine/engine.h"
#include "platform/render/render.h"
#include "tests/support/test_support.h"

struct PiecesTest : ::testing::Test {
    bw::Engine engine;
    bw::ComponentRegistry registry;
    std::unique_ptr<bw::ContentLibrary> content;
    std::unique_ptr<bw::test::LogCapture> log;

    void SetUp() override {
        resetGameStatics();
        bw::AudioOptions audio;
        audio.device = bw::AudioDevice::Null;
        bw::AudioSystem::install(engine, audio);
        registerCoreTypes(registry);
        bw::registerAudioTypes(registry);
        bw::registerRenderTypes(registry);
        content = std::make_unique<bw::ContentLibrary>(engine, registry, std::string(BW_TEST_CONTENT_DIR));
        content->install();  // templates by resource path from the game's content folder
        log = std::make_unique<bw::test::LogCapture>(engine);
    }
    void TearDown() override { resetGameStatics(); }

    // Builds the root objects of a scene written as JSON.
    std::vector<bw::SceneObject*> scene(const std::string& json) {
        return content->buildSceneFromString(json, "test scene");
    }
    // A one-second clip of silence made in code, reachable by its sound name.
    void addClip(const std::string& name, float seconds = 1.0f) {
        std::vector<float> samples(static_cast<size_t>(8000 * seconds), 0.0f);
        bw::AudioSystem::of(engine).addClip(bw::AudioClip::fromSamples(name, 8000, 1, std::move(samples)));
    }
    bw::SceneObject* object(const std::string& name) { return engine.Find(name); }
};
