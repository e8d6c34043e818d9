// A menu scene for the motion kit and the menu pages in the test world, from scenes written as JSON
// in the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStatics.h"
#include "core/pieces/SoundManager.h"
#include "core/progress/PlayerPrefs.h"
#include "platform/audio/audio.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "tests/support/test_world.h"

struct MotionTest : ::testing::Test {
    bw::test::TestWorld world;
    bw::Engine& engine = world.engine();
    bw::ComponentRegistry& registry = world.registry();
    bw::ContentLibrary* content = &world.content();
    bw::test::LogCapture* log = &world.log();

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
