// Steady play allocates nothing: sources playing, looping, ending and restarting, 3D sources and a
// moving listener, the frame's hand-over to the mixer and the mixer callback itself.
#include <gtest/gtest.h>

#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/alloc_count.h"

using namespace bw;

namespace {

TEST(AudioAllocation, SteadyPlayAllocatesNothing) {
    test::AudioFixture f;
    AudioListener* listener = f.listener();
    auto music = test::sineClip("music", 3.0, 220, 22050);
    auto blip = test::constantClip("blip", 0.05, 0.1f, 44100);
    auto hum = test::sineClip("hum", 1.0, 60, 48000);
    std::vector<AudioSource*> loops, shots;
    f.source(music, true)->Play();
    for (int i = 0; i < 12; ++i) {
        AudioSource* s = f.source(hum, true, Vec3{static_cast<float>(i * 3 - 18), 0, 5});
        s->spatialBlend = 1;
        s->rolloffMode = i % 2 ? AudioRolloff::Linear : AudioRolloff::Logarithmic;
        s->outputGroup = i % 3 ? "SFX" : "Music";
        s->Play();
        loops.push_back(s);
    }
    for (int i = 0; i < 8; ++i) shots.push_back(f.source(blip));
    std::vector<float> out(2 * 800);
    auto frame = [&](int n) {
        listener->transform().setPosition(Vec3{static_cast<float>(n % 40) * 0.5f, 0, 0});
        loops[static_cast<size_t>(n) % loops.size()]->volume = 0.5f + 0.01f * static_cast<float>(n % 50);
        loops[static_cast<size_t>(n) % loops.size()]->pitch = 0.8f + 0.01f * static_cast<float>(n % 40);
        if (n % 7 == 0) shots[static_cast<size_t>(n) % shots.size()]->Play();  // starts and ends
        if (n % 90 == 0) loops[0]->Play();                                     // restarts
        if (n % 45 == 0) loops[1]->Pause();
        if (n % 45 == 20) loops[1]->UnPause();
        f.audio.setPaused(n % 200 >= 190);
        f.engine.stepFrames(1);
        f.audio.mixOutput(out.data(), 800);
    };
    for (int n = 0; n < 120; ++n) frame(n);  // warm up: every clip loaded, every list at its size
    test::allocations = 0;
    test::counting = true;
    for (int n = 120; n < 720; ++n) frame(n);
    test::counting = false;
    EXPECT_EQ(test::allocations.load(), 0);
}

}  // namespace
