// Clips and the WAV reader.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/audio/audio.h"

namespace bw {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kMaxFileBytes = size_t{512} << 20;  // bytes; larger files are not game sounds

// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters:
// the bytes 0x44 0xAC give 0xAC44, 44100.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, because p[3] << 24 as a plain int would overflow from 128
// up.
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Unprintable bytes become '?', so a damaged file still gives a readable message.
std::string chunkName(const uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
    return s;
}

// Expects a format and bit depth that parse has already accepted; p may be unaligned, hence the
// memcpy for the float formats.
float decode(const uint8_t* p, uint16_t format, uint16_t bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            uint32_t u = u32(p);
            float f;
            std::memcpy(&f, &u, 4);
            return f;
        }
        uint64_t u = static_cast<uint64_t>(u32(p)) | (static_cast<uint64_t>(u32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, 8);
        return static_cast<float>(d);
    }
    switch (bits) {
        case 8:
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<float>(static_cast<int16_t>(u16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word, so the shift back down by 8 carries the
            // sign: 00 00 80 becomes 0x80000000, then -8388608, and scales to -1.0.
            int32_t v =
                static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                     static_cast<uint32_t>(p[2]) << 24) >>
                8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<double>(static_cast<int32_t>(u32(p))) / 2147483648.0);
    }
}

}  // namespace

// Counts samples over both channels: 6 stereo samples make 3 frames, and 5 are refused because the
// last frame would lack a channel. It sets no samples; the caller attaches them.
std::shared_ptr<AudioClip> AudioClip::make(std::string name, int frequency, int channels, size_t samples) {
    if (frequency <= 0 || (channels != 1 && channels != 2) || samples == 0 ||
        samples % static_cast<size_t>(channels) != 0)
        return nullptr;
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->frequency_ = frequency;
    c->channels_ = channels;
    c->frames_ = samples / static_cast<size_t>(channels);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> samples) {
    auto c = make(std::move(name), frequency, channels, samples.size());
    if (c) c->samples_ = std::move(samples);
    return c;
}

AudioClip::~AudioClip() {
    if (map_) munmap(map_, mapBytes_);
}

// Page arithmetic on the mapping. Only whole pages inside the dropped range go, so pages shared
// with the header or with the kept part stay.
void AudioClip::releaseExcept(size_t from, size_t count) const {
    if (!map_ || frames_ == 0) return;
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<uintptr_t>(map_);
    const auto frameBytes = static_cast<size_t>(channels_) * sizeof(int16_t);
    const uintptr_t first = reinterpret_cast<uintptr_t>(pcm16_);
    const uintptr_t last = first + frames_ * frameBytes;
    // Drops the whole pages inside [a, b) of the samples.
    auto drop = [&](uintptr_t a, uintptr_t b) {
        a = std::max(a, first);
        b = std::min(b, last);
        // The start rounds up and the end rounds down. With 4096-byte pages, a range from base +
        // 44 to base + 10000 drops only base + 4096 to base + 8192. A range holding no whole page
        // gives pb <= pa and is skipped.
        const uintptr_t pa = base + (a - base + page - 1) / page * page;
        const uintptr_t pb = base + (b - base) / page * page;
        if (pb > pa) madvise(reinterpret_cast<void*>(pa), pb - pa, MADV_DONTNEED);
    };
    // Limiting count to one full round and wrapping from keeps the offsets below inside the
    // samples.
    count = std::min(count, frames_);
    from %= frames_;
    const uintptr_t keepA = first + from * frameBytes;
    if (from + count <= frames_) {
        drop(first, keepA);
        drop(keepA + count * frameBytes, last);
    } else {  // the kept part runs past the end into the start
        // With 1000 frames, from 900 and count 300, frames 900 to 999 and 0 to 199 stay, and 200
        // to 899 are dropped.
        drop(first + (from + count - frames_) * frameBytes, keepA);
    }
}

// The clip is named after the file: "sounds/Horn.wav" gives "Horn". The folder is cut off first,
// so a dot in a folder name is never taken for the extension, and a leading dot is kept as part of
// the name.
std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path, std::string& error) {
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Opening a folder for reading succeeds, so the file type has to be checked as well.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        error = "cannot open the file";
        return nullptr;
    }
    const auto size = static_cast<size_t>(st.st_size);
    if (size > kMaxFileBytes) {
        ::close(fd);
        error = "the file is too large to be a sound (" + std::to_string(size) + " bytes)";
        return nullptr;
    }
    // Mapped rather than read: a clip copies what it keeps, or keeps the mapping (long 16-bit files).
    void* map = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
    ::close(fd);
    // An empty file is not mapped, since mmap refuses a length of zero; its null pointer passes
    // here and parse rejects it by size before reading any byte.
    if (map == MAP_FAILED) {
        error = "cannot read the file";
        return nullptr;
    }
    auto clip = parse(static_cast<const uint8_t*>(map), size, std::move(name), error, true);
    // pcm16_ set with copied16_ empty means that the samples lie in the mapping, so the clip takes
    // it over and its destructor unmaps it. In every other case (copied samples, float samples or
    // a failed parse) the mapping ends here.
    if (clip && clip->pcm16_ && clip->copied16_.empty()) {
        clip->map_ = map;
        clip->mapBytes_ = size;
        clip->releaseExcept(0, 0);  // nothing is kept in memory until it plays
    } else if (map) {
        munmap(map, size);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::parseWav(const void* data, size_t size, std::string name,
                                               std::string& error) {
    // The clip gets its own copy of the samples, so the caller may free data afterwards.
    return parse(static_cast<const uint8_t*>(data), size, std::move(name), error, false);
}

// Walks all chunks first and checks the format afterwards, so 'fmt ' and 'data' may come in either
// order. Other chunks are skipped, and of repeated ones the first counts. With mayPointIn the
// result may point into b, which must then outlive the clip.
std::shared_ptr<AudioClip> AudioClip::parse(const uint8_t* b, size_t size, std::string name,
                                            std::string& error, bool mayPointIn) {
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* pcm = nullptr;
    uint32_t pcmSize = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = b + at;
        uint32_t chunkSize = u32(chunk + 4);
        // Cannot wrap, as the loop condition guarantees 8 bytes from at on.
        size_t room = size - at - 8;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        if (chunkSize > room) {
            error = isData ? "truncated data: the chunk declares " + std::to_string(chunkSize) +
                                 " bytes, the file holds " + std::to_string(room)
                           : "truncated '" + chunkName(chunk) + "' chunk";
            return nullptr;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt) {
            fmt = chunk + 8;
            fmtSize = chunkSize;
        } else if (isData && !pcm) {
            pcm = chunk + 8;
            pcmSize = chunkSize;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14. If the last
        // pad byte is absent, at lands one past size and the loop simply ends.
        at += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
    }
    if (!fmt) {
        error = "no 'fmt ' chunk";
        return nullptr;
    }
    if (fmtSize < 16) {
        error = "the 'fmt ' chunk is too short (" + std::to_string(fmtSize) + " bytes)";
        return nullptr;
    }
    uint16_t format = u16(fmt);
    const uint16_t channels = u16(fmt + 2);
    const uint32_t rate = u32(fmt + 4);
    const uint16_t blockAlign = u16(fmt + 12);
    const uint16_t bits = u16(fmt + 14);
    if (format == kFormatExtensible) {
        if (fmtSize < 40) {
            error = "the extensible 'fmt ' chunk is too short (" + std::to_string(fmtSize) + " bytes)";
            return nullptr;
        }
        // Replaces the extensible marker, so the checks below treat both kinds of header alike.
        format = u16(fmt + 24);  // first two bytes of the sub-format GUID
    }
    if (format != kFormatPcm && format != kFormatFloat) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", format);
        error = std::string("unsupported sample format ") + hex + " (PCM and IEEE float only)";
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        error = "unsupported channel count " + std::to_string(channels) + " (mono and stereo only)";
        return nullptr;
    }
    if (rate == 0 || rate > 384000) {
        error = "unsupported sample rate " + std::to_string(rate) + " Hz";
        return nullptr;
    }
    bool bitsOk = format == kFormatFloat ? (bits == 32 || bits == 64)
                                         : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) {
        error = "unsupported bit depth " + std::to_string(bits) + " for " +
                (format == kFormatFloat ? "float" : "PCM") + " samples";
        return nullptr;
    }
    const uint32_t bytesPerSample = bits / 8u;
    // Stereo at 16 bits must give 2 * 2 = 4. This also rules out a zero blockAlign before the
    // division below, and keeps the sample offsets within the chunk.
    if (blockAlign != channels * bytesPerSample) {
        error = "inconsistent block alignment " + std::to_string(blockAlign) + " for " +
                std::to_string(channels) + " channel(s) of " + std::to_string(bits) + " bits";
        return nullptr;
    }
    if (!pcm) {
        error = "no 'data' chunk";
        return nullptr;
    }
    const size_t frames = pcmSize / blockAlign;  // a partial last frame is dropped
    if (frames == 0) {
        error = "the 'data' chunk holds no samples";
        return nullptr;
    }
    const size_t count = frames * channels;
    // Cannot be null: rate, channels and count have passed the conditions that make tests.
    auto clip = make(std::move(name), static_cast<int>(rate), channels, count);
    if (format == kFormatPcm && bits == 16) {
        // A long file's samples are read where they lie (little-endian, as WAV is, and aligned).
        if (mayPointIn && count * 2 >= kMapBytes && std::endian::native == std::endian::little &&
            reinterpret_cast<uintptr_t>(pcm) % alignof(int16_t) == 0) {
            // Leaving copied16_ empty is what tells loadWav to keep the mapping.
            clip->pcm16_ = reinterpret_cast<const int16_t*>(pcm);
            return clip;
        }
        clip->copied16_.resize(count);
        for (size_t i = 0; i < count; ++i) clip->copied16_[i] = static_cast<int16_t>(u16(pcm + i * 2));
        // Taken after the resize, which may move the vector's storage.
        clip->pcm16_ = clip->copied16_.data();
        return clip;
    }
    clip->samples_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const float s = decode(pcm + i * bytesPerSample, format, bits);
        // A float file with NaN or infinities must not poison the mix.
        clip->samples_[i] = std::isfinite(s) ? s : 0.0f;
    }
    return clip;
}

}  // namespace bw
