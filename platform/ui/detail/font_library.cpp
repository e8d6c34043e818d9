/*
 * Loads a regular and a bold TrueType face and packs their glyphs into single-channel atlas pages,
 * one per face and pixel size. FontLibrary reads both files when a face is first asked for;
 * FontFace then answers metric queries and builds pages on demand, keeping them. drawable turns a
 * code into one that has a place, pickSize chooses a page size, and glyph finds the code's quad on
 * a page. The order of kRanges numbers the glyphs, and rangeIndex, the packing and a page's glyph
 * list all depend on that numbering.
 */
#include "font_library.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

namespace bw::ui::detail {

namespace {

struct CodeRange {
    uint32_t first;
    int count;
};

// What labels need: ASCII, Latin-1, the Windows Latin extras, typographic punctuation, the euro and
// trade mark signs, arrows, triangles and the bullet circle, stars, hearts, ticks and crosses.
constexpr CodeRange kRanges[] = {
    {0x20, 95},  {0xA0, 96},   {0x152, 2},  {0x160, 2},  {0x178, 1},  {0x17D, 2},  {0x2013, 2},
    {0x2018, 7}, {0x2020, 3},  {0x2026, 1}, {0x2030, 1}, {0x2039, 2}, {0x20AC, 1}, {0x2122, 1},
    {0x2190, 4}, {0x25B2, 15}, {0x25CF, 1}, {0x2605, 2}, {0x2665, 1}, {0x2713, 5},
};

// Adds up to 244 with the ranges above; this is also the length of a packed page's glyph list.
constexpr int totalCodes() {
    int n = 0;
    for (auto& r : kRanges) n += r.count;
    return n;
}

constexpr int kSizes[] = {16, 24, 32, 48, 64, 96, 128};

// Gives the smallest power of two not below v: 286 becomes 512, 512 stays, and 1 or less gives 1.
int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

void renderGlyphs(stbtt_pack_context& ctx, const stbtt_fontinfo& font, stbtt_pack_range* ranges, size_t count,
                  stbrp_rect* rects, int workers) {
    // Drawing the glyphs is most of a page's cost (a 64 px page takes about 10 ms): the ranges are
    // shared out among threads by their number of glyphs, each drawing into its own glyphs' places
    // on the page (packing placed them apart). Each range draws as it would alone.
    std::vector<size_t> first(count);  // each range's first rect
    // The rects lie in one array in range order, so the first ranges start at 0, 95, 191 and 193.
    for (size_t i = 0, k = 0; i < count; k += static_cast<size_t>(ranges[i].num_chars), ++i) first[i] = k;
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t groups =
        std::min<size_t>(workers > 0 ? static_cast<size_t>(workers) : hardware, std::min<size_t>(count, 4));
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    // Largest ranges go first, each to the least loaded group. With four groups the ranges of 96
    // and 95 glyphs get one each, and the other 53 glyphs share the remaining two.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ranges[a].num_chars > ranges[b].num_chars; });
    std::vector<std::vector<size_t>> work(std::max<size_t>(groups, 1));
    std::vector<int> load(work.size(), 0);
    for (size_t i : order) {
        size_t g = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        work[g].push_back(i);
        load[g] += ranges[i].num_chars;
    }
    auto draw = [&](const std::vector<size_t>& mine) {
        stbtt_pack_context own = ctx;  // the oversampling is set per range while drawing
        for (size_t i : mine)
            stbtt_PackFontRangesRenderIntoRects(&own, &font, &ranges[i], 1, rects + first[i]);
    };
    std::vector<std::future<void>> others;
    // Group 0 is drawn on the calling thread, so a single group starts no other. The tasks hold
    // references into work, which must stay unchanged until the get() calls below have waited for
    // them.
    for (size_t g = 1; g < work.size(); ++g)
        others.push_back(std::async(std::launch::async, draw, std::cref(work[g])));
    draw(work[0]);
    for (auto& f : others) f.get();
}

}  // namespace

struct FontFace::Info {
    stbtt_fontinfo font;
};

// Defined after Info because unique_ptr needs the complete type to create and destroy it.
FontFace::FontFace() : info_(std::make_unique<Info>()) {}
FontFace::~FontFace() = default;

bool FontFace::load(const std::string& path, Log& log) {
    log_ = &log;
    path_ = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.error("ui: cannot read the font " + path + "; text will not show");
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    data_.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (size > 0) in.read(reinterpret_cast<char*>(data_.data()), size);
    // A failed or short read ends as empty data, which takes the same error path as a file that is
    // not a font.
    if (!in) data_.clear();
    int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
    // The font info keeps a pointer into data_, so the buffer must stay in place for as long as
    // the face is used.
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
        log.error("ui: " + path + " is not a TrueType font; text will not show");
        data_.clear();
        return false;
    }
    stbtt_GetFontVMetrics(&info_->font, &ascent_, &descent_, &lineGap_);
    ok_ = true;
    return true;
}

float FontFace::scaleForEm(float em) const {
    return ok_ ? stbtt_ScaleForMappingEmToPixels(&info_->font, em) : 0;
}

float FontFace::advance(uint32_t cp, float scale) const {
    if (!ok_) return 0;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(cp), &adv, &lsb);
    return static_cast<float>(adv) * scale;
}

float FontFace::kerning(uint32_t a, uint32_t b, float scale) const {
    if (!ok_ || a == 0) return 0;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b))) *
           scale;
}

bool FontFace::hasGlyph(uint32_t cp) const {
    return ok_ && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) != 0;
}

// ASCII from 0x20 to 0x7E passes without asking the font, which includes the fallback '?' itself.
// Other codes need both a place in kRanges and a glyph; a line feed, for one, becomes '?'.
uint32_t FontFace::drawable(uint32_t cp) const {
    if (rangeIndex(cp) >= 0 && (cp < 0x80 || hasGlyph(cp))) return cp;
    return '?';
}

// Turns a code into its place in the glyph list: 'A' (0x41) gives 33, and 0xE9 gives 95 + 73 =
// 168. Codes outside the ranges give -1.
int FontFace::rangeIndex(uint32_t cp) {
    int base = 0;
    for (auto& r : kRanges) {
        if (cp >= r.first && cp < r.first + static_cast<uint32_t>(r.count))
            return base + static_cast<int>(cp - r.first);
        base += r.count;
    }
    return -1;
}

// Accepts a page up to 8% smaller than asked before taking the next size: 26 px needs 23.92 and
// gets 24, while 53 px needs 48.76 and gets 64. Requests too large for the list get 128.
int FontFace::pickSize(float px) {
    for (int s : kSizes)
        if (static_cast<float>(s) >= px * 0.92f) return s;
    return kSizes[std::size(kSizes) - 1];
}

const PackedGlyph* FontFace::glyph(const AtlasPage& page, uint32_t cp) const {
    int i = rangeIndex(cp);
    return i < 0 || i >= static_cast<int>(page.glyphs.size()) ? nullptr
                                                              : &page.glyphs[static_cast<size_t>(i)];
}

// Builds the page on the first request for a size and returns the kept one afterwards. pages_
// holds pointers, so a returned reference stays valid when more pages are added.
const AtlasPage& FontFace::page(int pixelSize) {
    for (auto& p : pages_)
        if (p->pixelSize == pixelSize) return *p;
    auto page = std::make_unique<AtlasPage>();
    page->pixelSize = pixelSize;
    page->image = std::make_shared<Texture2D>();
    page->image->name = "font:" + path_ + "@" + std::to_string(pixelSize);
    page->image->filterLinear = true;
    page->image->channels = 1;        // coverage only: a quarter of an RGBA page
    page->image->keepPixels = false;  // packed once; a window's renderer keeps only its texture
    // A face without a font gets one blank pixel and no glyphs, so glyph() returns null for every
    // code on it.
    if (!ok_) {
        page->image->width = page->image->height = 1;
        page->image->rgba.assign(1, 0);
        pages_.push_back(std::move(page));
        return *pages_.back();
    }

    constexpr int n = totalCodes();
    std::vector<stbtt_packedchar> chars(static_cast<size_t>(n));
    stbtt_pack_range ranges[std::size(kRanges)];
    int base = 0;
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        ranges[i] = {};
        // STBTT_POINT_SIZE makes pixelSize the height of the em, the measure scaleForEm uses too;
        // a plain size would mean the height from ascent to descent.
        ranges[i].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        ranges[i].num_chars = kRanges[i].count;
        ranges[i].chardata_for_range = chars.data() + base;
        base += kRanges[i].count;
    }
    int w = pixelSize <= 24 ? 512 : (pixelSize <= 64 ? 1024 : 2048);
    // Estimates the height from an average cell. At 32 px that is 27.6 * 43.6, about 1203 pixels;
    // 244 cells over a width of 1024 need 286 rows, so the first try is 512.
    float cell = (static_cast<float>(pixelSize) * 0.8f + 2) * (static_cast<float>(pixelSize) * 1.3f + 2);
    int h = std::max(64, nextPow2(static_cast<int>(cell * static_cast<float>(n) / static_cast<float>(w))));
    std::vector<unsigned char> pixels;
    std::vector<stbrp_rect> rects(static_cast<size_t>(n));
    bool packed = false;
    for (; h <= 8192 && !packed; h *= 2) {
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_pack_context ctx;
        // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&ctx, pixels.data(), w, h, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&ctx, 1, 1);
        const int count = stbtt_PackFontRangesGatherRects(&ctx, &info_->font, ranges,
                                                          static_cast<int>(std::size(kRanges)), rects.data());
        stbtt_PackFontRangesPackRects(&ctx, rects.data(), count);
        packed = std::all_of(rects.begin(), rects.begin() + count,
                             [](const stbrp_rect& r) { return r.was_packed; });
        // Drawing waits until all rects have a place, so a height that is too small costs only the
        // packing.
        if (packed) renderGlyphs(ctx, info_->font, ranges, std::size(kRanges), rects.data(), packWorkers_);
        stbtt_PackEnd(&ctx);
        // Leaving here keeps h at the height that was packed; the loop's own step would double it
        // first, and the copy below relies on h matching pixels.
        if (packed) break;
    }
    if (!packed)
        log_->error("ui: glyphs of " + path_ + " at " + std::to_string(pixelSize) +
                    " px did not fit the atlas");

    Texture2D& img = *page->image;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)  // rows bottom up
        std::memcpy(img.rgba.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w),
                    pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w), static_cast<size_t>(w));
    page->glyphs.resize(static_cast<size_t>(n));
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int i = 0; i < n; ++i) {
        const stbtt_packedchar& pc = chars[static_cast<size_t>(i)];
        PackedGlyph& g = page->glyphs[static_cast<size_t>(i)];
        g.u0 = static_cast<float>(pc.x0) / fw;
        g.u1 = static_cast<float>(pc.x1) / fw;
        // The rows were flipped, so v is too: in a 512 px high page, a glyph on rows 0 to 32 gets
        // v1 = 1 and v0 = 0.9375. The y offsets change sign for the same reason, as stb_truetype
        // counts them downwards.
        g.v0 = 1 - static_cast<float>(pc.y1) / fh;
        g.v1 = 1 - static_cast<float>(pc.y0) / fh;
        g.x0 = pc.xoff;
        g.x1 = pc.xoff2;
        g.y0 = -pc.yoff2;
        g.y1 = -pc.yoff;
    }
    pages_.push_back(std::move(page));
    return *pages_.back();
}

FontLibrary::FontLibrary(std::string regular, std::string bold, Log& log) : log_(log) {
    paths_[0] = std::move(regular);
    paths_[1] = std::move(bold);
}

void FontLibrary::loadAll() {
    // Set before loading, so a missing file is tried and reported once, not at each request.
    loaded_ = true;
    faces_[0].load(paths_[0], log_);
    faces_[1].load(paths_[1], log_);
}

FontFace& FontLibrary::face(bool bold) {
    if (!loaded_) loadAll();
    FontFace& f = faces_[bold ? 1 : 0];
    if (f.ok()) return f;
    // Falls back to the other face if that one loaded. With neither, the requested face is
    // returned, and its metrics are 0.
    return faces_[bold ? 0 : 1].ok() ? faces_[bold ? 0 : 1] : f;
}

}  // namespace bw::ui::detail
