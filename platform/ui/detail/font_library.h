// Fonts for text labels: TrueType files read with stb_truetype, glyphs packed on first use into a
// one-channel coverage atlas (one Image per font and pixel size). Layout uses the font's exact metrics at any
// size; drawing picks the packed size nearest above the size on screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace bw::ui::detail {

struct PackedGlyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates, origin bottom left
    float x0 = 0, y0 = 0, x1 = 0,
          y1 = 0;  // box from the pen at the baseline, pixels of the packed size, y up
};

struct AtlasPage {
    int pixelSize = 0;
    ImagePtr image;
    std::vector<PackedGlyph> glyphs;  // one per code point of the packed ranges, in range order
};

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Reads the file; false (and a logged error) when it cannot be read as a font.
    bool load(const std::string& path, Log& log);
    bool ok() const { return ok_; }

    float scaleForEm(float em) const;  // font units to pixels for that em size
    float ascent(float scale) const { return static_cast<float>(ascent_) * scale; }
    float descent(float scale) const { return static_cast<float>(descent_) * scale; }  // negative
    float lineGap(float scale) const { return static_cast<float>(lineGap_) * scale; }
    float advance(uint32_t cp, float scale) const;
    float kerning(uint32_t a, uint32_t b, float scale) const;
    // The code point drawn for cp: itself when the font and the packed ranges have it, else '?'.
    uint32_t drawable(uint32_t cp) const;
    bool hasGlyph(uint32_t cp) const;

    // The page packed at the size (packed on first use).
    const AtlasPage& page(int pixelSize);
    const PackedGlyph* glyph(const AtlasPage& page, uint32_t cp) const;
    static int rangeIndex(uint32_t cp);  // index of cp among the packed code points, or -1

    static int pickSize(float screenPixels);  // the packed size to draw that many pixels with
    // Threads that draw a page's glyphs (0: as many as the machine has, at most four).
    void setPackWorkers(int n) { packWorkers_ = n; }

private:
    struct Info;
    std::unique_ptr<Info> info_;
    std::vector<unsigned char> data_;
    bool ok_ = false;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;  // font units
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    int packWorkers_ = 0;
    Log* log_ = nullptr;
    std::string path_;
};

class FontLibrary {
public:
    FontLibrary(std::string regular, std::string bold, Log& log);
    // The face for the style (loaded on first use; falls back to the other face when one is missing).
    FontFace& face(bool bold);
    bool loaded() const { return loaded_; }  // both faces tried (a missing one reported)

private:
    void loadAll();
    std::string paths_[2];
    FontFace faces_[2];
    bool loaded_ = false;
    Log& log_;
};

}  // namespace bw::ui::detail
