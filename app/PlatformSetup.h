// Installs every platform module into an engine and registers their component classes.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

struct PlatformSetup {
    bool window = false;         // open a window (otherwise everything runs headless)
    std::string soundsDir;       // where the synthesised clips are; empty: the build's folder
    std::string contentDir;      // the content folder (videos in content play from here)
    std::string dataDir;         // the data folder (downloaded videos are cached in it)
    bool videoDownloads = true;  // http(s) videos are downloaded through the HTTP client
    bool timedFrames = false;    // benchmarks: no frame limiter, the GL work finished within each frame
    int windowWidth = 1280;      // the window's size in screen coordinates
    int windowHeight = 720;
};

void registerPlatformTypes(bw::ComponentRegistry& registry);
// Input, UI, physics, tweens, audio and render, in the order their frame phases need.
void installPlatform(bw::Engine& engine, const PlatformSetup& setup);
// "" on success, else why not.
std::string screenshotTo(bw::Engine& engine, const std::string& file);
bool windowOpen(bw::Engine& engine);
// When the window first showed a frame; nothing without a window or before that.
std::optional<std::chrono::steady_clock::time_point> firstFrameShown(bw::Engine& engine);
// The last drawn frame as RGBA rows bottom to top; false without a window.
bool readFrame(bw::Engine& engine, std::vector<uint8_t>& rgba, int& width, int& height);
// Scripted input through the UI: "" when the tap went through, else why it was refused.
std::string tapObject(bw::Engine& engine, bw::SceneObject* target);
std::optional<std::string> textOf(bw::SceneObject* o);
// The text of the toast on screen, or nothing when none is shown (or there is no UI).
std::optional<std::string> toastText(bw::Engine& engine);
// The build's folder of synthesised sounds.
std::string defaultSoundsDir();
