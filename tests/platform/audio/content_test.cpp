// Audio components described in a content file.
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

TEST(AudioContent, SourcesAndListenerComeFromAScene) {
    test::AudioFixture f;
    // Added under its name before the scene is built, because the AudioSource in the scene refers
    // to the clip only as "EngineLoop" and starts playing as it is created.
    f.audio.addClip(test::constantClip("EngineLoop", 1.0));
    ComponentRegistry registry;
    registerAudioTypes(registry);
    test::TempDir dir;
    ContentLibrary content(f.engine, registry, dir.str());
    content.buildSceneFromString(R"({ "objects": [
        { "name": "Camera", "components": [ { "type": "AudioListener" } ] },
        { "name": "Bus", "position": [0, 0, 6], "components": [
            { "type": "AudioSource", "clip": "EngineLoop", "loop": true, "volume": 0.8, "pitch": 1.2,
              "spatialBlend": 1, "rolloffMode": "Linear", "minDistance": 1, "maxDistance": 11,
              "outputGroup": "SFX" } ] } ] })",
                                 "scene");
    SceneObject* bus = f.engine.Find("Bus");
    ASSERT_TRUE(bus);
    auto* s = bus->GetComponent<AudioSource>();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isPlaying());  // playOnAwake is on unless the file says otherwise
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->rolloffMode, AudioRolloff::Linear);
    EXPECT_FLOAT_EQ(s->pitch, 1.2f);
    ASSERT_TRUE(f.audio.listener());
    // The bus is 6 units straight ahead of the listener, so both sides get the same gain. Linear
    // rolloff from 1 to 11 gives (11 - 6) / (11 - 1) = 0.5, and with the volume of 0.8 each side
    // comes to 0.4.
    float l = 0, r = 0;
    s->currentGains(l, r);
    EXPECT_NEAR(l, 0.8f * 0.5f, 1e-5);  // halfway between min and max distance
    EXPECT_NEAR(r, 0.8f * 0.5f, 1e-5);
}

}  // namespace
