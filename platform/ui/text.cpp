/*
 * Keeps a label's text and style and turns them into glyph quads through one cached layout.
 * Drawing and most measuring go through ensureLayout, which hands the text, a fresh copy of the
 * style, the size and the font page to layoutText. populate remembers the layout's generation and
 * page, and sameShape compares them later to tell whether the geometry still holds. The measuring
 * calls share that cache, so each brings it up to date before reading it.
 */
#include <algorithm>
#include <charconv>

#include "detail/text_layout.h"
#include "detail/ui_frame.h"

namespace bw {

namespace {

// The style fields are public and have no setters, so a change shows only when this copy, taken at
// every layout request, reaches the layout code. The colour is left out: it does not move any
// glyph.
ui::detail::TextStyle styleOf(const Text& t) {
    ui::detail::TextStyle s;
    s.fontSize = t.fontSize;
    s.bold = t.fontStyle == FontStyle::Bold;
    s.alignment = t.alignment;
    s.wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = t.verticalOverflow == VerticalWrapMode::Truncate;
    s.lineSpacing = t.lineSpacing;
    s.bestFit = t.resizeTextForBestFit;
    s.minSize = t.resizeTextMinSize;
    s.maxSize = t.resizeTextMaxSize;
    return s;
}

}  // namespace

Text::Text() : cache_(std::make_unique<ui::detail::TextCache>()) { text_.reserve(64); }
Text::~Text() = default;

void Text::setText(std::string_view s) {
    if (text_ == s) return;
    text_.assign(s.data(), s.size());
}

void Text::setNumber(long long n) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room. It writes no terminator, hence the length taken from res.ptr.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    setText(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

void Text::ensureLayout(UISystem& ui, Vec2 size, int pagePixels) {
    ui::detail::layoutText(*cache_, ui.frame().fonts, text_, styleOf(*this), size, pagePixels);
}

void Text::ensureCurrent() {
    UISystem& ui = UISystem::of(engine());
    // rect() below returns the last layout's result, so the frame is asked to be current first.
    ui.frame().ensure();
    // Reuses the page the cache already has, so that measuring does not undo the choice populate
    // made for the screen scale. Before the first layout there is none, and the font size at scale
    // 1 picks it.
    int page = cache_->pagePixels > 0 ? cache_->pagePixels
                                      : ui::detail::FontFace::pickSize(static_cast<float>(fontSize));
    ensureLayout(ui, rectTransform()->rect().size(), page);
}

int Text::lineCount() {
    ensureCurrent();
    return static_cast<int>(cache_->lines.size());
}

// Leaves the cache alone and measures the text directly. With best fit it answers for the largest
// allowed size, not the one shown.
float Text::preferredWidth() {
    UISystem& ui = UISystem::of(engine());
    return ui::detail::measureUnwrapped(ui.frame().fonts.face(fontStyle == FontStyle::Bold), text_,
                                        resizeTextForBestFit ? resizeTextMaxSize : fontSize);
}

float Text::preferredHeight() {
    ensureCurrent();
    return cache_->blockHeight;
}

// The huge height leaves only the width to limit the layout. The result replaces the label's own
// layout in the cache, until the next call with the real rectangle size lays it out again.
float Text::preferredHeightFor(float width) {
    UISystem& ui = UISystem::of(engine());
    int page = cache_->pagePixels > 0 ? cache_->pagePixels
                                      : ui::detail::FontFace::pickSize(static_cast<float>(fontSize));
    ensureLayout(ui, {width, 1e6f}, page);
    return cache_->blockHeight;
}

int Text::shownFontSize() {
    ensureCurrent();
    return cache_->shownSize;
}

int Text::glyphCount() {
    ensureCurrent();
    return static_cast<int>(cache_->quads.size());
}

Rect Text::glyphRect(int i) {
    ensureCurrent();
    if (i < 0 || i >= static_cast<int>(cache_->quads.size())) return {};
    Rect r = rectTransform()->rect();
    const Rect& b = cache_->quads[static_cast<size_t>(i)].box;
    // Quad boxes count from the rectangle's bottom-left corner, while the element's space has its
    // origin at the pivot. In a 100 wide label with a centred pivot, r.x is -50, so a box at 10
    // lands at -40.
    return Rect(r.x + b.x, r.y + b.y, b.width, b.height);
}

float Text::caretOffset(size_t bytes) {
    ensureCurrent();
    UISystem& ui = UISystem::of(engine());
    ui::detail::FontFace& face = ui.frame().fonts.face(fontStyle == FontStyle::Bold);
    int size = cache_->shownSize > 0 ? cache_->shownSize : fontSize;
    std::string_view all(text_);
    // The offset counts bytes, not characters, and one past the end is cut to the text's length.
    float pen = ui::detail::measureAdvance(face, all.substr(0, std::min(bytes, all.size())), size);
    float width = rectTransform()->rect().width;
    float line = ui::detail::measureUnwrapped(face, all, size);
    switch (alignment) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            // With a width of 200, a line of 80 and a pen at 30, centred text gives 60 + 30 = 90,
            // right-aligned text 120 + 30 = 150 and left-aligned text 30. A line wider than the
            // rectangle starts at a negative offset.
            return (width - line) * 0.5f + pen;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return width - line + pen;
        default:
            return pen;
    }
}

int Text::pageFor(float screenScale) const {
    int requested = resizeTextForBestFit ? resizeTextMaxSize : fontSize;
    return ui::detail::FontFace::pickSize(static_cast<float>(requested) * screenScale);
}

void Text::populate(ui::detail::MeshBuilder& m, const Rect& rect, UISystem& ui) {
    int page = pageFor(m.scale());
    ensureLayout(ui, rect.size(), page);
    const ui::detail::TextCache& c = *cache_;
    // Recorded before the early return, so a label without glyphs can also count as unchanged in
    // sameShape.
    builtLayout_ = c.generation;
    builtPage_ = page;
    if (!c.page || c.quads.empty()) return;
    m.useImage(c.page->image, true);
    m.setColor(color);
    for (const auto& q : c.quads)
        m.quad(Rect(rect.x + q.box.x, rect.y + q.box.y, q.box.width, q.box.height), q.uv);
}

void Text::undrawn(UISystem& ui) {
    ui::detail::FontLibrary& fonts = ui.frame().fonts;
    if (!fonts.loaded()) fonts.face(fontStyle == FontStyle::Bold);
}

bool Text::sameShape(const Rect& rect, UISystem& ui) {
    // The screen map is unchanged (the UI compares it first), so the page size is too unless the font
    // size changed, and that changes the style: any change of the text, the style or the rectangle's
    // size lays the text out again, and a new layout means new geometry.
    if (builtPage_ <= 0) return false;
    ensureLayout(ui, rect.size(), builtPage_);
    return cache_->generation == builtLayout_;
}

void Text::fields(Fields<Text>& f) {
    Graphic::fields(f);
    f("text", &Text::text_);
    f("fontSize", &Text::fontSize);
    f("fontStyle", &Text::fontStyle,
      {{"Normal", static_cast<int>(FontStyle::Normal)}, {"Bold", static_cast<int>(FontStyle::Bold)}});
    // These numbers follow the order of TextAnchor's values and must change with it.
    f("alignment", &Text::alignment,
      {{"UpperLeft", 0},
       {"UpperCenter", 1},
       {"UpperRight", 2},
       {"MiddleLeft", 3},
       {"MiddleCenter", 4},
       {"MiddleRight", 5},
       {"LowerLeft", 6},
       {"LowerCenter", 7},
       {"LowerRight", 8}});
    f("horizontalOverflow", &Text::horizontalOverflow,
      {{"Wrap", static_cast<int>(HorizontalWrapMode::Wrap)},
       {"Overflow", static_cast<int>(HorizontalWrapMode::Overflow)}});
    f("verticalOverflow", &Text::verticalOverflow,
      {{"Truncate", static_cast<int>(VerticalWrapMode::Truncate)},
       {"Overflow", static_cast<int>(VerticalWrapMode::Overflow)}});
    f("lineSpacing", &Text::lineSpacing);
    f("resizeTextForBestFit", &Text::resizeTextForBestFit);
    f("resizeTextMinSize", &Text::resizeTextMinSize);
    f("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

}  // namespace bw
