// The test world with the game's content and sounds, as the program has them: the ground the
// level-file and route tests stand on.
#pragma once

#include <gtest/gtest.h>

#include "core/GameStatics.h"
#include "tests/support/test_world.h"

struct LevelWorld : ::testing::Test {
    bw::test::TestWorld world{
        {.content = bw::test::Content::Game, .gameSounds = true, .logLevel = bw::LogLevel::Off}};
    bw::Engine& engine = world.engine();
    bw::ContentLibrary* content = &world.content();
};
