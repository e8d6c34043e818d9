// The brindlewick program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The levels (Levels/L1..L12) and buses (Buses/B1..B10) the game ships; --level and --bus index them.
constexpr int kLevelCount = 12;
constexpr int kBusCount = 10;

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
    std::string recordDrive;  // --record-drive FILE
    int trafficRoute = 0;     // --traffic-route N (1..4), with --record-drive
    std::string ads;          // house-ad network settings ("fill=0.5,fail=0.1,...")
    std::string store;        // local store settings ("unavailable,decline=1,...")
    std::string logLevel = "warning";
    bool logLevelGiven = false;
    unsigned long long seed = 1;
    std::optional<int> level;
    std::optional<int> bus;
    std::optional<int> systemMemoryMb;
    std::optional<int> graphicsMemoryMb;
    // Online services.
    std::string servicesFile;            // --services FILE (default DATA/services.json)
    bool serveServices = false;          // --serve-services: run the embedded backend alone
    std::optional<int> port;             // --port N for --serve-services
    std::string bindAddress;             // --bind ADDR for --serve-services (default 127.0.0.1)
    std::vector<std::string> deepLinks;  // --deep-link URL (repeatable)
    std::vector<std::string> errors;
};

Options parseOptions(int argc, char** argv);
const char* usageText();
