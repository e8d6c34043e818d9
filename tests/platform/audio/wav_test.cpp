// Reading WAV files: every sample format we accept, and files that are broken in each way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

// WAV fields are little-endian, so the low byte goes first: 0x1234 becomes 34 12. The parameter is
// 32 bits wide so that callers can pass products and masks directly; bits above 16 are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, which together with put16 gives full little-endian order: 0x11223344 becomes 44
// 33 22 11.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Writes exactly four characters and no terminator, so the tag must be at least four long; "fmt "
// needs its trailing space.
void putTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(tag[i]));  // (insert: a false g++ 12 -O2 warning)
}

// An aggregate that the cases below fill by position, as in {1, 2, 44100, 16}, so reordering the
// fields would silently change what each case means.
struct Format {
    uint16_t tag = 1;  // 1 PCM, 3 float
    uint16_t channels = 1;
    uint32_t rate = 22050;  // Hz
    uint16_t bits = 16;
    bool extensible = false;
};

// A WAV file around the given sample bytes, with an extra chunk before the data as real files have.
std::vector<uint8_t> wav(const Format& f, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    putTag(b, "RIFF");
    put32(b, 0);  // patched below
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    // The plain body is 16 bytes. The extensible one adds a 2-byte length and the 22 bytes that it
    // announces: 16 + 2 + 22 = 40.
    put32(b, f.extensible ? 40 : 16);
    // With the extensible marker here, the real format tag moves into the sub-format written
    // further down, and the reader has to look there.
    put16(b, f.extensible ? 0xFFFE : f.tag);
    put16(b, f.channels);
    put32(b, f.rate);
    // Multiplied before dividing, so bits that are not whole bytes are cut only at the end: 22050
    // * 1 * 16 / 8 = 44100 bytes per second.
    put32(b, f.rate * f.channels * f.bits / 8);
    // Bytes per frame, such as 2 * 16 / 8 = 4 for 16-bit stereo. The 4-bit mono case comes out as
    // 0 and the 12-bit one as 1; both are expected to be refused for their format instead.
    put16(b, f.channels * f.bits / 8);
    put16(b, f.bits);
    if (f.extensible) {
        // Counts what follows in this chunk: 2 bytes of valid bits, 4 of channel mask and 16 of
        // GUID.
        put16(b, 22);
        put16(b, f.bits);
        put32(b, f.channels == 2 ? 3 : 4);
        put16(b, f.tag);  // the sub-format GUID begins with the format tag
        // With the 2-byte tag before them, these 14 bytes complete the 16-byte GUID.
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), rest, rest + 14);
    }
    putTag(b, "LIST");  // odd-sized, so the reader must honour the pad byte
    put32(b, 3);
    // Four bytes for a declared size of 3. A reader that steps on by 3 lands on the zero and takes
    // it for the start of the next tag, so it misses "data".
    b.insert(b.end(), {'a', 'b', 'c', 0});
    putTag(b, "data");
    put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out its own tag and size field, hence the 8. It can be filled in only
    // now that the length is known: a 256-byte file stores 248.
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

// Copies the bit patterns unchanged, so a NaN reaches the parser as it is. The result is in the
// host's byte order, which has to be little-endian to match the file format.
std::vector<uint8_t> floats(const std::vector<float>& v) {
    std::vector<uint8_t> b(v.size() * 4);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}
std::vector<uint8_t> doubles(const std::vector<double>& v) {
    std::vector<uint8_t> b(v.size() * 8);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

// One accepted file: wav() builds it from format and data, and expected lists the samples after
// conversion, left before right within each frame.
struct FormatCase {
    const char* name;
    Format format;
    std::vector<uint8_t> data;
    std::vector<float> expected;  // interleaved
};

class WavFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormatTest, DecodesToFloat) {
    const FormatCase& c = GetParam();
    std::string error;
    auto bytes = wav(c.format, c.data);
    auto clip = AudioClip::parseWav(bytes.data(), bytes.size(), "x", error);
    // Stops here on failure, since everything below dereferences the clip; the parser's message
    // says why.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency(), static_cast<int>(c.format.rate));
    EXPECT_EQ(clip->channels(), c.format.channels);
    // Also an ASSERT, because the loop below indexes got by the expected count.
    ASSERT_EQ(clip->frames() * clip->channels(), c.expected.size());
    const std::vector<float> got = test::samplesOf(*clip);
    // The tolerance is well under one 16-bit step (1/32768, about 3e-5), so an error of a single
    // step shows. A NaN fails any EXPECT_NEAR, which is how the NaN case proves that it was
    // replaced.
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-6) << i;
    // 16-bit PCM keeps its 16-bit samples (half the memory); every other format is held as floats.
    const bool sixteen = c.format.tag == 1 && c.format.bits == 16;
    EXPECT_EQ(clip->pcm16() != nullptr, sixteen);
    EXPECT_EQ(clip->data() != nullptr, !sixteen);
    // Storage follows the kind of sample: the two samples of ExtensiblePcm16 take 4 bytes, the one
    // of ExtensibleFloat also 4.
    EXPECT_EQ(clip->bytes(), c.expected.size() * (sixteen ? sizeof(int16_t) : sizeof(float)));
    EXPECT_NEAR(clip->length(), static_cast<double>(clip->frames()) / c.format.rate, 1e-12);
}

// The expected values follow from the encodings. 8-bit samples are unsigned around 128, so 255
// gives 127/128 and 64 gives -0.5. Wider PCM is signed and divided by its negative limit: 00 80 is
// -32768, thus -1, and the 24-bit 00 00 40 is 0x400000 / 0x800000 = 0.5. PartialLastFrameDropped
// has 6 bytes for 4-byte frames, so one frame stays and 2 bytes go. The names become part of the
// test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavFormatTest,
    ::testing::Values(
        FormatCase{"Pcm8Mono", {1, 1, 8000, 8}, {0, 128, 255, 64}, {-1.0f, 0.0f, 127 / 128.0f, -0.5f}},
        FormatCase{"Pcm16Mono",
                   {1, 1, 22050, 16},
                   {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0x00, 0x00},
                   {-1.0f, 32767 / 32768.0f, 0.5f, 0.0f}},
        FormatCase{"Pcm16Stereo44100",
                   {1, 2, 44100, 16},
                   {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0xE0},
                   {0.5f, -0.5f, 0.25f, -0.25f}},
        FormatCase{"Pcm24", {1, 1, 48000, 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
        FormatCase{
            "Pcm32", {1, 1, 48000, 32}, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80}, {0.5f, -1.0f}},
        FormatCase{"Float32Stereo",
                   {3, 2, 48000, 32},
                   floats({0.25f, -0.75f, 1.0f, 0.0f}),
                   {0.25f, -0.75f, 1.0f, 0.0f}},
        FormatCase{"Float64", {3, 1, 11025, 64}, doubles({0.125, -0.5}), {0.125f, -0.5f}},
        FormatCase{"ExtensiblePcm16", {1, 2, 48000, 16, true}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        FormatCase{"ExtensibleFloat", {3, 1, 32000, 32, true}, floats({0.5f}), {0.5f}},
        FormatCase{"PartialLastFrameDropped",
                   {1, 2, 22050, 16},
                   {0x00, 0x40, 0x00, 0xC0, 0x00, 0x40},
                   {0.5f, -0.5f}},
        FormatCase{"NanBecomesSilence", {3, 1, 22050, 32}, floats({std::nanf(""), 0.5f}), {0.0f, 0.5f}}),
    [](const auto& i) { return std::string(i.param.name); });

struct BrokenCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
};

// Works on its own copy, so kGood stays whole. The sizes written in the headers keep their old
// values, which is what makes the file broken. drop must not exceed the length, or the subtraction
// wraps.
std::vector<uint8_t> truncated(std::vector<uint8_t> b, size_t drop) {
    b.resize(b.size() - drop);
    return b;
}
// Overwrites in place without growing the file, so at plus the length of with must stay inside it.
std::vector<uint8_t> patched(std::vector<uint8_t> b, size_t at, std::vector<uint8_t> with) {
    std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(at));
    return b;
}
// 200 zero bytes of 16-bit mono are 100 frames. The whole file is 256 bytes: 56 of headers and the
// extra chunk, then the samples.
const std::vector<uint8_t> kGood = wav({1, 1, 22050, 16}, std::vector<uint8_t>(200, 0));
// Offsets into kGood: fmt chunk body at 20, its block alignment at 32; LIST at 36; data header at 48.

class WavBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(WavBrokenTest, GivesAClearError) {
    const BrokenCase& c = GetParam();
    std::string error;
    auto clip = AudioClip::parseWav(c.bytes.data(), c.bytes.size(), "x", error);
    EXPECT_FALSE(clip);
    // The full text is compared, so rewording a message in the parser means changing it here too.
    EXPECT_EQ(error, c.error);
}

// The cuts are counted from the 256 bytes of kGood. Dropping 225 leaves 31, which is 11 of the 16
// bytes of the fmt body; dropping 208 leaves 48, which ends exactly where the data header would
// begin. Offset 22 is the channel count and 52 the data size. A block alignment of 4 contradicts 1
// channel * 16 bits / 8 = 2.
INSTANTIATE_TEST_SUITE_P(
    Broken, WavBrokenTest,
    ::testing::Values(
        BrokenCase{"Empty", {}, "not a WAV file (no RIFF/WAVE header)"},
        BrokenCase{"Garbage",
                   {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                   "not a WAV file (no RIFF/WAVE header)"},
        BrokenCase{"TruncatedData", truncated(kGood, 50),
                   "truncated data: the chunk declares 200 bytes, the file holds 150"},
        BrokenCase{"CutInsideTheHeader", truncated(kGood, 225), "truncated 'fmt ' chunk"},
        BrokenCase{"NoDataChunk", truncated(kGood, 208), "no 'data' chunk"},
        BrokenCase{"NoFmtChunk", patched(kGood, 12, {'j', 'u', 'n', 'k'}), "no 'fmt ' chunk"},
        BrokenCase{"Adpcm", wav({2, 1, 22050, 4}, {1, 2}),
                   "unsupported sample format 0x0002 (PCM and IEEE float only)"},
        BrokenCase{"SixChannels", wav({1, 6, 48000, 16}, std::vector<uint8_t>(24)),
                   "unsupported channel count 6 (mono and stereo only)"},
        BrokenCase{"ZeroChannels", patched(kGood, 22, {0, 0}),
                   "unsupported channel count 0 (mono and stereo only)"},
        BrokenCase{"ZeroRate", wav({1, 1, 0, 16}, {0, 0}), "unsupported sample rate 0 Hz"},
        BrokenCase{"Pcm12Bit", wav({1, 1, 22050, 12}, {0, 0}), "unsupported bit depth 12 for PCM samples"},
        BrokenCase{"Float16", wav({3, 1, 22050, 16}, {0, 0}), "unsupported bit depth 16 for float samples"},
        BrokenCase{"BadBlockAlign", patched(kGood, 32, {4, 0}),
                   "inconsistent block alignment 4 for 1 channel(s) of 16 bits"},
        BrokenCase{"NoSamples", wav({1, 1, 22050, 16}, {}), "the 'data' chunk holds no samples"},
        BrokenCase{"HugeChunkSize", patched(kGood, 52, {0xFF, 0xFF, 0xFF, 0xFF}),
                   "truncated data: the chunk declares 4294967295 bytes, the file holds 200"}),
    [](const auto& i) { return std::string(i.param.name); });

struct ClipFiles : ::testing::Test, test::AudioFixture {
    test::TempDir dir;
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The temporary stream is flushed and closed at the end of the statement, so a load right
        // after it sees the complete file. It creates no folders; those must exist already.
        std::ofstream(dir.str() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(ClipFiles, NamesAndPathsAreLoadedOnceFromTheSoundsFolder) {
    write("Horn.wav", kGood);
    std::filesystem::create_directories(dir.path() / "sub");
    write("sub/beep.wav", kGood);
    audio.setSoundsDir(dir.str());
    auto byName = audio.loadClip("Horn");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->name(), "Horn");
    EXPECT_EQ(byName->frames(), 100u);
    // The comparisons are of pointers: the bare name, the name with its extension and the full
    // path must all lead to the one clip already loaded.
    EXPECT_EQ(audio.loadClip("Horn.wav"), byName);
    EXPECT_EQ(audio.loadClip(dir.str() + "/Horn.wav"), byName);
    EXPECT_TRUE(audio.loadClip("sub/beep"));
    auto made = test::constantClip("Horn", 0.1);
    audio.addClip(made);  // a clip made in code wins over the file of the same name
    EXPECT_EQ(audio.loadClip("Horn"), made);
}

TEST_F(ClipFiles, ANameAskedBeforeTheSoundsFolderChangesIsLookedUpInTheNewOne) {
    audio.setSoundsDir(dir.str());
    // This miss must not be remembered past the change of folder, or the lookup further down would
    // fail as well.
    EXPECT_FALSE(audio.loadClip("Horn"));  // not there yet
    std::filesystem::create_directories(dir.path() / "other");
    write("other/Horn.wav", kGood);
    audio.setSoundsDir(dir.str() + "/other");
    auto clip = audio.loadClip("Horn");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 100u);
}

TEST_F(ClipFiles, ABrokenFileIsReportedOnceAndNothingCrashes) {
    test::LogCapture log(engine);
    write("bad.wav", truncated(kGood, 10));
    audio.setSoundsDir(dir.str());
    // Asked for twice, but the log below may hold the message once. The cut of 10 bytes leaves 190
    // of the declared 200.
    EXPECT_FALSE(audio.loadClip("bad"));
    EXPECT_FALSE(audio.loadClip("bad"));
    EXPECT_EQ(log.count("audio: cannot load clip '" + dir.str() +
                        "/bad.wav': truncated data: the chunk declares 200 bytes, the file holds 190"),
              1u);
    auto* s = source(nullptr);
    s->clip = "bad";
    s->Play();
    engine.stepFrames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(ClipFiles, SourcesLoadTheirClipWhenTheyWake) {
    write("Cheer.wav", kGood);
    audio.setSoundsDir(dir.str());
    SceneObject* o = engine.CreateObject("Crowd");
    // Inactive before the component is added, so that it does not wake until its clip name has
    // been set.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = "Cheer";
    o->SetActive(true);  // wakes, loads and plays on awake
    ASSERT_TRUE(s->currentClip());
    EXPECT_EQ(s->currentClip()->name(), "Cheer");
    EXPECT_TRUE(s->isPlaying());
}

// Resident kilobytes of the mapping that holds p, from /proc/self/smaps; -1 where it cannot be read.
long residentKb(const void* p) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(p);
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long a = 0, b = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &a, &b) == 2) {  // a mapping's first line
            // The end address is exclusive. The flag is set anew at every range line, so fields of
            // later mappings are not mistaken for this one.
            inside = at >= a && at < b;
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            return std::atol(line.c_str() + 4);
        }
    }
    return -1;
}

// A 16-bit tune of `seconds` at 22050 Hz whose sample i is a function of i.
std::vector<uint8_t> longTune(double seconds) {
    std::vector<uint8_t> data;
    const auto n = static_cast<size_t>(seconds * 22050);
    // The product is cut to 16 bits. As 7919 is odd, no value comes back within 65536 samples, so
    // samples read from a neighbouring page would differ.
    for (size_t i = 0; i < n; ++i) put16(data, static_cast<uint16_t>(i * 7919u));
    return wav({1, 1, 22050, 16}, data);
}

TEST_F(ClipFiles, LongSixteenBitFilesAreMappedAndKeepOnlyThePartAroundThePositionInMemory) {
    const auto bytes = longTune(30.0);
    write("tune.wav", bytes);
    write("short.wav", longTune(2.0));
    audio.setSoundsDir(dir.str());
    auto tune = audio.loadClip("tune");
    ASSERT_TRUE(tune);
    EXPECT_TRUE(tune->mapped());
    EXPECT_EQ(tune->bytes(), 0u);
    std::string error;
    auto copy = AudioClip::parseWav(bytes.data(), bytes.size(), "copy", error);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->mapped());
    ASSERT_EQ(tune->frames(), copy->frames());
    // Besides comparing, this reads every page of the mapping, which brings the file into memory
    // for the residency checks that follow.
    EXPECT_EQ(std::memcmp(tune->pcm16(), copy->pcm16(), tune->frames() * 2), 0);
    auto shortClip = audio.loadClip("short");
    ASSERT_TRUE(shortClip);
    EXPECT_FALSE(shortClip->mapped());
    EXPECT_EQ(shortClip->bytes(), shortClip->frames() * 2);

    // Playing keeps only the part around the position (a second behind, three ahead: 4 s of
    // 44 KB) of the tune that the comparison above read whole; played through the mixer for 40 s
    // (looping past the end), with its pages dropped and read again, it sounds exactly as the copy.
    const long whole = static_cast<long>(bytes.size() / 1024);
    // The checks above need no smaps and have already run; only the measurements of memory are
    // skipped.
    if (residentKb(tune->pcm16()) < 0) GTEST_SKIP() << "no /proc/self/smaps here";
    EXPECT_GT(residentKb(tune->pcm16()), whole / 2);
    auto* s = source(tune, true);
    // A second engine and mixer, stepped in lockstep with the first, so the two outputs can be
    // compared exactly.
    test::AudioFixture other;
    auto* t = other.source(copy, true);
    s->Play();
    t->Play();
    const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
    // Four seconds at 44 KB, plus a partly used page at either end: 4 * 44 + 2 * 4 = 184 KB with 4
    // KB pages, against about 1292 KB for the file.
    EXPECT_LE(residentKb(tune->pcm16()), 4 * 44 + 2 * pageKb) << "of " << whole << " KB";
    std::vector<float> out(2 * 800), expected(2 * 800);
    // 60 * 40 = 2400 frames make 40 s, which takes the 30 s tune past its end and back to the
    // start.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        engine.stepFrames(1);
        other.engine.stepFrames(1);
        ASSERT_TRUE(audio.mixOutput(out.data(), 800));  // 1/60 s at 48 kHz
        ASSERT_TRUE(other.audio.mixOutput(expected.data(), 800));
        ASSERT_EQ(out, expected) << frame;
    }
    s->Stop();
    // Stopped: nothing but the two pages it shares with the header and the file's end.
    EXPECT_LE(residentKb(tune->pcm16()), 2 * pageKb);
}

}  // namespace
