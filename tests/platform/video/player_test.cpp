// The video player against real files made by the ffmpeg program: pictures at the right times, in
// order and the right way up, looping, stop and restart, and one error notification for every kind
// of file or address that cannot play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/video/video.h"
#include "tests/support/test_support.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// Tests copy files out of this folder into their own content folder, so cutting or renaming a copy
// leaves the source as it was.
const fs::path kMedia = VIDEO_MEDIA_DIR;

// The test videos show grey level 30 + 20 N in frame N (video range), with a white top quarter.
int frameNumberOf(const Texture2D& t, int rowFromBottom) {
    // Index of the red byte of the row's middle pixel: four bytes a pixel, row 0 at the bottom. In
    // a 64 x 36 texture row 9 gives (9 * 64 + 32) * 4 = 2432.
    const size_t i = (static_cast<size_t>(rowFromBottom) * static_cast<size_t>(t.width) +
                      static_cast<size_t>(t.width / 2)) *
                     4;
    double r = t.rgba[i];
    // The texture holds full-range grey (0 to 255), so it is scaled back to video range (16 to
    // 235) before the frame formula is inverted. Frame 3 has luma 90, which is stored as about 86;
    // 86 gives 89.9 here, and (89.9 - 30) / 20 rounds to 3. The rounding absorbs an error of
    // nearly 10 luma levels.
    double luma = r * 219.0 / 255.0 + 16.0;
    return static_cast<int>(std::lround((luma - 30.0) / 20.0));
}

// A quarter of the way up is clear of the white band: at height 36 this reads row 9, while the
// band begins at row 27.
int shownNumber(const Texture2D& t) { return frameNumberOf(t, t.height / 4); }

bool topIsWhite(const Texture2D& t) {
    const size_t i = (static_cast<size_t>(t.height - 1) * static_cast<size_t>(t.width) +
                      static_cast<size_t>(t.width / 2)) *
                     4;
    // The margin below 255 lets white lose a little in lossy coding; alpha has to be exactly
    // opaque.
    return t.rgba[i] > 230 && t.rgba[i + 1] > 230 && t.rgba[i + 2] > 230 && t.rgba[i + 3] == 255;
}

class VideoTest : public ::testing::Test {
protected:
    // The engine is declared before the log because the capture sets its sink on the engine while
    // it is being constructed. The video system is installed here, before a test adds its first
    // player.
    VideoTest() : log(engine) {
        VideoOptions o;
        o.contentDir = content.str();
        o.cacheDir = (content.path() / "cache").string();
        VideoSystem::install(engine, o);
    }

    void copyMedia(const std::string& name, const std::string& as = {}) {
        fs::copy_file(kMedia / name, content.path() / (as.empty() ? name : as),
                      fs::copy_options::overwrite_existing);
    }

    // Makes a player without starting it, so a test can add listeners or change the engine before
    // it calls Play(). Errors are collected in the fixture's list, which lets a test check both
    // their number and their text.
    VideoPlayer& makePlayer(const std::string& url, bool loop = false, int w = 0, int h = 0) {
        SceneObject* o = engine.CreateObject("Player");
        auto* p = o->AddComponent<VideoPlayer>();
        p->url = url;
        p->isLooping = loop;
        p->width = w;
        p->height = h;
        p->addErrorListener([this](VideoPlayer&, const std::string& m) { errors.push_back(m); });
        return *p;
    }

    Engine engine;
    test::TempDir content;
    test::LogCapture log;
    std::vector<std::string> errors;
};

// ---------------------------------------------------------------------------------------------
// Good files

struct GoodCase {
    const char* file;
    int width, height;  // asked texture size; 0: the video's own
    int expectWidth, expectHeight;
};

class GoodFileTest : public VideoTest, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(GoodFileTest, ShowsEachPictureFromItsTimeUntilTheEnd) {
    const GoodCase& c = GetParam();
    copyMedia(c.file);
    VideoPlayer& p = makePlayer(c.file, false, c.width, c.height);
    int loopPoints = 0, starts = 0;
    p.addLoopPointListener([&](VideoPlayer&) { ++loopPoints; });
    p.addStartedListener([&](VideoPlayer&) { ++starts; });
    // Taken before Play(), as a raw image would take it; the pixels are later read through this
    // pointer, so the player has to fill this very texture and not swap in another.
    ImagePtr tex = p.texture();
    p.Play();
    EXPECT_TRUE(p.isPlaying());

    // 60 frames a second against a 10 fps video: each picture is shown from its own time on.
    engine.step(1.0f / 60.0f);
    // The first step after Play() prepares the video and shows time 0; it does not advance the
    // clock.
    ASSERT_TRUE(p.isPrepared()) << p.lastError();
    EXPECT_EQ(p.texture(), tex) << "a raw image keeps the texture it was given";
    EXPECT_EQ(tex->width, c.expectWidth);
    EXPECT_EQ(tex->height, c.expectHeight);
    EXPECT_TRUE(topIsWhite(*tex)) << "rows go bottom to top";
    int last = -1;
    uint64_t lastVersion = 0;
    // The 59 further steps bring the clock from 0 to 59/60 s, still inside the last picture of a
    // ten-picture, one-second video.
    for (int f = 0; f < 59; ++f) {
        // The small addend keeps a summed time that falls just short of a picture's start from
        // being floored to the picture before: 0.09999999 s gives 1, not 0.
        const int expected = static_cast<int>(std::floor(p.time() * 10.0 + 1e-6));
        ASSERT_EQ(p.frame(), expected) << "at " << p.time() << " s";
        ASSERT_EQ(shownNumber(*tex), expected) << "at " << p.time() << " s";
        if (expected != last) {
            // Because lastVersion starts at 0, the first picture too must have raised the
            // texture's version.
            EXPECT_GT(tex->version, lastVersion) << "a new picture is uploaded once";
            lastVersion = tex->version;
        } else {
            EXPECT_EQ(tex->version, lastVersion) << "the same picture is not uploaded again";
        }
        last = expected;
        engine.step(1.0f / 60.0f);
    }
    EXPECT_EQ(p.frame(), 9);
    EXPECT_EQ(p.framesShown(), 10);
    EXPECT_FALSE(p.hasEnded()) << "the last picture lasts its whole 0.1 s";
    engine.stepFrames(2);
    EXPECT_TRUE(p.hasEnded());
    EXPECT_FALSE(p.isPlaying());
    // The loop point is notified at the end of a video that does not loop as well.
    EXPECT_EQ(loopPoints, 1);
    EXPECT_EQ(starts, 1);
    // The message is evaluated only when the expectation fails, and then the list has a first
    // entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Codecs, GoodFileTest,
                         ::testing::Values(GoodCase{"steps.mp4", 0, 0, 64, 36},
                                           GoodCase{"steps_vp8.webm", 0, 0, 64, 36},
                                           GoodCase{"steps.mp4", 320, 180, 320, 180},
                                           GoodCase{"moov_end.mp4", 32, 18, 32, 18}),
                         [](const auto& tp) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dot is replaced. The expected width keeps the two uses of one file
                             // apart: steps_mp4_64 and steps_mp4_320.
                             std::string n = tp.param.file;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n + "_" + std::to_string(tp.param.expectWidth);
                         });

TEST_F(VideoTest, LoopingCarriesOnWithoutAGapAndCountsTheLoops) {
    copyMedia("steps.mp4");
    VideoPlayer& p = makePlayer("steps.mp4", true);
    int loopPoints = 0;
    p.addLoopPointListener([&](VideoPlayer&) { ++loopPoints; });
    p.Play();
    // The first step shows time 0, so 150 steps end at 149/60 = 2.48 s: two whole loops and part
    // of a third.
    for (int f = 0; f < 150; ++f) {
        engine.step(1.0f / 60.0f);
        const int expected = static_cast<int>(std::floor(p.time() * 10.0 + 1e-6));
        ASSERT_EQ(p.frame(), expected) << "at " << p.time() << " s";
        // The time and the frame number run on across loops while the picture repeats: at 2.48 s
        // the frame is 24 and the picture shows 4.
        ASSERT_EQ(shownNumber(*p.texture()), expected % 10) << "at " << p.time() << " s";
    }
    EXPECT_EQ(p.loopsCompleted(), 2);
    EXPECT_EQ(loopPoints, 2);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(VideoTest, ClockIsRealTimeNotGameTime) {
    copyMedia("steps.mp4");
    VideoPlayer& p = makePlayer("steps.mp4");
    engine.time().timeScale = 0;  // the game's pause does not hold promotion videos
    p.Play();
    // The first step starts the clock at 0 and the second adds its whole length, so 0.25 s is
    // expected and not 0.5; at 10 fps that is frame 2.
    engine.step(0.25f);
    engine.step(0.25f);
    EXPECT_DOUBLE_EQ(p.time(), 0.25);
    EXPECT_EQ(p.frame(), 2);
}

TEST_F(VideoTest, StopKeepsThePictureAndPlayStartsAgainFromTheBeginning) {
    copyMedia("steps.mp4");
    VideoPlayer& p = makePlayer("steps.mp4");
    p.Play();
    engine.stepSeconds(0.5);
    // The clock runs one step behind the 0.5 s, so frame 4 may still be showing.
    ASSERT_GE(p.frame(), 4);
    const int shown = shownNumber(*p.texture());
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    // The engine runs on while the player is stopped; a clock left running would change the
    // picture here.
    engine.stepSeconds(0.3);
    EXPECT_EQ(shownNumber(*p.texture()), shown);
    p.Play();
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(p.frame(), 0);
    EXPECT_EQ(shownNumber(*p.texture()), 0);
}

TEST_F(VideoTest, DeactivatingTheObjectStopsAndPlayOnAwakeStartsAgain) {
    copyMedia("steps.mp4");
    SceneObject* o = engine.CreateObject("Tile");
    // Inactive while the component is added, so that the address and playOnAwake are set before
    // the activation that acts on them.
    o->SetActive(false);
    auto* p = o->AddComponent<VideoPlayer>();
    p->url = "steps.mp4";
    p->playOnAwake = true;
    o->SetActive(true);
    engine.stepFrames(3);
    EXPECT_TRUE(p->isPrepared());
    o->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    o->SetActive(true);
    engine.step(1.0f / 60.0f);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->frame(), 0);
}

// ---------------------------------------------------------------------------------------------
// Files and addresses that cannot play

struct BadCase {
    const char* name;
    // Puts the case's file into the content folder; it does nothing where the address itself is at
    // fault.
    std::function<void(const fs::path& content)> make;
    std::string address;
    std::string reason;  // part of the message
};

// Copies a file and keeps the given share of it from the start: 0.6 of 1000 bytes leaves the first
// 600.
void truncateCopy(const fs::path& from, const fs::path& to, double keep) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::resize_file(to, static_cast<uintmax_t>(static_cast<double>(fs::file_size(to)) * keep));
}

// The two cut files differ in where the MP4 index lies. At the front it survives the cut, so the
// video opens and the lack of data is found later; at the end it is lost, and nothing marks the
// file as a video. The sound case is a WAV under an mp4 name, so its message has to come from the
// content and not from the extension.
const BadCase kBadCases[] = {
    {"TextNamedMp4", [](const fs::path& c) { std::ofstream(c / "fake.mp4") << "<html>Not here</html>\n"; },
     "fake.mp4", "not a video file"},
    {"TruncatedIndexFirst", [](const fs::path& c) { truncateCopy(kMedia / "steps.mp4", c / "cut.mp4", 0.6); },
     "cut.mp4", "truncated"},
    {"TruncatedIndexAtTheEnd",
     [](const fs::path& c) { truncateCopy(kMedia / "moov_end.mp4", c / "cut.mp4", 0.6); }, "cut.mp4",
     "not a video file"},
    {"EmptyFile", [](const fs::path& c) { std::ofstream(c / "empty.mp4"); }, "empty.mp4", "not a video file"},
    {"UnsupportedCodec", [](const fs::path& c) { fs::copy_file(kMedia / "ffv1.mkv", c / "ffv1.mkv"); },
     "ffv1.mkv", "unsupported codec ffv1"},
    {"SoundOnly", [](const fs::path& c) { fs::copy_file(kMedia / "tone.wav", c / "tone.mp4"); }, "tone.mp4",
     "no video stream"},
    {"MissingFile", [](const fs::path&) {}, "nothere.mp4", "no video file at"},
    {"MissingAbsoluteFile", [](const fs::path&) {}, "file:///nonexistent/v.mp4", "no video file at"},
    {"EmptyAddress", [](const fs::path&) {}, "", "no video address"},
    {"OutsideContent", [](const fs::path&) {}, "../steps.mp4", "may not leave the content folder"},
    {"UnknownScheme", [](const fs::path&) {}, "ftp://127.0.0.1/v.mp4", "cannot play addresses of this kind"},
    {"HttpWithoutClient", [](const fs::path&) {}, "http://127.0.0.1:9/v.mp4", "no network client"},
};

class BadFileTest : public VideoTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadFileTest, ReportsOneErrorAndStops) {
    const BadCase& c = GetParam();
    c.make(content.path());
    VideoPlayer& p = makePlayer(c.address);
    p.Play();
    // Waits for the failure instead of expecting it in a given frame, with 120 frames as the
    // limit.
    for (int f = 0; f < 120 && !p.hasFailed(); ++f) engine.step(1.0f / 60.0f);
    // Must hold before the lines below read errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_EQ(p.lastError(), errors[0]);
    EXPECT_TRUE(p.hasFailed());
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(log.contains(errors[0]));
    engine.stepFrames(30);
    EXPECT_EQ(errors.size(), 1u) << "a failure is reported once";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFileTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(VideoTest, AnErrorHandlerCanSwitchToAnotherVideo) {
    copyMedia("steps.mp4", "second.mp4");
    VideoPlayer& p = makePlayer("missing.mp4");
    // Added next to the fixture's listener, which still records the first failure. Calling Play()
    // from inside the notification has to clear the failed state: afterwards the player is
    // prepared and its last error is empty.
    p.addErrorListener([](VideoPlayer& v, const std::string&) {
        v.url = "second.mp4";
        v.Play();
    });
    p.Play();
    engine.stepFrames(2);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(p.isPrepared()) << p.lastError();
    EXPECT_TRUE(p.lastError().empty());
}

TEST_F(VideoTest, DestroyingAPlayingPlayerJoinsItsDecoder) {
    copyMedia("steps.mp4");
    // Looping, so the player cannot have come to its end by itself before it is destroyed.
    VideoPlayer& p = makePlayer("steps.mp4", true);
    p.Play();
    engine.stepFrames(5);
    engine.Destroy(p.gameObject());
    engine.stepFrames(2);
    EXPECT_EQ(VideoSystem::of(engine).playingCount(), 0u);
}

}  // namespace
}  // namespace bw
