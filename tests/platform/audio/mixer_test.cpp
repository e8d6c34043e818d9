// Mixer groups and the exposed "MusicVol" parameter, in decibels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/audio.h"

using namespace bw;

namespace {

TEST(Mixer, DecibelsToGain) {
    struct Case {
        // The last row is above the range: 40 dB would be a gain of 100 but is held at the 20 dB
        // limit, 10.
        float db, gain;
    } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {20, 10}, {-80, 0}, {-200, 0}, {40, 10}};
    for (auto c : cases) EXPECT_NEAR(AudioMixer::decibelsToGain(c.db), c.gain, 1e-4) << c.db << " dB";
    // The logarithm of 0 is minus infinity; the conversion has to return the floor instead.
    EXPECT_FLOAT_EQ(AudioMixer::gainToDecibels(0), AudioMixer::kMinDecibels);
    EXPECT_NEAR(AudioMixer::gainToDecibels(0.5f), -6.0206f, 1e-3);
}

// The settings' volume slider sets "MusicVol" to 20 log10(v) for v in (0, 1].
TEST(Mixer, MusicVolIsTheMasterVolumeInDecibels) {
    AudioMixer m;
    // A value that the mixer would not report, so the check for 0 shows that getFloat really wrote
    // to it.
    float db = 123;
    ASSERT_TRUE(m.getFloat("MusicVol", db));
    EXPECT_FLOAT_EQ(db, 0);
    int master = m.findGroup("Master"), music = m.findGroup("Music"), sfx = m.findGroup("SFX");
    ASSERT_TRUE(master >= 0 && music >= 0 && sfx >= 0);

    // A slider at 0 gives log10(0), minus infinity: setFloat must accept it and store the floor of
    // -80. At 0.0001 the formula itself gives 20 * -4 = -80, which counts as silence, not as a
    // gain of 0.0001.
    struct Case {
        float slider;  // 0..1
        float stored;  // dB read back
        float gain;    // linear
    } cases[] = {{1.0f, 0, 1}, {0.5f, -6.0206f, 0.5f}, {0.1f, -20, 0.1f}, {0.0001f, -80, 0}, {0.0f, -80, 0}};
    for (auto c : cases) {
        ASSERT_TRUE(m.setFloat("MusicVol", 20.0f * std::log10(c.slider))) << c.slider;
        ASSERT_TRUE(m.getFloat("MusicVol", db));
        EXPECT_NEAR(db, c.stored, 1e-3) << c.slider;
        EXPECT_NEAR(m.groupGain(master), c.gain, 1e-5) << c.slider;
        EXPECT_NEAR(m.groupGain(music), c.gain, 1e-5) << "children follow Master";
        EXPECT_NEAR(m.groupGain(sfx), c.gain, 1e-5);
    }
}

TEST(Mixer, RejectsUnknownNamesAndValuesThatAreNotNumbers) {
    AudioMixer m;
    // A value other than the default, so the read further down shows that the two refused calls
    // left it alone.
    ASSERT_TRUE(m.setFloat("MusicVol", -10));
    EXPECT_FALSE(m.setFloat("MusicVol", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(m.setFloat("musicvol", 0));  // names are exact
    float db = 7;
    EXPECT_FALSE(m.getFloat("Nope", db));
    // A failed getFloat leaves the caller's variable as it was.
    EXPECT_FLOAT_EQ(db, 7);
    EXPECT_TRUE(m.getFloat("MusicVol", db));
    EXPECT_FLOAT_EQ(db, -10);
    // Too large is not an error: the call succeeds and the value is stored at the upper limit.
    EXPECT_TRUE(m.setFloat("MusicVol", 55));
    EXPECT_TRUE(m.getFloat("MusicVol", db));
    EXPECT_FLOAT_EQ(db, AudioMixer::kMaxDecibels);
}

TEST(Mixer, GroupGainsMultiplyDownTheTree) {
    AudioMixer m;
    int horns = m.addGroup("Horns", "SFX");
    ASSERT_GE(horns, 0);
    // A duplicate name returns the index already given and ignores the new parent; the 0.125 below
    // confirms it, since under Music the gain would be 0.25.
    EXPECT_EQ(m.addGroup("Horns", "Music"), horns);  // the existing group
    EXPECT_EQ(m.addGroup("Orphan", "Nowhere"), -1);
    m.setGroupVolume("SFX", -6.0206f);
    m.setGroupVolume("Horns", -6.0206f);
    m.setFloat("MusicVol", -6.0206f);
    // Master, SFX and Horns each halve the signal: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_NEAR(m.groupGain(horns), 0.125f, 1e-5);
    EXPECT_NEAR(m.groupGain(m.findGroup("Music")), 0.5f, 1e-5);
    ASSERT_TRUE(m.exposeVolume("HornVol", "Horns"));
    EXPECT_FALSE(m.exposeVolume("X", "Nowhere"));
    m.setFloat("HornVol", 0);
    // The new parameter drives the volume of Horns itself, so 0 dB lifts only that factor to 1 and
    // leaves 0.5 * 0.5 from its parents.
    EXPECT_NEAR(m.groupGain(horns), 0.25f, 1e-5);
}

}  // namespace
