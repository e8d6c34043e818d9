// The sources' state machine on the null device: playing, ending, looping, pausing, pitch and voices.
#include <gtest/gtest.h>

#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/test_support.h"

using namespace bw;
using bw::test::AudioFixture;
using bw::test::constantClip;

namespace {

// stepFrames(n) moves sound time by n times this, which is how the expected times below are worked
// out: 30 frames are 0.5 s and 6 are 0.1 s.
constexpr double kFrame = 1.0 / 60.0;  // s, the headless frame

// Time moves only when a test steps the engine, so positions can be held to tight tolerances.
// State calls such as Play and Stop show in isPlaying and time at once, before any step.
struct SourceTest : ::testing::Test, AudioFixture {};

TEST_F(SourceTest, PlayingAdvancesByUnscaledTimeWhateverTheTimeScale) {
    auto* s = source(constantClip("long", 10.0));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // Stepping with a scale of 0 and then 0.2 would give 0 and 0.1 s if sources followed game
    // time; they must advance by the full 0.25 and 0.5 s.
    engine.time().timeScale = 0;  // the pause page: game time stands, sound does not
    engine.step(0.25f);
    EXPECT_NEAR(s->time(), 0.25, 1e-6);
    engine.time().timeScale = 0.2f;  // slow motion
    engine.stepFrames(30);
    EXPECT_NEAR(s->time(), 0.25 + 30 * kFrame, 1e-5);
}

// State expected of a 0.5 s clip after a number of frames; time is the position within the clip,
// not the total time played.
struct EndCase {
    const char* name;
    bool loop;
    int frames;
    bool playing;
    double time;  // s
};

class EndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndTest, HalfSecondClip) {
    const EndCase& c = GetParam();
    AudioFixture f;
    auto* s = f.source(constantClip("half", 0.5), c.loop);
    s->Play();
    f.engine.stepFrames(c.frames);
    EXPECT_EQ(s->isPlaying(), c.playing);
    EXPECT_NEAR(s->time(), c.time, 1e-5);
    // A sound that ends by itself must give up both its place among the active sources and its
    // voice, without a call to Stop.
    EXPECT_EQ(f.audio.activeSourceCount(), c.playing ? 1u : 0u);
    EXPECT_EQ(f.audio.busyVoiceCount(), c.playing ? 1 : 0);
}

// The clip is 30 frames long. The cases use 29 and 31, not 30, where rounding could decide whether
// it has ended. Once over, the position reads 0. A loop takes off whole lengths: 45 frames are
// 0.75 s, leaving 0.25, and 100 frames are 1.667 s, leaving 0.167 after three passes.
INSTANTIATE_TEST_SUITE_P(Ends, EndTest,
                         ::testing::Values(EndCase{"OnceBeforeTheEnd", false, 29, true, 29 * kFrame},
                                           EndCase{"OnceAfterTheEnd", false, 31, false, 0},
                                           EndCase{"LoopWraps", true, 45, true, 45 * kFrame - 0.5},
                                           EndCase{"LoopWrapsAgain", true, 100, true, 100 * kFrame - 1.5}),
                         [](const auto& i) { return std::string(i.param.name); });

struct PitchCase {
    const char* name;
    float pitch;
    double rate;  // clip seconds per second
};

class PitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(PitchTest, ChangesThePlaybackRate) {
    AudioFixture f;
    auto* s = f.source(constantClip("long", 10.0));
    s->pitch = GetParam().pitch;
    s->Play();
    // 60 frames are one second, so the position reached equals the playback rate.
    f.engine.stepFrames(60);
    EXPECT_NEAR(s->time(), GetParam().rate, 1e-4);
}

// Pitch is limited to the range 0 to 3 for playback: 5 runs at 3, and a negative pitch holds its
// place instead of playing backwards.
INSTANTIATE_TEST_SUITE_P(Pitches, PitchTest,
                         ::testing::Values(PitchCase{"Normal", 1.0f, 1.0}, PitchCase{"Double", 2.0f, 2.0},
                                           PitchCase{"SlowMotion", 0.65f, 0.65},
                                           PitchCase{"CappedAtThree", 5.0f, 3.0},
                                           PitchCase{"NegativeStands", -1.0f, 0.0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SourceTest, PauseHoldsThePositionUnPauseGoesOnPlayRestarts) {
    auto* s = source(constantClip("long", 10.0));
    s->Play();
    engine.stepFrames(30);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    engine.stepFrames(30);
    // Still 0.5: the 30 frames stepped while paused do not count.
    EXPECT_NEAR(s->time(), 0.5, 1e-5);
    s->UnPause();
    engine.stepFrames(30);
    EXPECT_NEAR(s->time(), 1.0, 1e-5);
    s->Pause();
    // Play on a paused source is not a resume: it clears the pause and starts again from 0, unlike
    // UnPause above.
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(SourceTest, GlobalPauseStopsEverySourceFromAdvancing) {
    auto* music = source(constantClip("music", 20.0), true);
    auto* horn = source(constantClip("horn", 2.0));
    music->Play();
    horn->Play();
    engine.stepFrames(30);
    AudioListener::setPause(engine, true);
    EXPECT_TRUE(AudioListener::pause(engine));
    EXPECT_TRUE(audio.paused());
    auto* click = source(constantClip("click", 0.1));
    click->Play();  // started while paused: waits
    // Ten seconds, far longer than the 2 s horn and the 0.1 s click, so either would have ended if
    // the pause let it advance.
    engine.stepFrames(600);
    EXPECT_NEAR(music->time(), 0.5, 1e-5);
    EXPECT_NEAR(horn->time(), 0.5, 1e-5);
    EXPECT_FLOAT_EQ(click->time(), 0.0f);
    // A global pause leaves isPlaying true, whereas a source's own Pause makes it false; code that
    // waits for a sound to end therefore keeps waiting while the whole audio is paused.
    EXPECT_TRUE(music->isPlaying() && horn->isPlaying() && click->isPlaying());
    AudioListener::setPause(engine, !AudioListener::pause(engine));  // what the mute toggle does
    // Three frames add 0.05 s: the music goes from 0.5 to 0.55, and the click, which had waited at
    // 0, is halfway through.
    engine.stepFrames(3);
    EXPECT_NEAR(music->time(), 0.55, 1e-5);
    EXPECT_NEAR(click->time(), 0.05, 1e-5);
}

TEST_F(SourceTest, StopAndRestart) {
    auto* s = source(constantClip("long", 10.0));
    s->Play();
    engine.stepFrames(30);
    s->Play();  // a playing sound restarts
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    engine.stepFrames(6);
    EXPECT_NEAR(s->time(), 0.1, 1e-5);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // The voice counts as free straight after Stop, with no engine step in between.
    EXPECT_EQ(audio.busyVoiceCount(), 0);
    engine.stepFrames(6);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(SourceTest, SetTimeSeeksAPlayingSource) {
    auto* s = source(constantClip("long", 2.0));
    // A seek is not remembered for later either: the Play that follows starts from 0, and only the
    // setTime after it takes effect.
    s->setTime(1.0f);  // stopped: nothing to seek
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->Play();
    s->setTime(1.5f);
    engine.stepFrames(6);
    EXPECT_NEAR(s->time(), 1.6, 1e-5);
    s->setTime(7.0f);  // past the end of a sound that does not loop: its last frame
    // One step from the last frame runs over the end, so the sound finishes normally. The seek
    // neither fails nor wraps round.
    engine.stepFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, DisablingStopsAndEnablingPlaysWhenPlayOnAwake) {
    auto* s = source(constantClip("engine", 1.0), true);
    // Set after the source was made, so the explicit Play below starts the first run; from then on
    // this flag decides what enabling does.
    s->playOnAwake = true;
    s->Play();
    engine.stepFrames(30);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Deactivating is a stop and not a pause: the half second already played is lost and the loop
    // begins again.
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // With the flag off, enabling the component leaves the source stopped, so a loop that was cut
    // off does not come back by itself.
    s->playOnAwake = false;
    s->setEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, PlayingADisabledSourceWarnsAndStaysSilent) {
    test::LogCapture log(engine);
    auto* s = source(constantClip("beep", 1.0));
    s->setEnabled(false);
    s->Play();
    // The call is refused outright: the source is not left waiting to start once it is enabled.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.contains("cannot play a disabled audio source on 'beep'"));
}

TEST_F(SourceTest, DestroyingAPlayingSourceFreesItsVoice) {
    auto* s = source(constantClip("long", 10.0), true);
    s->Play();
    engine.stepFrames(1);
    engine.Destroy(s->gameObject());
    // Steps past the destruction before counting, so that the engine has carried it out; s must
    // not be used after this.
    engine.stepFrames(2);
    EXPECT_EQ(audio.activeSourceCount(), 0u);
    EXPECT_EQ(audio.busyVoiceCount(), 0);
    // A new source must be able to play afterwards, which shows that the freed voice is usable and
    // not just missing from the count.
    auto* t = source(constantClip("next", 1.0));
    t->Play();
    engine.stepFrames(1);
    EXPECT_TRUE(t->isPlaying());
}

TEST_F(SourceTest, MoreSoundsThanVoicesKeepTheirTimeButOnlyTheFirstAreHeard) {
    test::LogCapture log(engine);
    auto clip = constantClip("crowd", 5.0);
    std::vector<AudioSource*> all;
    // Six more than there are voices: with 64 voices, 70 sources are active, 64 are heard and 6
    // run silently.
    for (int i = 0; i < AudioSystem::kMaxVoices + 6; ++i) all.push_back(source(clip, true));
    for (auto* s : all) s->Play();
    engine.stepFrames(6);
    EXPECT_EQ(audio.busyVoiceCount(), AudioSystem::kMaxVoices);
    EXPECT_EQ(audio.activeSourceCount(), all.size());
    // Six sources go without a voice, yet the warning appears once and not six times.
    EXPECT_EQ(log.count("more than 64 sounds at once"), 1u);
    // Silent sources keep time like the others, so one that is given a voice later would be in the
    // right place.
    for (auto* s : all) EXPECT_NEAR(s->time(), 0.1, 1e-5);
    all[0]->Stop();
    // Stop frees a voice and Play claims it at once, which brings the count back to the maximum
    // before the engine steps again.
    all.back()->Play();  // restarting a silent one finds the freed voice
    EXPECT_EQ(audio.busyVoiceCount(), AudioSystem::kMaxVoices);
}

TEST_F(SourceTest, AClipThatDoesNotLoadIsReportedOnceAndNothingPlays) {
    test::LogCapture log(engine);
    test::TempDir dir;
    // The temporary directory is empty, so loading any clip name from it must fail.
    audio.setSoundsDir(dir.str());
    auto* s = source(nullptr);
    s->clip = "Nope";
    s->Play();
    // The second attempt must fail quietly: the error is logged once for the clip, not once for
    // each Play, so a sound triggered again and again cannot flood the log.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.count("audio: cannot load clip '" + dir.str() + "/Nope.wav': cannot open the file"), 1u);
}

// The same script on two fresh engines gives the same times, frame for frame.
TEST(NullDevice, AdvancesDeterministically) {
    // Builds its own engine and sources on each call, so the two runs share no state.
    auto run = [] {
        AudioFixture f;
        auto* a = f.source(constantClip("a", 0.7), true);
        auto* b = f.source(constantClip("b", 0.3));
        std::vector<float> times;
        a->pitch = 1.3f;
        a->Play();
        for (int frame = 0; frame < 240; ++frame) {
            // Clip b lasts 18 frames, so it has ended before most restarts. At frame 100 it starts
            // just before the pause and waits at 0 until frame 130, which puts a start under pause
            // into the script as well.
            if (frame % 50 == 0) b->Play();
            if (frame == 100) f.audio.setPaused(true);
            if (frame == 130) f.audio.setPaused(false);
            f.engine.stepFrames(1);
            times.push_back(a->time());
            // The -1 tells a sound that is over from one standing at 0 under the pause; both would
            // otherwise record 0.
            times.push_back(b->isPlaying() ? b->time() : -1.0f);
        }
        return times;
    };
    std::vector<float> first = run();
    // The times are compared for exact equality: the same steps must give the same floats, with no
    // tolerance.
    EXPECT_EQ(first, run());
    // After 240 frames with 30 paused: 210 frames at pitch 1.3 on a 0.7 s loop.
    EXPECT_NEAR(first[2 * 239], std::fmod(210 * kFrame * 1.3, 0.7), 1e-4);
}

}  // namespace
