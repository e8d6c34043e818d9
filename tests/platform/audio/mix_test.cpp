// The mixer callback run directly on a buffer: gains, distance, panning, resampling, fades, ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/test_support.h"

using namespace bw;
using bw::test::AudioFixture;
using bw::test::constantClip;
using bw::test::rampClip;
using bw::test::sineClip;

namespace {

// Each TEST_F body runs on a fresh MixTest, so the engine, audio system and sources it inherits
// from AudioFixture start clean. The usual course is to make a source on a clip of known level,
// call Play, then render a block and look at chosen frames. Successive render calls continue the
// same playback, which the fade and pause tests rely on. The TEST_P suites have a bare parameter
// fixture and build an AudioFixture of their own instead.
struct MixTest : ::testing::Test, AudioFixture {};

// The rendered buffer is interleaved stereo, so frame 10 has its left sample at index 20 and its
// right one at 21.
float left(const std::vector<float>& out, int frame) { return out[static_cast<size_t>(frame) * 2]; }
float right(const std::vector<float>& out, int frame) { return out[static_cast<size_t>(frame) * 2 + 1]; }

// Largest jump between neighbouring frames of one channel, used to tell a smooth fade from a
// click. Starting at 2 + channel makes out[i - 2] the same channel one frame earlier. It sees one
// buffer only, so a jump between two render calls does not show up here.
float maxStep(const std::vector<float>& out, int channel) {
    float m = 0;
    for (size_t i = 2 + channel; i < out.size(); i += 2) m = std::max(m, std::fabs(out[i] - out[i - 2]));
    return m;
}

TEST_F(MixTest, SilenceFillsTheWholeBuffer) {
    auto out = render(300);
    // Exact equality is intended: with nothing playing there is no rounding to forgive.
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

struct GainCase {
    const char* name;
    float volume;
    float musicVolDb;
    bool mute;
    const char* group;
    float gain;  // expected linear gain on both channels
};

class GainTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(GainTest, ConstantClipComesOutScaled) {
    const GainCase& c = GetParam();
    AudioFixture f;
    // The level is kept low because of the +20 dB row: 0.05 times a gain of 10 is 0.5, still under
    // the full-scale clamp that would otherwise hide the true gain.
    auto* s = f.source(constantClip("dc", 1.0, 0.05f));
    s->volume = c.volume;
    s->mute = c.mute;
    s->outputGroup = c.group;
    f.audio.mixer().setFloat("MusicVol", c.musicVolDb);
    s->Play();
    auto out = f.render(512);
    // Frame 0 is checked as well as later ones, so a sound that starts has its gain from the first
    // sample and does not glide up to it.
    for (int frame : {0, 100, 511}) {
        EXPECT_NEAR(left(out, frame), 0.05f * c.gain, 1e-6) << frame;
        EXPECT_NEAR(right(out, frame), 0.05f * c.gain, 1e-6) << frame;
    }
}

// Decibels turn into gain as 10^(dB/20), so -20 dB is 0.1, and with a volume of 0.5 that makes
// 0.05. The floor row differs: -80 dB would be 0.0001 by the formula but must come out as 0, and
// the 1e-6 tolerance is tight enough to see the difference (0.05 * 0.0001 = 5e-6). The Music and
// SFX rows show that the parameter acts on Master and is inherited.
INSTANTIATE_TEST_SUITE_P(Gains, GainTest,
                         ::testing::Values(GainCase{"Full", 1, 0, false, "Master", 1},
                                           GainCase{"HalfVolume", 0.5f, 0, false, "Master", 0.5f},
                                           GainCase{"VolumeAboveOneIsOne", 2, 0, false, "Master", 1},
                                           GainCase{"MusicVolMinus6dB", 1, -6.0206f, false, "Master", 0.5f},
                                           GainCase{"MusicVolReachesChildGroups", 1, -20, false, "Music",
                                                    0.1f},
                                           GainCase{"MusicVolPlus20dB", 1, 20, false, "SFX", 10},
                                           GainCase{"MusicVolFloorIsSilence", 1, -80, false, "Master", 0},
                                           GainCase{"Muted", 1, 0, true, "Master", 0},
                                           GainCase{"VolumeAndDecibels", 0.5f, -20, false, "Master", 0.05f}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MixTest, UnknownGroupWarnsOnceAndGoesToMaster) {
    // The capture has to exist before Play and the first render, or the warning could pass unseen.
    test::LogCapture log(engine);
    auto* s = source(constantClip("dc", 1.0, 0.25f));
    s->outputGroup = "Voices";
    audio.mixer().setFloat("MusicVol", -6.0206f);
    s->Play();
    auto out = render(64);
    // A second block gives the mixer another chance to warn; the count below must still be 1.
    render(64);
    // 0.25 at half gain is 0.125, which proves that the sound really passes through Master's
    // volume and does not bypass the groups.
    EXPECT_NEAR(left(out, 10), 0.125f, 1e-6);
    EXPECT_EQ(log.count("audio: no mixer group 'Voices'; 'dc' plays through Master"), 1u);
}

struct DistanceCase {
    const char* name;
    AudioRolloff rolloff;
    float minDistance, maxDistance;  // m
    float distance;                  // m
    // Share of the sound that is treated as spatial: 0 ignores position, 1 is fully attenuated and
    // panned.
    float blend;
    float gain;
};

class DistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceTest, AttenuatesTheSpatialPart) {
    const DistanceCase& c = GetParam();
    AudioFixture f;
    f.listener();
    // With the source on the listener's forward axis the pan is centred, so both channels carry
    // the distance gain alone and can be held to the same number.
    auto* s = f.source(constantClip("dc", 1.0, 0.5f), false, Vec3{0, 0, c.distance});  // straight ahead
    s->spatialBlend = c.blend;
    s->rolloffMode = c.rolloff;
    s->minDistance = c.minDistance;
    s->maxDistance = c.maxDistance;
    s->Play();
    auto out = f.render(64);
    EXPECT_NEAR(left(out, 32), 0.5f * c.gain, 1e-5);
    EXPECT_NEAR(right(out, 32), 0.5f * c.gain, 1e-5);
}

// Linear falls from 1 at the minimum to 0 at the maximum: at 6 m, (11 - 6) / (11 - 1) = 0.5.
// Logarithmic is minimum over distance: 2 / 4 = 0.5 and 2 / 20 = 0.1; beyond the maximum it holds
// that last value, so 80 m gives 0.1 and not 0.025. A blend mixes the flat and the attenuated
// gain: 0.5 * 1 + 0.5 * 0.5 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Distances, DistanceTest,
    ::testing::Values(DistanceCase{"LinearInside", AudioRolloff::Linear, 1, 11, 0.5f, 1, 1},
                      DistanceCase{"LinearAtMin", AudioRolloff::Linear, 1, 11, 1, 1, 1},
                      DistanceCase{"LinearMid", AudioRolloff::Linear, 1, 11, 6, 1, 0.5f},
                      DistanceCase{"LinearAtMax", AudioRolloff::Linear, 1, 11, 11, 1, 0},
                      DistanceCase{"LinearBeyond", AudioRolloff::Linear, 1, 11, 50, 1, 0},
                      DistanceCase{"LogAtMin", AudioRolloff::Logarithmic, 2, 20, 2, 1, 1},
                      DistanceCase{"LogMid", AudioRolloff::Logarithmic, 2, 20, 4, 1, 0.5f},
                      DistanceCase{"LogAtMax", AudioRolloff::Logarithmic, 2, 20, 20, 1, 0.1f},
                      DistanceCase{"LogBeyondStaysAtMax", AudioRolloff::Logarithmic, 2, 20, 80, 1, 0.1f},
                      DistanceCase{"HalfBlendLinearMid", AudioRolloff::Linear, 1, 11, 6, 0.5f, 0.75f},
                      DistanceCase{"TwoDIgnoresDistance", AudioRolloff::Linear, 1, 11, 50, 0, 1}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MixTest, ThreeDSoundsPanToTheListenersSides) {
    AudioListener* l = listener();
    auto* s = source(constantClip("dc", 1.0, 0.5f), false, Vec3{5, 0, 0});  // to the right
    s->spatialBlend = 1;
    // The source is 5 m away, inside the minimum distance, so rolloff leaves the level alone and
    // only panning changes the channels.
    s->minDistance = 10;
    s->Play();
    auto out = render(512);
    EXPECT_NEAR(left(out, 400), 0.0f, 1e-6);
    EXPECT_NEAR(right(out, 400), 0.5f, 1e-6);
    l->transform().setEulerAngles(Vec3{0, 180, 0});  // turned round: now it is on the left
    // The source was already sounding, so its new gains glide in over the first frames of this
    // block; frame 400 lies past that ramp and shows the settled pan.
    out = render(512);
    EXPECT_NEAR(left(out, 400), 0.5f, 1e-5);
    EXPECT_NEAR(right(out, 400), 0.0f, 1e-5);
    s->spatialBlend = 0.5f;  // half of the sound stays centred
    out = render(512);
    // Left gets the centred half plus the panned half, 0.25 + 0.25 = 0.5; right gets the centred
    // half only, 0.25.
    EXPECT_NEAR(left(out, 400), 0.5f, 1e-5);
    EXPECT_NEAR(right(out, 400), 0.25f, 1e-5);
}

TEST_F(MixTest, WithoutAListenerThreeDSoundsAreHeardWhole) {
    // At 300 m off to one side, any attenuation or panning would show at once; with no listener to
    // measure from, both channels must keep the full 0.5.
    auto* s = source(constantClip("dc", 1.0, 0.5f), false, Vec3{300, 0, 0});
    s->spatialBlend = 1;
    s->Play();
    auto out = render(64);
    EXPECT_NEAR(left(out, 10), 0.5f, 1e-6);
    EXPECT_NEAR(right(out, 10), 0.5f, 1e-6);
}

TEST_F(MixTest, StereoClipsKeepTheirChannels) {
    std::vector<float> s(2000);
    // The two channels differ in size and in sign, so swapping them, averaging them or playing one
    // on both sides would each fail the checks.
    for (size_t i = 0; i < s.size(); i += 2) {
        s[i] = 0.25f;
        s[i + 1] = -0.5f;
    }
    auto* src = source(AudioClip::fromSamples("stereo", 48000, 2, s));
    src->Play();
    auto out = render(100);
    EXPECT_FLOAT_EQ(left(out, 50), 0.25f);
    EXPECT_FLOAT_EQ(right(out, 50), -0.5f);
}

struct RateCase {
    const char* name;
    int clipRate;  // Hz
    float pitch;
    double framesPerOutput;  // clip frames read per output frame
};

class RateTest : public ::testing::TestWithParam<RateCase> {};

// A ramp clip shows which clip frame each output frame read.
TEST_P(RateTest, ReadsTheClipAtPitchTimesRateRatio) {
    const RateCase& c = GetParam();
    AudioFixture f;
    // The ramp climbs by this much per clip frame, so the output level divided by step is the clip
    // position that was read. 40000 frames reach only 0.4, well below the clamp, and the 1e-6
    // tolerance is a tenth of a frame.
    const float step = 1e-5f;
    auto* s = f.source(rampClip("ramp", 40000, step, c.clipRate));
    s->pitch = c.pitch;
    s->Play();
    auto out = f.render(4000);
    // Frame 1 catches missing interpolation: at half pitch it must read halfway between clip
    // frames 0 and 1, 0.5e-5, which is 5e-6 from either neighbour. Frame 3999 catches a rate that
    // drifts.
    for (int frame : {1, 999, 3999})
        EXPECT_NEAR(left(out, frame), static_cast<float>(frame * c.framesPerOutput) * step, 1e-6) << frame;
}

// The output runs at 48000 Hz, so the step through the clip is pitch * clipRate / 48000. The last
// row gives 0.65 * 22050 / 48000, about 0.2986, and output frame 3999 then reads near clip frame
// 1194.
INSTANTIATE_TEST_SUITE_P(
    Rates, RateTest,
    ::testing::Values(RateCase{"AsRecorded", 48000, 1, 1}, RateCase{"DoublePitch", 48000, 2, 2},
                      RateCase{"HalfPitchInterpolates", 48000, 0.5f, 0.5},
                      RateCase{"Clip44100", 44100, 1, 44100.0 / 48000.0},
                      RateCase{"Clip22050AtPitch", 22050, 0.65f, 0.65 * 22050.0 / 48000.0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MixTest, ResamplingKeepsTheFrequency) {
    auto* s = source(sineClip("tone", 1.0, 441.0, 22050));
    s->Play();
    auto out = render(48000);
    int crossings = 0;
    // A crossing is a change of sign between neighbouring frames, with zero counted as positive so
    // that a sample of exactly 0 is not counted twice.
    for (int i = 1; i < 48000; ++i) crossings += (left(out, i - 1) < 0) != (left(out, i) < 0) ? 1 : 0;
    EXPECT_NEAR(crossings, 882, 2);  // two per period of 441 Hz in 1 s
}

TEST_F(MixTest, LoopSeamIsContinuous) {
    // 100 Hz for 0.1 s at 22050 Hz: ten whole periods, so the loop has no step at its seam.
    auto* s = source(sineClip("hum", 0.1, 100.0, 22050), true);
    s->Play();
    // One pass lasts 4800 output frames, so three passes and 500 more take the loop over its seam
    // three times.
    auto out = render(48000 / 10 * 3 + 500);
    // A sine's steepest change per frame is amplitude * 2 * pi * frequency / rate, here about
    // 0.0065 for an amplitude of 0.5. A break at the seam would exceed that by more than the 10%
    // allowed for rounding.
    const float biggestSineStep = 0.5f * 2 * 3.14159f * 100 / 48000;
    EXPECT_LE(maxStep(out, 0), biggestSineStep * 1.1f);
}

TEST_F(MixTest, ASoundThatEndsLeavesSilence) {
    auto* s = source(constantClip("blip", 0.002, 0.5f));  // 96 frames
    s->Play();
    auto out = render(300);
    // The last frame of the clip, 95, is still at full level: a natural end is not faded. Frame 96
    // is left unchecked, and from 97 on the output must be exactly zero.
    EXPECT_FLOAT_EQ(left(out, 95), 0.5f);
    for (int frame = 97; frame < 300; ++frame) ASSERT_EQ(left(out, frame), 0.0f) << frame;
}

TEST_F(MixTest, StopAndPauseFadeInsteadOfClicking) {
    auto* s = source(constantClip("dc", 5.0, 0.5f), true);
    s->Play();
    // Playing a whole block first gives the stop a settled level of 0.5 to fade from.
    render(512);
    s->Stop();
    auto out = render(512);
    // The first sample after Stop is still above zero, so the sound was not simply cut between the
    // two blocks.
    EXPECT_GT(left(out, 0), 0.0f);
    // A straight fade from 0.5 to 0 over 256 frames moves 0.5 / 256, about 0.00195, per frame; the
    // small extra allows for float rounding.
    EXPECT_LE(maxStep(out, 0), 0.5f / 256 + 1e-5f);
    for (int frame = 256; frame < 512; ++frame) ASSERT_EQ(left(out, frame), 0.0f);

    s->Play();
    render(512);
    // A global pause uses the same 256-frame fade as a stop, but keeps the voice so that it can
    // come back.
    audio.setPaused(true);
    out = render(512);
    EXPECT_LE(maxStep(out, 0), 0.5f / 256 + 1e-5f);
    EXPECT_EQ(left(out, 300), 0.0f);
    out = render(512);
    // The clip is a positive constant, so a maximum of 0 over the block means that nothing of it
    // is heard.
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    audio.setPaused(false);
    out = render(512);
    EXPECT_LE(maxStep(out, 0), 0.5f / 256 + 1e-5f);
    // Resuming fades in over the same ramp, and by frame 300 the level is back in full.
    EXPECT_FLOAT_EQ(left(out, 300), 0.5f);
}

TEST_F(MixTest, PausedVoicesHoldTheirPlaceInTheClip) {
    const float step = 1e-5f;
    auto* s = source(rampClip("ramp", 48000, step));
    s->Play();
    render(1000);
    s->Pause();
    render(1000);  // fades over 256 frames, then holds
    s->UnPause();
    auto out = render(1000);
    // The position runs on during the fade-out, so the block resumes at clip frame 1000 + 256 and
    // its frame 500 reads 1756, a level of 0.01756. Frame 500 is also past the fade-in, so the
    // level shows position and not gain.
    EXPECT_NEAR(left(out, 500), (1000 + 256 + 500) * step, 2e-6);
}

TEST_F(MixTest, PitchZeroIsSilentNotAConstantLevel) {
    auto* s = source(constantClip("dc", 1.0, 0.5f));
    s->pitch = 0;
    s->Play();
    // This block is thrown away because only the settled state matters. At pitch 0 the position
    // never moves, and without special handling the mixer would repeat one sample for good, a
    // steady 0.5.
    render(512);
    auto out = render(512);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
}

TEST_F(MixTest, VolumeChangesGlideOverARamp) {
    auto* s = source(constantClip("dc", 5.0, 0.5f), true);
    s->Play();
    render(512);
    s->volume = 0.1f;
    auto out = render(512);
    // The target falls from 0.5 to 0.5 * 0.1 = 0.05, so the 0.45 between them is spread over 256
    // frames. Setting the new volume at once would give a single step of 0.45.
    EXPECT_LE(maxStep(out, 0), 0.45f / 256 + 1e-5f);
    EXPECT_NEAR(left(out, 400), 0.05f, 1e-6);
}

TEST_F(MixTest, TheSumIsClampedToFullScale) {
    auto clip = constantClip("loud", 1.0, 0.8f);
    source(clip)->Play();
    source(clip)->Play();
    auto* low = source(constantClip("low", 1.0, -0.9f));
    auto out = render(64);
    // Two sources share one clip and each plays it separately: 0.8 + 0.8 = 1.6, clamped to 1.
    EXPECT_FLOAT_EQ(left(out, 10), 1.0f);
    low->Play();
    low->volume = 1;
    out = render(64);
    // The clamp must come after all voices are added: 1.6 - 0.9 = 0.7. Clamping after each voice
    // would give 1 - 0.9 = 0.1.
    EXPECT_NEAR(left(out, 10), 0.7f, 1e-6);
}

TEST_F(MixTest, MixingFollowsTheSourcesAcrossFrames) {
    // The frame's changes reach the mixer at the end of the frame too, not only through mixOutput.
    auto* s = source(constantClip("dc", 5.0, 0.5f));
    s->Play();
    engine.stepFrames(1);
    // Changed between two engine steps, so the end of the second step has to carry it to the voice
    // that is already playing.
    s->volume = 0.5f;
    engine.stepFrames(1);
    // mixOutput counts stereo frames, so the buffer needs twice as many floats as the 512 passed
    // to it.
    std::vector<float> out(1024);
    ASSERT_TRUE(audio.mixOutput(out.data(), 512));
    // Left sample of frame 500, late enough for the glide from 0.5 to 0.25 to have finished.
    EXPECT_NEAR(out[2 * 500], 0.25f, 1e-6);
}

// A 16-bit WAV file of the given interleaved samples.
std::vector<uint8_t> pcm16Wav(int rate, int channels, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b;
    // Writes the low bytes of v, lowest first, because WAV numbers are little-endian whatever the
    // host is: put(36, 4) appends 36, 0, 0, 0.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(t[i]));  // (insert: a false g++ 12 -O2 warning)
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto block = static_cast<uint32_t>(channels * 2);
    tag("RIFF");
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 8 + 16 for the fmt chunk and
    // 8 for the data header make 36, plus the samples.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * block, 4);
    put(block, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    // The cast keeps the two's complement bits, so -32768 is written as the bytes 00 80. Two bytes
    // per sample also keep the data chunk's size even, so it needs no padding byte.
    for (int16_t v : samples) put(static_cast<uint16_t>(v), 2);
    return b;
}

struct HeldCase {
    const char* name;
    int channels;
    float pitch;
    bool loop;
};

class SixteenBitTest : public ::testing::TestWithParam<HeldCase> {};

// A 16-bit file is held as 16-bit samples; what the mixer makes of it is exactly what it makes of
// the same sound held as floats: through interpolation, pitch, the loop seam and the fade of a stop.
TEST_P(SixteenBitTest, MixesExactlyAsTheSameSoundInFloats) {
    const HeldCase& c = GetParam();
    const int rate = 22050;
    std::vector<int16_t> pcm(static_cast<size_t>(rate / 10 * c.channels));
    // A fixed seed gives the same noise on each run, so a failure can be repeated. Neighbouring
    // samples are unrelated, which makes a difference in interpolation easy to see; unsigned
    // arithmetic wraps by definition, and the upper 16 bits are taken because the low bits of such
    // a generator repeat quickly.
    uint32_t x = 12345;
    for (int16_t& v : pcm) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<int16_t>(static_cast<uint16_t>(x >> 16));
    }
    // The ends of the 16-bit range are forced in, as they are where scaling goes wrong first: they
    // must become -1 and 32767 / 32768.
    pcm[0] = -32768;
    pcm[1] = 32767;
    std::string error;
    const auto bytes = pcm16Wav(rate, c.channels, pcm);
    auto held = AudioClip::parseWav(bytes.data(), bytes.size(), "held", error);
    ASSERT_TRUE(held) << error;
    // Guards the point of the test: if the parser had turned the file into floats, both clips
    // would be held alike and the comparison would prove nothing.
    ASSERT_TRUE(held->pcm16());
    std::vector<float> floats;
    // Dividing by 32768, a power of two, is exact in a float for any 16-bit value, so the float
    // clip carries no rounding of its own.
    for (int16_t v : pcm) floats.push_back(static_cast<float>(v) / 32768.0f);
    auto made = AudioClip::fromSamples("made", rate, c.channels, floats);

    // Mixes one clip on a fresh engine, so both runs start from the same state and nothing left by
    // the first can reach the second.
    auto mix = [&](const std::shared_ptr<AudioClip>& clip) {
        AudioFixture f;
        auto* s = f.source(clip, c.loop);
        s->pitch = c.pitch;
        // A gain other than 1 brings the scaling and its rounding into the comparison.
        s->volume = 0.7f;
        s->Play();
        std::vector<float> out = f.render(2000);  // past the clip's end: the loop, or silence
        s->Stop();
        // Taken after Stop and appended to the block before it, so that the fade is compared
        // sample by sample too.
        std::vector<float> fade = f.render(300);
        out.insert(out.end(), fade.begin(), fade.end());
        return out;
    };
    const std::vector<float> a = mix(held), b = mix(made);
    ASSERT_EQ(a.size(), b.size());
    // Equality is exact on purpose: both storage forms must go through the same arithmetic, not
    // merely sound alike.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Held, SixteenBitTest,
                         ::testing::Values(HeldCase{"Mono", 1, 1.0f, false},
                                           HeldCase{"MonoPitchedLoop", 1, 1.7f, true},
                                           HeldCase{"Stereo", 2, 0.65f, false},
                                           HeldCase{"StereoLoop", 2, 1.0f, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
