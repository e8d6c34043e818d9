#include "PlatformSetup.h"

#include <cstdlib>

#ifdef BW_WITH_INPUT
#include "platform/input/input.h"
#endif
#ifdef BW_WITH_UI
#include "platform/ui/ui.h"
#endif
#ifdef BW_WITH_PHYSICS
#include "platform/physics/physics.h"
#endif
#ifdef BW_WITH_VEHICLE
#include "platform/vehicle/vehicle.h"
#endif
#ifdef BW_WITH_TWEEN
#include "platform/tween/tween.h"
#endif
#ifdef BW_WITH_AUDIO
#include "platform/audio/audio.h"
#endif
#ifdef BW_WITH_RENDER
#include "platform/render/render.h"
#endif
#ifdef BW_WITH_VIDEO
#include "platform/video/video.h"
#endif
#ifdef BW_WITH_VIDEO_FETCH
#include "VideoFetch.h"
#endif

void registerPlatformTypes(bw::ComponentRegistry& registry) {
#ifdef BW_WITH_UI
    bw::registerUiTypes(registry);
#endif
#ifdef BW_WITH_PHYSICS
    bw::registerPhysicsTypes(registry);
#endif
#ifdef BW_WITH_VEHICLE
    bw::registerVehicleTypes(registry);
#endif
#ifdef BW_WITH_AUDIO
    bw::registerAudioTypes(registry);
#endif
#ifdef BW_WITH_RENDER
    bw::registerRenderTypes(registry);
#endif
#ifdef BW_WITH_VIDEO
    bw::registerVideoTypes(registry);
#endif
    (void)registry;
}

std::string screenshotTo(bw::Engine& engine, const std::string& file) {
#ifdef BW_WITH_RENDER
    auto* rs = engine.system<bw::RenderSystem>();
    if (!rs || !rs->hasWindow()) return "there is no window to take a screenshot of";
    if (!rs->saveScreenshot(file)) return "cannot write the screenshot to " + file;
    return {};
#else
    (void)engine;
    (void)file;
    return "this build has no renderer";
#endif
}

bool windowOpen(bw::Engine& engine) {
#ifdef BW_WITH_RENDER
    auto* rs = engine.system<bw::RenderSystem>();
    return rs && rs->hasWindow();
#else
    (void)engine;
    return false;
#endif
}

bool readFrame(bw::Engine& engine, std::vector<uint8_t>& rgba, int& width, int& height) {
#ifdef BW_WITH_RENDER
    auto* rs = engine.system<bw::RenderSystem>();
    return rs && rs->hasWindow() && rs->readLastFrame(rgba, width, height);
#else
    (void)engine;
    (void)rgba;
    (void)width;
    (void)height;
    return false;
#endif
}

std::string tapObject(bw::Engine& engine, bw::SceneObject* target) {
#ifdef BW_WITH_UI
    return bw::UISystem::of(engine).tap(target);
#else
    (void)engine;
    (void)target;
    return "this build has no user interface";
#endif
}

std::optional<std::string> textOf(bw::SceneObject* o) {
#ifdef BW_WITH_UI
    if (auto* t = o->GetComponent<bw::Text>()) return std::string(t->text());
#endif
    (void)o;
    return std::nullopt;
}

std::string defaultSoundsDir() {
    if (const char* env = std::getenv("BW_SOUNDS_DIR"); env && *env) return env;
#ifdef BW_SOUNDS_DIR
    return BW_SOUNDS_DIR;
#else
    return "sounds";
#endif
}

void installPlatform(bw::Engine& engine, const PlatformSetup& setup) {
    (void)setup;
#ifdef BW_WITH_INPUT
    bw::InputSystem::install(engine);
#endif
#ifdef BW_WITH_UI
    bw::UISystem::of(engine);
#endif
#ifdef BW_WITH_PHYSICS
    bw::PhysicsWorld::install(engine);
#endif
#ifdef BW_WITH_VEHICLE
    bw::RCC_SceneManager::install(engine);
#endif
#ifdef BW_WITH_TWEEN
    bw::TweenSystem::install(engine, 512, 64);
#endif
#ifdef BW_WITH_AUDIO
    bw::AudioOptions ao;
    ao.soundsDir = setup.soundsDir.empty() ? defaultSoundsDir() : setup.soundsDir;
    bw::AudioSystem::install(engine, ao);
#endif
#ifdef BW_WITH_VIDEO
    bw::VideoOptions vo;
    vo.contentDir = setup.contentDir;
    if (!setup.dataDir.empty()) vo.cacheDir = setup.dataDir + "/video-cache";
#ifdef BW_WITH_VIDEO_FETCH
    vo.fetcher = httpVideoFetcher(bw::HttpSystem::of(engine).client());
#endif
    bw::VideoSystem::install(engine, vo);
#endif
#ifdef BW_WITH_RENDER
    bw::RenderOptions ro;
    ro.openWindow = setup.window;
    bw::RenderSystem::install(engine, ro);
#endif
}
