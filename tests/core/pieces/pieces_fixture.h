// The test world on the game's content (its templates by resource path), for scenes written in the
// tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStatics.h"
#include "platform/audio/audio.h"
#include "tests/support/test_world.h"

struct PiecesTest : ::testing::Test {
    bw::test::TestWorld world{{.content = bw::test::Content::Game}};
    bw::Engine& engine = world.engine();
    bw::ComponentRegistry& registry = world.registry();
    bw::ContentLibrary* content = &world.content();
    bw::test::LogCapture* log = &world.log();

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
