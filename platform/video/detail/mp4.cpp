/*
 * Turns the index of an MP4 file into one flat list of samples, each with its place, size, times
 * and key flag. readMp4H264 walks the top-level boxes on disk, loads only the moov box into
 * memory, picks the single video track and lets readTrack join that track's tables. Parsing goes
 * through Reader, whose failure flag sticks, so several reads can share one check. Boxes point
 * into the loaded moov buffer, which must outlive them.
 */
#include "mp4.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace bw::video::detail {

namespace {

constexpr uint64_t kMaxIndexBytes = 16u << 20;  // a moov box larger than this is left to FFmpeg
// A table with one fixed sample size has no bytes per sample to check its count against, so this
// cap bounds the allocation. At 30 pictures a second it allows about 9.7 hours.
constexpr uint32_t kMaxSamples = 1u << 20;

// Puts the first character in the top byte, so the result equals a big-endian read of the type:
// "moov" is 0x6D6F6F76. Going through unsigned char prevents sign extension.
constexpr uint32_t fourcc(const char (&s)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[3]));
}

// Big-endian reads from a span that never read past its end (a short read sets `ok` false).
struct Reader {
    const uint8_t* p;
    size_t n;
    size_t at = 0;
    bool ok = true;

    bool has(size_t k) {
        // `at` never exceeds `n`, so this subtraction cannot wrap, as `at + k` could for a huge k.
        // `ok` is never set back to true: after one short read, later reads give 0 and do not
        // move.
        if (n - at < k) ok = false;
        return ok;
    }
    uint64_t be(size_t k) {
        if (!has(k)) return 0;
        uint64_t v = 0;
        for (size_t i = 0; i < k; ++i) v = (v << 8) | p[at + i];
        at += k;
        return v;
    }
    uint32_t u32() { return static_cast<uint32_t>(be(4)); }
    uint16_t u16() { return static_cast<uint16_t>(be(2)); }
    uint8_t u8() { return static_cast<uint8_t>(be(1)); }
    void skip(size_t k) {
        if (has(k)) at += k;
    }
};

// A view without the header; the bytes belong to the buffer that was parsed.
struct Box {
    uint32_t type = 0;
    const uint8_t* body = nullptr;
    size_t size = 0;
};

// The child boxes of a span, in order. Empty optional when a box's size does not fit the span.
std::optional<std::vector<Box>> children(const uint8_t* p, size_t n) {
    std::vector<Box> out;
    Reader r{p, n};
    while (r.at < n) {
        const size_t start = r.at;
        uint64_t size = r.u32();
        const uint32_t type = r.u32();
        // Size 1 means that a 64-bit size follows the type, making the header 16 bytes instead of
        // 8; size 0 means that the box runs to the end of the span.
        if (size == 1) size = r.be(8);
        if (size == 0) size = n - start;
        const size_t header = r.at - start;
        // A size below the header's would make the body length wrap and could stop the walk from
        // advancing. A 24-byte box with an 8-byte header leaves a 16-byte body.
        if (!r.ok || size < header || size > n - start) return std::nullopt;
        out.push_back({type, p + r.at, static_cast<size_t>(size) - header});
        r.at = start + static_cast<size_t>(size);
    }
    return out;
}

// Null when the box is absent, which leaves `ok` alone, so callers test required boxes themselves.
// `ok` is only ever cleared, so one check can follow many calls. The result points into `boxes`.
const Box* only(const std::vector<Box>& boxes, uint32_t type, bool& ok) {
    const Box* found = nullptr;
    for (const Box& b : boxes)
        if (b.type == type) {
            if (found) ok = false;  // two of a box there should be one of
            found = &b;
        }
    return found;
}

struct Table {
    std::vector<std::pair<uint32_t, int64_t>> runs;  // (count, value)
};

// stts and ctts: a version/flags word, a count, then (count, value) pairs.
std::optional<Table> runTable(const Box& b, bool signedValues) {
    Reader r{b.body, b.size};
    const uint8_t version = r.u8();
    r.skip(3);
    const uint32_t count = r.u32();
    // Checked before the reserve, so that a huge count cannot ask for more memory than the box
    // could justify.
    if (!r.ok || count > b.size / 8) return std::nullopt;
    Table t;
    t.runs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t c = r.u32();
        const uint32_t v = r.u32();
        // Version 1 offsets are signed: 0xFFFFFC17 is -1001 there but 4294966295 in version 0.
        const bool negative = signedValues && version == 1;
        t.runs.emplace_back(
            c, negative ? static_cast<int64_t>(static_cast<int32_t>(v)) : static_cast<int64_t>(v));
    }
    // The earlier bound also counts the 8 header bytes, so a 24-byte body passes it with a count
    // of 3 though it holds 2 pairs; the short read shows up here.
    if (!r.ok) return std::nullopt;
    return t;
}

// Fills everything in `out` but the duration. The order matters: sizes create the sample list,
// chunk offsets are summed from sizes, and the edit list is compared with the finished times.
// `mvhd` serves only the edit list.
bool readTrack(const Box& trak, uint64_t fileSize, const Box* mvhd, Mp4Track& out) {
    bool ok = true;
    auto kids = children(trak.body, trak.size);
    if (!kids) return false;
    const Box* mdia = only(*kids, fourcc("mdia"), ok);
    const Box* edts = only(*kids, fourcc("edts"), ok);
    if (!ok || !mdia) return false;
    auto mdiaKids = children(mdia->body, mdia->size);
    if (!mdiaKids) return false;
    const Box* mdhd = only(*mdiaKids, fourcc("mdhd"), ok);
    const Box* minf = only(*mdiaKids, fourcc("minf"), ok);
    if (!ok || !mdhd || !minf) return false;

    Reader h{mdhd->body, mdhd->size};
    const uint8_t mdhdVersion = h.u8();
    h.skip(3);
    // Skips the creation and modification times, 8 bytes each in version 1 and 4 each otherwise.
    h.skip(mdhdVersion == 1 ? 16 : 8);
    out.timescale = h.u32();
    if (!h.ok || out.timescale == 0) return false;

    auto minfKids = children(minf->body, minf->size);
    if (!minfKids) return false;
    const Box* stbl = only(*minfKids, fourcc("stbl"), ok);
    if (!ok || !stbl) return false;
    auto st = children(stbl->body, stbl->size);
    if (!st) return false;
    const Box* stsd = only(*st, fourcc("stsd"), ok);
    const Box* stts = only(*st, fourcc("stts"), ok);
    const Box* ctts = only(*st, fourcc("ctts"), ok);
    const Box* stsc = only(*st, fourcc("stsc"), ok);
    const Box* stsz = only(*st, fourcc("stsz"), ok);
    const Box* stco = only(*st, fourcc("stco"), ok);
    const Box* co64 = only(*st, fourcc("co64"), ok);
    const Box* stss = only(*st, fourcc("stss"), ok);
    // The last test refuses a track with both chunk offset tables as well as one with neither.
    if (!ok || !stsd || !stts || !stsc || !stsz || (!stco == !co64)) return false;

    // One sample description, avc1 with its configuration record.
    Reader d{stsd->body, stsd->size};
    d.skip(4);
    if (d.u32() != 1 || !d.ok) return false;
    // A sample description is laid out as a box, so the same walker reads it, starting after the
    // count.
    auto entries = children(stsd->body + d.at, stsd->size - d.at);
    if (!entries || entries->size() != 1 || (*entries)[0].type != fourcc("avc1")) return false;
    const Box& avc1 = (*entries)[0];
    Reader v{avc1.body, avc1.size};
    v.skip(6 + 2 + 16);  // reserved, data reference index, pre-defined
    out.width = v.u16();
    out.height = v.u16();
    v.skip(50);  // resolutions, frame count, compressor name, depth, pre-defined
    if (!v.ok || out.width <= 0 || out.height <= 0) return false;
    // The fixed fields take 78 bytes (24 + 4 + 50); the child boxes follow them.
    auto avcKids = children(avc1.body + v.at, avc1.size - v.at);
    if (!avcKids) return false;
    const Box* avcC = only(*avcKids, fourcc("avcC"), ok);
    if (!ok || !avcC || avcC->size < 7) return false;
    out.avcC.assign(avcC->body, avcC->body + avcC->size);

    // Sizes.
    Reader z{stsz->body, stsz->size};
    z.skip(4);
    const uint32_t fixedSize = z.u32();
    const uint32_t count = z.u32();
    if (!z.ok || count == 0 || count > kMaxSamples) return false;
    // Only a table that lists each size needs room for the entries; dividing the room avoids an
    // overflow in the product.
    if (fixedSize == 0 && count > (stsz->size - z.at) / 4) return false;
    out.samples.assign(count, {});
    for (auto& s : out.samples) s.size = fixedSize ? fixedSize : z.u32();

    // Chunks: where each run of samples lies.
    const Box* co = stco ? stco : co64;
    Reader c{co->body, co->size};
    c.skip(4);
    const uint32_t chunks = c.u32();
    const size_t entrySize = stco ? 4 : 8;
    if (!c.ok || chunks == 0 || chunks > (co->size - c.at) / entrySize) return false;
    std::vector<uint64_t> chunkOffsets(chunks);
    for (auto& o : chunkOffsets) o = c.be(entrySize);
    Reader sc{stsc->body, stsc->size};
    sc.skip(4);
    const uint32_t scCount = sc.u32();
    if (!sc.ok || scCount == 0 || scCount > (stsc->size - sc.at) / 12) return false;
    std::vector<std::array<uint32_t, 3>> runs(scCount);
    // Braces evaluate left to right, so each entry is first chunk, samples per chunk, description
    // index.
    for (auto& e : runs) e = {sc.u32(), sc.u32(), sc.u32()};
    size_t sample = 0;
    // Each run holds from its first chunk, counted from 1, up to the next run's first. With 4
    // chunks, runs (1, 3) and (3, 2) put 3 samples in chunks 1 and 2 and 2 in chunks 3 and 4, 10
    // in all. Within a chunk samples lie back to back, so each offset is the previous one plus its
    // size.
    for (size_t i = 0; i < runs.size(); ++i) {
        const uint32_t first = runs[i][0];
        const uint32_t last = i + 1 < runs.size() ? runs[i + 1][0] : chunks + 1;
        if (first == 0 || last <= first || last > chunks + 1 || runs[i][1] == 0 || runs[i][2] != 1)
            return false;
        for (uint32_t chunk = first; chunk < last && sample < count; ++chunk) {
            uint64_t at = chunkOffsets[chunk - 1];
            for (uint32_t k = 0; k < runs[i][1] && sample < count; ++k) {
                out.samples[sample].offset = at;
                at += out.samples[sample].size;
                ++sample;
            }
        }
    }
    // Every sample must have been given a place; one left over would keep offset 0.
    if (sample != count) return false;
    for (const auto& s : out.samples)
        if (s.size == 0 || s.offset > fileSize || s.size > fileSize - s.offset) return false;

    // Times.
    auto decodeTimes = runTable(*stts, false);
    if (!decodeTimes) return false;
    // How many pictures have each distance, used below to pick the usual one.
    std::map<int64_t, uint32_t> deltas;
    sample = 0;
    int64_t t = 0;
    for (auto [n, delta] : decodeTimes->runs) {
        // Each delta is the distance to the next sample, so the time is stored before it is added:
        // deltas of 1001 give 0, 1001, 2002.
        for (uint32_t k = 0; k < n && sample < count; ++k) {
            out.samples[sample++].dts = t;
            t += delta;
        }
        deltas[delta] += n;
    }
    if (sample != count) return false;
    // Without a ctts box pictures are shown in decoding order, so both times are equal.
    for (auto& s : out.samples) s.pts = s.dts;
    if (ctts) {
        auto offsets = runTable(*ctts, true);
        if (!offsets) return false;
        sample = 0;
        for (auto [n, offset] : offsets->runs)
            for (uint32_t k = 0; k < n && sample < count; ++k) out.samples[sample++].pts += offset;
        if (sample != count) return false;
    }
    out.frameTicks = 0;
    uint32_t most = 0;
    // The map runs from the smallest delta up and the comparison is strict, so a tie goes to the
    // shorter distance. With 89 pictures at 1001 and one at 3003 the result is 1001.
    for (auto [delta, n] : deltas)
        if (n > most && delta > 0) most = n, out.frameTicks = delta;
    if (out.frameTicks <= 0) return false;
    out.startPts = out.samples[0].pts;
    int64_t end = 0;
    // Samples are in decoding order, so the first and last shown can be anywhere in the list. The
    // last picture is taken to last one frameTicks.
    for (const auto& s : out.samples) {
        out.startPts = std::min(out.startPts, s.pts);
        end = std::max(end, s.pts + out.frameTicks);
    }

    // Key pictures.
    if (stss) {
        Reader k{stss->body, stss->size};
        k.skip(4);
        const uint32_t keys = k.u32();
        if (!k.ok || keys > (stss->size - k.at) / 4) return false;
        for (uint32_t i = 0; i < keys; ++i) {
            const uint32_t n = k.u32();
            // Sample numbers count from 1, so 0 is invalid and n marks element n - 1.
            if (n == 0 || n > count) return false;
            out.samples[n - 1].key = true;
        }
    } else {
        // A track without an stss box has only key pictures.
        for (auto& s : out.samples) s.key = true;
    }
    // Decoding from the start needs a picture that depends on no earlier one.
    if (!out.samples[0].key) return false;

    // An edit list may only say "from the earliest picture on, all of it": FFmpeg applies any other
    // kind (a delay, a cut) in ways this reader does not repeat.
    if (edts) {
        auto e = children(edts->body, edts->size);
        if (!e) return false;
        const Box* elst = only(*e, fourcc("elst"), ok);
        if (!ok || !elst || !mvhd) return false;
        Reader l{elst->body, elst->size};
        const uint8_t version = l.u8();
        l.skip(3);
        if (l.u32() != 1) return false;
        const uint64_t segment = l.be(version == 1 ? 8 : 4);
        // The 32-bit form goes through int32_t to keep its sign, so that a stored -1 stays -1 and
        // is not read as a large positive time.
        const int64_t mediaTime = version == 1 ? static_cast<int64_t>(l.be(8))
                                               : static_cast<int64_t>(static_cast<int32_t>(l.u32()));
        const uint32_t rate = l.u32();
        Reader m{mvhd->body, mvhd->size};
        const uint8_t mv = m.u8();
        m.skip(3 + (mv == 1 ? 16 : 8));
        const uint32_t movieScale = m.u32();
        // The rate is 16.16 fixed point, so 0x10000 is normal speed.
        if (!l.ok || !m.ok || movieScale == 0 || rate != 0x10000 || mediaTime != out.startPts) return false;
        // The segment, in the track's ticks rounded up, must reach the end of the last picture.
        const long double segTicks = static_cast<long double>(segment) * out.timescale / movieScale;
        // The extra tick allows for rounding. Three pictures of 1001 ticks at timescale 30000 span
        // 3003; with a movie scale of 1000 a segment of 101 gives 3030 and passes, while 100 gives
        // 3000 and is refused.
        if (segTicks + 1 < static_cast<long double>(end - out.startPts)) return false;
    }
    return true;
}

}  // namespace

bool readMp4H264(const std::string& path, Mp4Track& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Closes the descriptor on each of the many returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const off_t end = ::lseek(fd, 0, SEEK_END);
    // Covers an empty file and a descriptor that cannot seek, for which lseek gives -1.
    if (end <= 0) return false;
    const auto fileSize = static_cast<uint64_t>(end);

    // Top-level boxes: an ftyp first, exactly one moov, no fragments.
    uint64_t at = 0;
    uint64_t moovAt = 0, moovSize = 0;
    bool first = true;
    while (at < fileSize) {
        uint8_t hdr[16];
        // Asks for 16 bytes in case the size is the 64-bit form. Near the end of the file fewer
        // may come, and 8 are enough for a plain header.
        const ssize_t got = ::pread(fd, hdr, sizeof hdr, static_cast<off_t>(at));
        if (got < 8) return false;
        Reader r{hdr, static_cast<size_t>(got)};
        uint64_t size = r.u32();
        const uint32_t type = r.u32();
        if (size == 1) size = r.be(8);
        if (size == 0) size = fileSize - at;
        if (!r.ok || size < r.at || size > fileSize - at) return false;
        if (first && type != fourcc("ftyp")) return false;
        first = false;
        if (type == fourcc("moof") || type == fourcc("mvex")) return false;
        if (type == fourcc("moov")) {
            if (moovSize) return false;
            moovAt = at + r.at;
            moovSize = size - r.at;
        }
        // The size is at least the header's 8 bytes by now, so the walk always moves on.
        at += size;
    }
    // Refuses a missing or empty moov, and applies the limit before the buffer is allocated.
    if (moovSize == 0 || moovSize > kMaxIndexBytes) return false;
    std::vector<uint8_t> moov(static_cast<size_t>(moovSize));
    // A short read counts as a failure, so the parser never sees a partly filled index.
    if (::pread(fd, moov.data(), moov.size(), static_cast<off_t>(moovAt)) !=
        static_cast<ssize_t>(moov.size()))
        return false;

    auto boxes = children(moov.data(), moov.size());
    if (!boxes) return false;
    bool ok = true;
    const Box* mvhd = only(*boxes, fourcc("mvhd"), ok);
    if (!ok || !mvhd || only(*boxes, fourcc("mvex"), ok)) return false;
    // Exactly one video track; others (sound) are skipped, as the player plays no sound.
    const Box* video = nullptr;
    for (const Box& b : *boxes) {
        if (b.type != fourcc("trak")) continue;
        auto kids = children(b.body, b.size);
        if (!kids) return false;
        const Box* mdia = only(*kids, fourcc("mdia"), ok);
        if (!ok || !mdia) return false;
        auto mk = children(mdia->body, mdia->size);
        if (!mk) return false;
        const Box* hdlr = only(*mk, fourcc("hdlr"), ok);
        if (!ok || !hdlr) return false;
        Reader h{hdlr->body, hdlr->size};
        h.skip(8);
        // The handler type follows the version word and a 4-byte field. Other tracks are passed
        // over before their sample tables are looked at, so an unusual sound track does not rule
        // the file out.
        if (h.u32() != fourcc("vide") || !h.ok) continue;
        if (video) return false;
        video = &b;
    }
    if (!video || !readTrack(*video, fileSize, mvhd, out)) return false;

    Reader m{mvhd->body, mvhd->size};
    const uint8_t version = m.u8();
    m.skip(3 + (version == 1 ? 16 : 8));
    const uint32_t scale = m.u32();
    const uint64_t duration = m.be(version == 1 ? 8 : 4);
    // A missing duration is no reason to refuse the file; it becomes 0. Otherwise 15015 at a scale
    // of 1000 gives 15.015 s.
    out.duration = m.ok && scale ? static_cast<double>(duration) / scale : 0;
    return true;
}

}  // namespace bw::video::detail
