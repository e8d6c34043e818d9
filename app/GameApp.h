// Boots the engine with every module, loads the start scene from content and runs the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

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
    // Returns the process exit status.
    int run(const char* argv0);

    bw::Engine& engine() { return *engine_; }

    // Extra facts for the --summary line (the play scene adds level, result, stars, coins).
    static inline std::function<void(nlohmann::json&)> summaryHook;

private:
    void setUp(const char* argv0);
    void loop();
    void printSummary(double wallSeconds);

    Options opts_;
    bool loopFailed_ = false;  // the frame loop stopped on an error of its own (recording)
    std::unique_ptr<bw::Engine> engine_;
    bw::ComponentRegistry registry_;
    std::unique_ptr<bw::ContentLibrary> content_;
    class ScriptRunner* script_ = nullptr;
};
