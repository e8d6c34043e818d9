// The decoder's own MP4 reader: for every file it takes, the pictures, their times and the video's
// facts are exactly what FFmpeg's container library gives, looping included; every file it does
// not take whole is left to FFmpeg; and playing one of the game's clips never opens that library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/video/detail/decoder.h"
#include "platform/video/detail/mp4.h"
#include "tests/support/test_support.h"

namespace bw::video::detail {
namespace {

namespace fs = std::filesystem;

const fs::path kMedia = VIDEO_MEDIA_DIR;
const fs::path kGameVideos = GAME_VIDEOS_DIR;

// One picture with its own copy of the pixels, since decodeAll reuses its buffer. loop counts the
// passes from 0.
struct Picture {
    std::vector<uint8_t> rgba;
    double time;
    int loop;
    int64_t index;
};

// Every picture of `passes` runs through the file, as the main thread would take them.
std::vector<Picture> decodeAll(const fs::path& file, bool ownReader, int passes, int width, int height,
                               VideoInfo& info) {
    // Plays the file against a made-up clock instead of real time and collects each picture as it
    // falls due.
    Decoder d;
    DecoderSettings s;
    s.ownMp4Reader = ownReader;
    s.loop = passes > 1;
    s.width = width;
    s.height = height;
    d.start(file.string(), s);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(d.ready(true, 10.0)) << d.error();
    info = d.info();
    std::vector<Picture> out;
    std::vector<uint8_t> buffer(static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4);
    DecodedFrame shown;
    // A quarter of a frame per step keeps pictures from being overrun: at 0.04 s per picture the
    // clock moves by 0.01 s.
    for (double t = 0;; t += info.frameDuration / 4) {
        if (d.takeDue(t, true, 10.0, buffer, shown)) {
            // A looping decoder does not end by itself. With two passes, loops 0 and 1 are kept
            // and the first picture of loop 2 stops the run.
            if (shown.loop >= passes) break;
            out.push_back({buffer, shown.time, shown.loop, shown.index});
        } else if (d.state() == Decoder::State::Ended || d.state() == Decoder::State::Failed) {
            // The decoder can be finished while pictures still wait for their time, so the clock
            // runs on until none is pending.
            if (!d.pending()) break;
        }
        // Stops a run that never ends; all passes together have to fit into these 120 s of clip
        // time.
        if (t > 120) break;
    }
    EXPECT_NE(d.state(), Decoder::State::Failed) << d.error();
    return out;
}

struct SameCase {
    fs::path file;
    int width, height;  // 0: the video's own size
};

class OwnReaderTest : public ::testing::TestWithParam<SameCase> {};

TEST_P(OwnReaderTest, GivesThePicturesAndTimesFfmpegGives) {
    const SameCase& c = GetParam();
    Mp4Track track;
    // Without this check the decoder could fall back to FFmpeg for a refused file, and the test
    // would compare FFmpeg with itself.
    ASSERT_TRUE(readMp4H264(c.file.string(), track)) << c.file << " should be read by the own reader";
    VideoInfo own, general;
    const auto a = decodeAll(c.file, true, 2, c.width, c.height, own);
    const auto b = decodeAll(c.file, false, 2, c.width, c.height, general);
    EXPECT_EQ(own.codec, general.codec);
    EXPECT_EQ(own.videoWidth, general.videoWidth);
    EXPECT_EQ(own.videoHeight, general.videoHeight);
    EXPECT_EQ(own.width, general.width);
    EXPECT_EQ(own.height, general.height);
    EXPECT_DOUBLE_EQ(own.frameDuration, general.frameDuration);
    EXPECT_NEAR(own.duration, general.duration, 0.001);
    ASSERT_EQ(a.size(), b.size());
    // The sample count comes from the file's index, so this also catches both decoders losing the
    // same picture.
    ASSERT_EQ(a.size(), 2 * track.samples.size()) << "two passes of every picture";
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].index, b[i].index);
        ASSERT_EQ(a[i].loop, b[i].loop);
        ASSERT_DOUBLE_EQ(a[i].time, b[i].time) << "picture " << i;
        // Compared inside ASSERT_TRUE so that a mismatch prints the picture's number and not the
        // pixel bytes.
        ASSERT_TRUE(a[i].rgba == b[i].rgba) << "picture " << i << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OwnReaderTest,
                         ::testing::Values(SameCase{kMedia / "steps.mp4", 0, 0},
                                           SameCase{kMedia / "moov_end.mp4", 32, 18},
                                           SameCase{kMedia / "clip320.mp4", 0, 0},
                                           SameCase{kGameVideos / "bus1.mp4", 320, 180},
                                           SameCase{kGameVideos / "bus2.mp4", 320, 180},
                                           SameCase{kGameVideos / "bus3.mp4", 320, 180}),
                         [](const auto& tp) {
                             // The test is named after the file without folder and extension, so
                             // two entries with the same stem would clash.
                             std::string n = tp.param.file.stem().string();
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Files the reader leaves to FFmpeg (which then plays them or says what is wrong).
struct LeftCase {
    const char* name;
    std::function<void(const fs::path& to)> make;
};

// keep is the fraction that stays, rounded down to whole bytes: at 0.9999 a file of 5,000 bytes
// keeps 4,999.
void truncatedCopy(const fs::path& from, const fs::path& to, double keep) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::resize_file(to, static_cast<uintmax_t>(static_cast<double>(fs::file_size(to)) * keep));
}

// steps.mp4 with the first `from` after the first `after` replaced by `into` (of the same length).
void patchedCopy(const fs::path& to, const std::string& after, const std::string& from,
                 const std::string& into) {
    std::ifstream in(kMedia / "steps.mp4", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Starting at `after` skips earlier matches, such as a brand "avc1" in the file header. If
    // `after` is missing, find() gives npos, the outer search then fails too, and the ASSERT
    // reports either case.
    const size_t at = bytes.find(from, bytes.find(after));
    ASSERT_NE(at, std::string::npos);
    // The equal length keeps the box sizes and the offsets in the index valid, so the changed code
    // is the only difference.
    bytes.replace(at, from.size(), into);
    std::ofstream(to, std::ios::binary) << bytes;
}

// Covers other containers, files that are no video, cut files and intact MP4s with one changed
// code. The two cuts to 0.6 differ by layout: moov_end.mp4 has its index at the end and loses it,
// while steps.mp4 loses picture data.
const LeftCase kLeft[] = {
    {"Vp8InWebm", [](const fs::path& to) { fs::copy_file(kMedia / "steps_vp8.webm", to); }},
    {"Ffv1InMatroska", [](const fs::path& to) { fs::copy_file(kMedia / "ffv1.mkv", to); }},
    {"Sound", [](const fs::path& to) { fs::copy_file(kMedia / "tone.wav", to); }},
    {"Empty", [](const fs::path& to) { std::ofstream{to}; }},
    {"Text", [](const fs::path& to) { std::ofstream(to) << "<html>Not here</html>\n"; }},
    {"PicturesCutOff", [](const fs::path& to) { truncatedCopy(kMedia / "steps.mp4", to, 0.6); }},
    {"IndexCutOff", [](const fs::path& to) { truncatedCopy(kMedia / "moov_end.mp4", to, 0.6); }},
    {"LastByteMissing", [](const fs::path& to) { truncatedCopy(kMedia / "steps.mp4", to, 0.9999); }},
    {"AnotherCodec", [](const fs::path& to) { patchedCopy(to, "stsd", "avc1", "hev1"); }},
    {"NoVideoTrack", [](const fs::path& to) { patchedCopy(to, "hdlr", "vide", "soun"); }},
};

class LeftToFfmpegTest : public ::testing::TestWithParam<LeftCase> {};

TEST_P(LeftToFfmpegTest, IsNotTaken) {
    test::TempDir dir;
    // Every case gets the same .mp4 name, so a refusal has to come from the content and not from
    // the extension.
    const fs::path file = dir.path() / "v.mp4";
    GetParam().make(file);
    Mp4Track track;
    EXPECT_FALSE(readMp4H264(file.string(), track));
}

INSTANTIATE_TEST_SUITE_P(Files, LeftToFfmpegTest, ::testing::ValuesIn(kLeft),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Linux lists the files mapped into the process here, shared libraries included. A part of the
// name is enough, so version suffixes do not matter; where the list does not exist the answer is
// false.
bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos) return true;
    return false;
}

TEST(OwnReader, PlayingAGameClipLeavesTheContainerLibraryClosed) {
    // In a fresh process of its own, so no other test has opened the library before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the child's exit code decides. Requiring libavcodec to be mapped proves that the lookup
    // works; otherwise a missing map list or a statically linked FFmpeg would pass as "libavformat
    // not opened".
    EXPECT_EXIT(
        {
            VideoInfo info;
            const bool played = !decodeAll(kGameVideos / "bus2.mp4", true, 1, 320, 180, info).empty();
            std::exit(played && mapped("libavcodec") && !mapped("libavformat") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bw::video::detail
