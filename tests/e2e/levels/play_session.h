// The play scene run the way the program runs it with --level, --bus and --autopilot: the test world
// (every platform module, headless) with stored settings in a folder of the test's, the real content
// folder and sounds, the level and bus chosen as the program's options choose them. The online
// services are the embedded backend; the level's AI-car recordings are downloaded from its file store
// before the play scene opens, as the online manager does when a level is chosen in the menu.
#pragma once

#include <string>

#include "core/level/LevelRun.h"
#include "tests/support/test_world.h"

class PlaySession {
public:
    explicit PlaySession(const std::string& dataDir);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Opens the play scene on its own with that level and bus; false when it cannot.
    bool start(int level, int bus, bool autopilot = true);
    // Steps frames until the level is completed or failed, or `seconds` of game time have passed.
    LevelSummary runUntilResult(double seconds);

    bw::Engine& engine() { return engine_; }
    // Both recordings of the level came from the embedded backend's file store.
    bool recordingsDownloaded() const { return recordingsDownloaded_; }
    // An active object of the scene by its path from a root ("Canvas/PreLevelFail/Panel/NoThanks").
    bw::SceneObject* find(const std::string& path);
    // Presses a button through the user interface, as a tap would; "" when it went through.
    std::string tap(const std::string& path);

private:
    bw::test::TestWorld world_;
    bw::Engine& engine_;
    bool recordingsDownloaded_ = false;
};

// "L" + (index + 1): the name of a level's template root, and of the test case of that level.
std::string levelName(int index);
