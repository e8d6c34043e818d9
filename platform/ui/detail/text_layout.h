// Text layout: line breaking, alignment, best fit and truncation, worked out into glyph quads in the
// label's own space, cached until anything that changes the result changes.
#pragma once

#include <string>
#include <vector>

#include "font_library.h"
#include "platform/ui/ui.h"

namespace bw::ui::detail {

struct TextStyle {
    int fontSize = 14;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = false;
    float lineSpacing = 1;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    bool operator==(const TextStyle&) const = default;
};

struct GlyphQuad {
    Rect box;  // canvas units, from the rectangle's bottom-left corner
    Rect uv;
};

struct TextLine {
    size_t begin = 0, end = 0;  // bytes of the text
    float width = 0;            // canvas units, trailing space excluded
};

struct TextCache {
    TextCache();
    // The key the result was made for.
    std::string text;
    TextStyle style;
    Vec2 size{-1, -1};  // the rectangle's size, canvas units
    int pagePixels = 0;
    bool valid = false;
    uint64_t generation = 0;  // goes up each time the result is worked out again

    // The result.
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    const AtlasPage* page = nullptr;
    int shownSize = 0;
    float maxLineWidth = 0;     // canvas units
    float blockHeight = 0;      // canvas units
    float unwrappedWidth = -1;  // canvas units, measured on demand
    int unwrappedFor = -1;      // font size the unwrapped width was measured at
};

// Lays out text into the cache when its key differs; pagePixels is the packed size drawing uses.
void layoutText(TextCache& cache, FontLibrary& fonts, std::string_view text, const TextStyle& style,
                Vec2 size, int pagePixels);
// The widest line of the text with no wrapping, in canvas units at the given size.
float measureUnwrapped(FontFace& face, std::string_view text, int fontSize);
// Where the pen stands after one line of text, trailing spaces included, in canvas units.
float measureAdvance(FontFace& face, std::string_view text, int fontSize);

}  // namespace bw::ui::detail
