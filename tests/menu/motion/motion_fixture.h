// A headless menu scene for the motion kit and the menu pages: tweens, the user interface, stored
// settings in a temporary folder, the game's registry and scenes written as JSON in the tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameStatics.h"
#include "core/progress/PlayerPrefs.h"
#include "core/pieces/SoundManager.h"
#include "platform/audio/audio.h"
#include "platform/content/content.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "tests/support/test_support.h"

struct MotionTest : ::testing::Test {
    bw::test::TempDir dir;
    bw::Engine engine;
    bw::ComponentRegistry registry;
    std::unique_ptr<bw::ContentLibrary> content;
    std::unique_ptr<bw::test::LogCapture> log;

    void SetUp() override {
        resetGameStatics();
        bw::AudioOptions audio;
        audio.device = bw::AudioDevice::Null;
        bw::AudioSystem::install(engine, audio);
        bw::TweenSystem::of(engine);
        bw::UISystem::of(engine);
        PlayerPrefs::bind(&bw::PrefsSystem::install(engine, dir.str()).prefs());
        registerCoreTypes(registry);
        bw::registerUiTypes(registry);
        bw::registerAudioTypes(registry);
        content = std::make_unique<bw::ContentLibrary>(engine, registry, dir.str());
        log = std::make_unique<bw::test::LogCapture>(engine);
    }
    void TearDown() override {
        resetGameStatics();
        PlayerPrefs::bind(nullptr);
    }

    // Builds the root objects of a scene written as JSON (hooks up to OnEnable run at once).
    std::vector<bw::SceneObject*> scene(const std::string& json) {
        return content->buildSceneFromString(json, "test scene");
    }
    // An object by path from a root, active or not.
    bw::SceneObject* find(const std::string& path) {
        auto slash = path.find('/');
        std::string root = path.substr(0, slash);
        for (bw::SceneObject* r : engine.roots()) {
            if (r->name() != root) continue;
            if (slash == std::string::npos) return r;
            if (bw::Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    template <class T>
    T* get(const std::string& path) {
        bw::SceneObject* o = find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Runs frames until the game clock reads at least t seconds.
    void at(double t) {
        double left = t - engine.time().time;
        if (left > 0) engine.stepSeconds(left);
    }
    double now() const { return engine.time().time; }
    // Lines logged at error level that contain `text` (every error line when empty).
    size_t errors(std::string_view text = "") const {
        size_t n = 0;
        for (const auto& [level, line] : log->lines)
            if (level == bw::LogLevel::Error && line.find(text) != std::string::npos) ++n;
        return n;
    }

    // A sound manager with a silent clip for every name the game plays; returns the source of `name`.
    SoundManager* sounds() {
        for (const auto& s : SoundManager::defaultSounds()) {
            std::vector<float> samples(800, 0.0f);
            bw::AudioSystem::of(engine).addClip(
                bw::AudioClip::fromSamples(s.name, 8000, 1, std::move(samples)));
        }
        scene(R"({"objects": [{"name": "Sounds", "components": [{"type": "SoundManager"}]}]})");
        return SoundManager::_instance.get();
    }
    bool playing(const std::string& name) {
        const sound* s = SoundManager::_instance ? SoundManager::_instance->find(name) : nullptr;
        return s && s->source && s->source->isPlaying();
    }
};
