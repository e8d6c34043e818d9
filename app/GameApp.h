// Boots the engine with every module, loads the start scene from content and runs the frame loop.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "Options.h"
#include "platform/content/content.h"
#include "platform/engine/engine.h"

namespace bw {
class Prefs;
}

class GameApp {
public:
    explicit GameApp(Options opts);
    ~GameApp();
    // The exit status when everything else went well but the progress could not be saved at the end.
    static constexpr int kExitNotSaved = 3;

    // Returns the process exit status: 0, 1 for a content or start-up error or a failed script, 2
    // for bad options (main), kExitNotSaved when the final save failed.
    int run(const char* argv0);

    bw::Engine& engine() { return *engine_; }

    // Extra facts for the --summary line (the play scene adds level, result, stars, coins).
    static inline std::function<void(nlohmann::json&)> summaryHook;

private:
    void setUp(const char* argv0);
    // The run opens the play scene on its own (--scene Brindlewick, or its build index 2).
    bool playScene() const { return opts_.scene == "Brindlewick" || opts_.scene == "2"; }
    void installServices(const std::string& dataDir, const std::string& contentDir);
    void loop();
    // Commits what is pending; on failure says so on stderr ("progress not saved: disk full").
    bool saveProgress();
    void printSummary(double wallSeconds, bool saved);

    Options opts_;
    bool loopFailed_ = false;  // the frame loop stopped on an error of its own (recording)
    std::chrono::steady_clock::time_point runStart_;  // when run() began
    double launchSeconds_ = -1;      // from the process's start to run(); -1 when it cannot be read
    double firstFrameSeconds_ = -1;  // from run() to the first frame: shown with a window, else stepped
    std::unique_ptr<bw::Engine> engine_;
    bw::ComponentRegistry registry_;
    std::unique_ptr<bw::ContentLibrary> content_;
    class ScriptRunner* script_ = nullptr;
    class DriveRecorder* driveRecorder_ = nullptr;
    std::thread httpAhead_;  // loads the HTTP library while the settings and stores open
};
