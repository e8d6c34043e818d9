// The generated sounds, checked the only way we can listen here: every clip the game plays is there,
// reads back, is loud enough without clipping, starts and ends without a click, loops without a step
// at the seam, and the synthesiser writes the same bytes every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/stat.h>

#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

// What sounds.txt promises about one clip; the tests hold the decoded audio to it.
struct Listed {
    double seconds;
    bool loop;
};

// Reads one "name seconds loop" entry per line, keyed by name. A line that does not parse in full
// is skipped, a repeated name keeps its last entry, and a file that cannot be opened gives an
// empty map, so callers have to check for that themselves.
std::map<std::string, Listed> readList() {
    std::map<std::string, Listed> m;
    std::ifstream in(std::string(BW_SOUNDS_DIR) + "/sounds.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string name;
        Listed l{};
        int loop = 0;
        if (ls >> name >> l.seconds >> loop) {
            l.loop = loop != 0;
            m[name] = l;
        }
    }
    return m;
}

// Amplitude to decibels. The floor of 1e-9 turns silence into -180 dB instead of minus infinity,
// which keeps differences between two levels finite.
double db(double v) { return 20 * std::log10(std::max(v, 1e-9)); }

struct SoundsTest : ::testing::Test, test::AudioFixture {
    std::map<std::string, Listed> list = readList();
    // The directory must be set before the first loadClip, so it is done here and not in each
    // test.
    void SetUp() override { audio.setSoundsDir(BW_SOUNDS_DIR); }
};

TEST_F(SoundsTest, EveryNameTheGamePlaysIsThere) {
    const char* names[] = {"bg",    "bg1",           "bg2",        "CLICK",       "Click2",
                           "BACK",  "BUY",           "Reload",     "EngineStart", "Horn",
                           "Horn2", "warningbeep",   "slowmotion", "starsound",   "Savelife",
                           "Cheer", "levelcomplete", "levelfail",  "EngineLoop",  "PedestrianHit",
                           "Coin",  "Crash",         "Splash",     "Whoosh",      "Tick"};
    for (const char* n : names) {
        EXPECT_TRUE(list.count(n)) << n;
        EXPECT_TRUE(audio.loadClip(n)) << n;
    }
    // A missing name makes operator[] insert an entry whose loop is false, so absence fails here
    // as well.
    for (const char* loop : {"bg", "bg1", "bg2", "EngineLoop"}) EXPECT_TRUE(list[loop].loop) << loop;
}

TEST_F(SoundsTest, LevelsLengthsAndEnds) {
    // Without this an unreadable list would let the loop below run zero times and the test pass.
    ASSERT_FALSE(list.empty());
    for (const auto& [name, listed] : list) {
        SCOPED_TRACE(name);
        auto clip = audio.loadClip(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_EQ(clip->channels(), 1);
        // 1 ms is about 22 frames at 22050 Hz, enough to absorb the rounding of the listed length.
        EXPECT_NEAR(clip->length(), listed.seconds, 1e-3);
        const std::vector<float> samples = test::samplesOf(*clip);
        // Points into samples, which must therefore stay alive and unchanged while s is in use.
        // The clip is mono, so a frame index is also a sample index.
        const float* s = samples.data();
        const size_t n = clip->frames();
        double peak = 0, sum = 0;
        size_t atFullScale = 0;
        for (size_t i = 0; i < n; ++i) {
            peak = std::max(peak, static_cast<double>(std::fabs(s[i])));
            sum += static_cast<double>(s[i]) * s[i];
            atFullScale += std::fabs(s[i]) >= 0.999f ? 1 : 0;
        }
        EXPECT_EQ(atFullScale, 0u) << "clipped";
        // The peak has to lie between -12 and -0.5 dB, roughly 0.25 to 0.94 of full scale.
        EXPECT_LE(db(peak), -0.5);
        EXPECT_GE(db(peak), -12.0) << "too quiet";
        // The root mean square follows loudness better than the peak does: a clip with one tall
        // spike and little else passes the peak test but fails here.
        const double rms = db(std::sqrt(sum / static_cast<double>(n)));
        EXPECT_GE(rms, -30.0);
        EXPECT_LE(rms, -6.0) << "loud enough to drown the rest";
        // Loops are exempt because their last sample runs into their first, so they may start and
        // end at any level; the seam has a test of its own.
        if (!listed.loop) {
            EXPECT_LE(std::fabs(s[0]), 0.01f) << "click at the start";
            EXPECT_LE(std::fabs(s[n - 1]), 0.01f) << "click at the end";
        }
    }
}

TEST_F(SoundsTest, LoopsAreSeamless) {
    for (const auto& [name, listed] : list) {
        if (!listed.loop) continue;
        SCOPED_TRACE(name);
        auto clip = audio.loadClip(name);
        ASSERT_TRUE(clip);
        const std::vector<float> samples = test::samplesOf(*clip);
        const float* s = samples.data();
        const size_t n = clip->frames();
        std::vector<float> steps;
        for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The step that 99.9% of the steps inside the clip do not exceed. Taking the largest
        // instead would let one click inside the clip excuse an equally bad one at the seam. For a
        // 16 s clip, about 350 of some 352,800 steps lie above it.
        const float ordinary = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::fabs(s[0] - s[n - 1]), ordinary) << "a step at the seam";
        // The change of level across the seam is no bigger than the biggest change between two
        // neighbouring tenths of a second inside the clip.
        auto rmsOf = [&](size_t from, size_t count) {
            // Level in dB of count samples beginning at from. The index wraps at n, so a window
            // running over the end would continue at the start, as the loop does.
            double sum = 0;
            for (size_t i = 0; i < count; ++i)
                sum += static_cast<double>(s[(from + i) % n]) * s[(from + i) % n];
            return db(std::sqrt(sum / static_cast<double>(count)));
        };
        const size_t w = 2205;  // 0.1 s
        double inside = 0;
        // Compares each full window with the one before it; a remainder shorter than a window is
        // left out.
        for (size_t at = w; at + w <= n; at += w)
            inside = std::max(inside, std::fabs(rmsOf(at, w) - rmsOf(at - w, w)));
        // Compares the first tenth of a second with the last, the two that meet when the clip
        // repeats, with 0.5 dB of slack. The subtraction n - w is unsigned, so a loop must last at
        // least 0.1 s.
        EXPECT_LE(std::fabs(rmsOf(0, w) - rmsOf(n - w, w)), inside + 0.5);
    }
    for (const char* music : {"bg", "bg1", "bg2"}) {
        EXPECT_GE(list[music].seconds, 16.0) << music;
        EXPECT_LE(list[music].seconds, 30.0) << music;
    }
}

TEST_F(SoundsTest, TheThreeTunesDiffer) {
    auto a = audio.loadClip("bg"), b = audio.loadClip("bg1"), c = audio.loadClip("bg2");
    ASSERT_TRUE(a && b && c);
    // Normalised correlation with both clips aligned at their start: 1 for the same wave, near 0
    // for unrelated ones, -1 for an inverted copy, hence the fabs in the checks. Dividing by both
    // energies cancels loudness, so a tune that is merely a quieter copy of another is still
    // caught.
    auto correlation = [](const AudioClip& x, const AudioClip& y) {
        // At most the first 8 s are compared, fewer if either clip is shorter, so neither array is
        // read past its end.
        const size_t n = std::min<size_t>({x.frames(), y.frames(), 22050 * 8});
        const std::vector<float> xs = test::samplesOf(x), ys = test::samplesOf(y);
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = 0; i < n; ++i) {
            xy += static_cast<double>(xs[i]) * ys[i];
            xx += static_cast<double>(xs[i]) * xs[i];
            yy += static_cast<double>(ys[i]) * ys[i];
        }
        // A silent clip gives 0 / 0 here, and since a NaN is not less than 0.3 the checks fail
        // rather than pass.
        return xy / std::sqrt(xx * yy);
    };
    EXPECT_LT(std::fabs(correlation(*a, *b)), 0.3);
    EXPECT_LT(std::fabs(correlation(*a, *c)), 0.3);
    EXPECT_LT(std::fabs(correlation(*b, *c)), 0.3);
}

TEST(SoundSynthesis, WritesTheSameBytesEveryTime) {
    test::TempDir dir;
    // The quotes keep a path with spaces in one piece when the shell splits the command.
    const std::string command =
        std::string(BW_EMULATOR_PREFIX) + "\"" + SFX_SYNTH + "\" \"" + dir.str() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& [name, listed] : readList()) {
        SCOPED_TRACE(name);
        std::string built = bytes(std::string(BW_SOUNDS_DIR) + "/" + name + ".wav");
        // A file that cannot be opened reads as an empty string, so without this check two missing
        // files would count as equal.
        ASSERT_FALSE(built.empty());
        // Comparing inside EXPECT_TRUE reports a mismatch without printing two whole WAV files.
        EXPECT_TRUE(built == bytes(dir.str() + "/" + name + ".wav"));
    }
}

// The game maps long clips from their files, so a rebuild of the sounds while it plays must put new
// files in place of the old ones rather than rewrite them where they lie (which would cut a mapped
// clip short under the mixer).
TEST(SoundSynthesis, ARebuildReplacesTheFilesInsteadOfRewritingThem) {
    test::TempDir dir;
    const std::string command =
        std::string(BW_EMULATOR_PREFIX) + "\"" + SFX_SYNTH + "\" \"" + dir.str() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The inode identifies the file behind a name: it stays the same when a file is rewritten in
    // place and changes when another file takes over the name.
    std::map<std::string, ino_t> before;
    for (const auto& [name, listed] : readList()) {
        struct stat st {};
        ASSERT_EQ(::stat((dir.str() + "/" + name + ".wav").c_str(), &st), 0) << name;
        before[name] = st.st_ino;
    }
    // The second run finds the first run's files still there, which is the situation under test.
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const auto& [name, inode] : before) {
        SCOPED_TRACE(name);
        struct stat st {};
        ASSERT_EQ(::stat((dir.str() + "/" + name + ".wav").c_str(), &st), 0);
        // A new file written beside the old one cannot share its inode, because both exist at
        // once; an equal number would mean that the old file was written over.
        EXPECT_NE(st.st_ino, inode);
        // No temporary file may remain: each one must have been renamed to its final name.
        EXPECT_NE(::stat((dir.str() + "/" + name + ".wav.tmp").c_str(), &st), 0);
    }
}

}  // namespace
