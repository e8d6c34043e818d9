// The brindlewick program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    bool help = false;
    bool summary = false;
    bool editor = false;
    bool autopilot = false;
    bool demo = false;
    std::optional<long> frames;
    std::optional<double> seconds;  // game time
    std::string scene;              // name or build index; empty: build index 0
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    std::string record;     // raw RGBA frames of the window go here (the promotion-video tool)
    int recordWidth = 320;  // pixels of a recorded frame
    int recordHeight = 180;
    int recordFps = 30;     // recorded frames per second of game time (fixed steps)
    double recordFrom = 0;  // s of game time before the first recorded frame
    std::string script;
    std::string logLevel = "warning";
    bool logLevelGiven = false;
    unsigned long long seed = 1;
    std::optional<int> level;
    std::optional<int> bus;
    std::optional<int> systemMemoryMb;
    std::optional<int> graphicsMemoryMb;
    std::vector<std::string> errors;
};

Options parseOptions(int argc, char** argv);
const char* usageText();
