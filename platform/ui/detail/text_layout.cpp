/*
 * Breaks UTF-8 text into lines, measures them and turns the visible characters into textured
 * quads. layoutText() first compares its arguments with the key in the cache and returns at once
 * on a match; otherwise it settles the font size, breaks the lines, drops those that do not fit
 * and places the glyphs. Line breaking, measuring and placing share advanceOf() or the same
 * advance and kerning calls, so that measured widths agree with drawn ones. Coordinates have y
 * pointing up from the rectangle's bottom edge.
 */
#include "text_layout.h"

#include <algorithm>
#include <cmath>

#include "utf8.h"

namespace bw::ui::detail {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0; }

struct Metrics {
    float scale = 0;    // font units to canvas units
    float ascent = 0;   // canvas units
    float descent = 0;  // canvas units, negative
    float lineHeight = 0;
    float firstLine = 0;  // height of one line box (ascent to descent)
};

Metrics metricsOf(FontFace& face, int size, float spacing) {
    Metrics m;
    m.scale = face.scaleForEm(static_cast<float>(size));
    m.ascent = face.ascent(m.scale);
    m.descent = face.descent(m.scale);
    m.firstLine = m.ascent - m.descent;
    // Spacing stretches the step between baselines but not the first line box: ascent 10, descent
    // -3, gap 2 and spacing 1.5 give firstLine 13 and lineHeight 22.5.
    m.lineHeight = (m.firstLine + face.lineGap(m.scale)) * spacing;
    return m;
}

// prev is the character before on the same line, or 0 at its start. Tabs and U+00A0 are as wide as
// a plain space, and a carriage return takes no room.
float advanceOf(FontFace& face, uint32_t cp, uint32_t prev, float scale) {
    if (cp == '\r') return 0;
    uint32_t d = cp == '\t' || cp == 0xA0 ? ' ' : face.drawable(cp);
    return face.advance(d, scale) + face.kerning(prev, d, scale);
}

// Breaks the text into lines no wider than width (when wrapping): at the last space that fits,
// else inside a word. Returns the widest line.
float breakLines(FontFace& face, std::string_view text, float scale, bool wrap, float width,
                 std::vector<TextLine>& lines) {
    lines.clear();
    // A width of zero or less turns wrapping off.
    wrap = wrap && width > 0;
    float widest = 0;
    auto push = [&](size_t b, size_t e, float w) {
        lines.push_back(TextLine{b, e, w});
        widest = std::max(widest, w);
    };
    size_t pos = 0, lineStart = 0, lastSpace = kNone;
    // x is the pen with spaces included, contentEnd the pen after the last visible character, and
    // widthAtSpace the contentEnd at the latest break point.
    float x = 0, contentEnd = 0, widthAtSpace = 0;
    uint32_t prev = 0;
    while (pos < text.size()) {
        size_t next = pos;
        uint32_t cp = decodeUtf8(text, next);
        if (cp == '\n') {
            push(lineStart, pos, contentEnd);
            pos = lineStart = next;
            x = contentEnd = 0;
            prev = 0;
            lastSpace = kNone;
            continue;
        }
        float adv = advanceOf(face, cp, prev, scale);
        // Spaces may hang over the edge without causing a break. Requiring contentEnd > 0 lets a
        // line take a character wider than the whole width; without it the loop would break at the
        // same place forever. With 10 units per character and width 45, "aa bb" breaks at the
        // second b: the line "aa" is 20 wide and reading resumes at the first b.
        if (wrap && !isSpace(cp) && x + adv > width + 0.01f && contentEnd > 0) {
            if (lastSpace != kNone) {
                push(lineStart, lastSpace, widthAtSpace);
                pos = lastSpace + 1;  // the space the line broke at is not drawn
            } else {
                // pos stays put, so the character that did not fit is read again as the first of
                // the next line.
                push(lineStart, pos, contentEnd);
            }
            lineStart = pos;
            x = contentEnd = 0;
            prev = 0;
            lastSpace = kNone;
            continue;
        }
        // Spaces at the start of a line are no break points, since breaking there would give an
        // empty line.
        if (isSpace(cp) && contentEnd > 0) {
            lastSpace = pos;
            widthAtSpace = contentEnd;
        }
        x += adv;
        if (!isSpace(cp) && cp != '\r') contentEnd = x;
        prev = cp == '\r' ? prev : (isSpace(cp) ? ' ' : face.drawable(cp));
        pos = next;
    }
    // The last line is added even when empty, so empty text yields one line and a final newline
    // adds another.
    push(lineStart, text.size(), contentEnd);
    return widest;
}

float blockHeightOf(const Metrics& m, size_t lines) {
    // With firstLine 13 and lineHeight 22.5, three lines take 13 + 2 * 22.5 = 58.
    return lines == 0 ? 0 : m.firstLine + static_cast<float>(lines - 1) * m.lineHeight;
}

}  // namespace

TextCache::TextCache() {
    text.reserve(64);
    quads.reserve(64);
    lines.reserve(8);
}

float measureUnwrapped(FontFace& face, std::string_view text, int fontSize) {
    float scale = face.scaleForEm(static_cast<float>(fontSize));
    float widest = 0, x = 0, contentEnd = 0;
    uint32_t prev = 0;
    for (size_t pos = 0; pos < text.size();) {
        uint32_t cp = decodeUtf8(text, pos);
        if (cp == '\n') {
            // Every newline ends a line; the final one has none and is compared in the return
            // below.
            widest = std::max(widest, contentEnd);
            x = contentEnd = 0;
            prev = 0;
            continue;
        }
        x += advanceOf(face, cp, prev, scale);
        if (!isSpace(cp) && cp != '\r') contentEnd = x;
        prev = isSpace(cp) ? ' ' : face.drawable(cp);
    }
    return std::max(widest, contentEnd);
}

float measureAdvance(FontFace& face, std::string_view text, int fontSize) {
    float scale = face.scaleForEm(static_cast<float>(fontSize));
    float x = 0;
    uint32_t prev = 0;
    for (size_t pos = 0; pos < text.size();) {
        uint32_t cp = decodeUtf8(text, pos);
        if (cp == '\n') break;
        x += advanceOf(face, cp, prev, scale);
        prev = isSpace(cp) ? ' ' : face.drawable(cp);
    }
    return x;
}

void layoutText(TextCache& c, FontLibrary& fonts, std::string_view text, const TextStyle& style, Vec2 size,
                int pagePixels) {
    // The font size in the style and pagePixels are separate keys: the first sets the layout, the
    // second the atlas page.
    if (c.valid && c.text == text && c.style == style && c.size == size && c.pagePixels == pagePixels) return;
    c.text.assign(text.data(), text.size());
    c.style = style;
    c.size = size;
    c.pagePixels = pagePixels;
    c.valid = true;
    ++c.generation;
    // The width measured on demand belonged to the old text, so it is marked as not measured.
    c.unwrappedFor = -1;
    c.quads.clear();

    FontFace& face = fonts.face(style.bold);
    int fontSize = std::max(1, style.fontSize);
    if (style.bestFit) {
        // The largest size whose lines fit the rectangle (binary search; fit shrinks with size).
        int lo = std::max(1, std::min(style.minSize, style.maxSize)), hi = std::max(lo, style.maxSize);
        // If no size fits, the smallest is used. With sizes 10 to 40 the first try is 25, and if
        // that fits the next is 33.
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            Metrics m = metricsOf(face, mid, style.lineSpacing);
            float widest = breakLines(face, text, m.scale, style.wrap, size.x, c.lines);
            bool fits = widest <= size.x + 0.01f && blockHeightOf(m, c.lines.size()) <= size.y + 0.01f;
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        fontSize = best;
    }
    c.shownSize = fontSize;
    Metrics m = metricsOf(face, fontSize, style.lineSpacing);
    // The lines are broken again because the search may have ended on a size other than the best
    // one.
    c.maxLineWidth = breakLines(face, text, m.scale, style.wrap, size.x, c.lines);
    if (style.truncate) {
        // Counts whole lines: height 55, firstLine 13 and lineHeight 20 give 1 + floor(42.01 / 20)
        // = 3. Even the first line is dropped when its box is too tall.
        size_t fit = size.y + 0.01f < m.firstLine
                         ? 0
                         : 1 + static_cast<size_t>(std::floor((size.y + 0.01f - m.firstLine) / m.lineHeight));
        if (c.lines.size() > fit) c.lines.resize(fit);
        c.maxLineWidth = 0;
        for (auto& l : c.lines) c.maxLineWidth = std::max(c.maxLineWidth, l.width);
    }
    c.blockHeight = blockHeightOf(m, c.lines.size());
    if (!face.ok()) {
        // Without a usable font the measurements stay available but there are no quads and no
        // page.
        c.page = nullptr;
        return;
    }
    const AtlasPage& page = face.page(pagePixels);
    c.page = &page;

    // Relies on the enum running row by row from the upper left: value 4 gives column 1 and row 1,
    // centred both ways.
    int col = static_cast<int>(style.alignment) % 3, row = static_cast<int>(style.alignment) / 3;
    // The top edge of the block: height 100 with a block of 40 gives 70 when centred, so the text
    // spans 30 to 70.
    float top = row == 0 ? size.y : (row == 1 ? (size.y + c.blockHeight) * 0.5f : c.blockHeight);
    // Turns atlas pixels into canvas units: size 14 drawn from a page packed at 28 gives 0.5.
    float f = static_cast<float>(fontSize) / static_cast<float>(pagePixels);
    for (size_t li = 0; li < c.lines.size(); ++li) {
        const TextLine& line = c.lines[li];
        float baseline = top - m.ascent - static_cast<float>(li) * m.lineHeight;
        float pen = col == 0 ? 0 : (col == 1 ? (size.x - line.width) * 0.5f : size.x - line.width);
        uint32_t prev = 0;
        for (size_t pos = line.begin; pos < line.end;) {
            uint32_t cp = decodeUtf8(text, pos);
            if (cp == '\r') continue;
            if (isSpace(cp)) {
                pen += advanceOf(face, cp, prev, m.scale);
                prev = ' ';
                continue;
            }
            uint32_t d = face.drawable(cp);
            pen += face.kerning(prev, d, m.scale);
            // A glyph that is absent or has no area gets no quad, but the pen still moves on by
            // its advance.
            if (const PackedGlyph* g = face.glyph(page, d); g && g->x1 > g->x0 && g->y1 > g->y0) {
                GlyphQuad q;
                q.box = Rect(pen + g->x0 * f, baseline + g->y0 * f, (g->x1 - g->x0) * f, (g->y1 - g->y0) * f);
                q.uv = Rect(g->u0, g->v0, g->u1 - g->u0, g->v1 - g->v0);
                c.quads.push_back(q);
            }
            pen += face.advance(d, m.scale);
            prev = d;
        }
    }
}

}  // namespace bw::ui::detail
