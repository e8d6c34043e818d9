// A headless engine with every platform module and the game's classes, reading the real content
// folder: the ground the level-file and route tests stand on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/PlatformSetup.h"
#include "core/GameStatics.h"
#include "platform/content/content.h"
#include "platform/engine/engine.h"

struct LevelWorld : ::testing::Test {
    bw::Engine engine;
    bw::ComponentRegistry registry;
    std::unique_ptr<bw::ContentLibrary> content;

    void SetUp() override {
        resetGameStatics();
        engine.log().setLevel(bw::LogLevel::Off);
        registerPlatformTypes(registry);
        registerCoreTypes(registry);
        installPlatform(engine, PlatformSetup{});
        content = std::make_unique<bw::ContentLibrary>(engine, registry, std::string(BW_TEST_CONTENT_DIR));
        content->install();
    }
    void TearDown() override { resetGameStatics(); }
};
