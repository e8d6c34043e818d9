/*
 * Turns one PlatformSetup into a set of installed engine systems, and answers small questions
 * about the window, its frames and the UI. installPlatform fills option structs for audio, video
 * and render and installs those after the other systems, render last. The query functions keep no
 * state: they look the system up at the time of the call, and those about the window answer with a
 * reason, false or nothing when there is no render system.
 */
#include "PlatformSetup.h"

#include <cstdlib>

#include "VideoFetch.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "platform/video/video.h"

void registerPlatformTypes(bw::ComponentRegistry& registry) {
    bw::registerUiTypes(registry);
    bw::registerPhysicsTypes(registry);
    bw::registerVehicleTypes(registry);
    bw::registerAudioTypes(registry);
    bw::registerRenderTypes(registry);
    bw::registerVideoTypes(registry);
}

std::string screenshotTo(bw::Engine& engine, const std::string& file) {
    auto* rs = engine.system<bw::RenderSystem>();
    if (!rs || !rs->hasWindow()) return "there is no window to take a screenshot of";
    if (!rs->saveScreenshot(file)) return "cannot write the screenshot to " + file;
    return {};
}

bool windowOpen(bw::Engine& engine) {
    auto* rs = engine.system<bw::RenderSystem>();
    return rs && rs->hasWindow();
}

std::optional<std::chrono::steady_clock::time_point> firstFrameShown(bw::Engine& engine) {
    auto* rs = engine.system<bw::RenderSystem>();
    return rs ? rs->firstFrameShown() : std::nullopt;
}

bool readFrame(bw::Engine& engine, std::vector<uint8_t>& rgba, int& width, int& height) {
    auto* rs = engine.system<bw::RenderSystem>();
    return rs && rs->hasWindow() && rs->readLastFrame(rgba, width, height);
}

std::string tapObject(bw::Engine& engine, bw::SceneObject* target) {
    return bw::UISystem::of(engine).tap(target);
}

// An input field is asked first, so an object with both components reports the field's text. The
// pointer is used unchecked: callers pass an existing object.
std::optional<std::string> textOf(bw::SceneObject* o) {
    if (auto* f = o->GetComponent<bw::InputField>()) return f->text();
    if (auto* t = o->GetComponent<bw::Text>()) return std::string(t->text());
    return std::nullopt;
}

std::optional<std::string> toastText(bw::Engine& engine) {
    if (auto* ui = engine.system<bw::UISystem>(); ui && ui->toastVisible()) return ui->toastText();
    return std::nullopt;
}

std::string defaultSoundsDir() {
    // A variable that is set but empty counts as unset, and the path compiled into the program is
    // used.
    if (const char* env = std::getenv("BW_SOUNDS_DIR"); env && *env) return env;
    return BW_SOUNDS_DIR;
}

void installPlatform(bw::Engine& engine, const PlatformSetup& setup) {
    bw::InputSystem::install(engine);
    bw::UISystem::of(engine);
    bw::PhysicsWorld::install(engine);
    bw::RCC_SceneManager::install(engine);
    bw::TweenSystem::install(engine, 512, 64);
    bw::AudioOptions ao;
    ao.soundsDir = setup.soundsDir.empty() ? defaultSoundsDir() : setup.soundsDir;
    bw::AudioSystem::install(engine, ao);
    bw::VideoOptions vo;
    vo.contentDir = setup.contentDir;
    // Without a data folder the option keeps its default; joining anyway would give "/video-cache"
    // at the file system's root.
    if (!setup.dataDir.empty()) vo.cacheDir = setup.dataDir + "/video-cache";
    if (setup.videoDownloads) vo.fetcher = httpVideoFetcher(bw::HttpSystem::of(engine).client());
    bw::VideoSystem::install(engine, vo);
    bw::RenderOptions ro;
    ro.openWindow = setup.window;
    ro.window.width = setup.windowWidth;
    ro.window.height = setup.windowHeight;
    if (setup.timedFrames) {
        ro.limitFrameRate = false;
        ro.finishEachFrame = true;
        // The user cannot change the number of pixels drawn between timed frames.
        ro.window.resizable = false;
    }
    bw::RenderSystem::install(engine, ro);
}
