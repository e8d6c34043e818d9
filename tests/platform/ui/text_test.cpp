// Text labels: UTF-8, the glyphs the fonts have, wrapping, alignment, best fit and truncation.
#include <algorithm>
#include <tuple>

#include "platform/ui/detail/font_library.h"
#include "platform/ui/detail/utf8.h"
#include "ui_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// The bytes are a C string, so a case ends at its first zero byte and cannot contain one.
struct Utf8Case {
    const char* bytes;
    std::vector<uint32_t> codes;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, GivesCodePointsAndReplacesWhatIsMalformed) {
    std::string_view s = GetParam().bytes;
    std::vector<uint32_t> got;
    // The decoder moves i forward itself. It has to advance by at least one byte on malformed
    // input too, or this loop would never end.
    for (size_t i = 0; i < s.size();) got.push_back(ui::detail::decodeUtf8(s, i));
    EXPECT_EQ(got, GetParam().codes);
}

// Malformed input gives one replacement for each rejected byte, and decoding resumes at the next.
// In E2 82 x the lead byte lacks its third byte, so E2 and 82 are replaced one by one and the x
// survives. ED A0 80 would encode a surrogate, which UTF-8 does not allow, hence three
// replacements.
INSTANTIATE_TEST_SUITE_P(
    Strings, Utf8Decoding,
    ::testing::Values(
        Utf8Case{"A", {0x41}}, Utf8Case{"ü", {0xFC}}, Utf8Case{"–", {0x2013}}, Utf8Case{"✓", {0x2713}},
        Utf8Case{"×", {0xD7}}, Utf8Case{"€", {0x20AC}},
        Utf8Case{"Grüße – 5 € ✓",
                 {'G', 'r', 0xFC, 0xDF, 'e', ' ', 0x2013, ' ', '5', ' ', 0x20AC, ' ', 0x2713}},
        Utf8Case{"\xF0\x9F\x9A\x8C", {0x1F68C}},           // a four-byte one
        Utf8Case{"\xC3", {ui::detail::kReplacementChar}},  // cut off
        Utf8Case{"\xE2\x82x", {ui::detail::kReplacementChar, ui::detail::kReplacementChar, 'x'}},
        Utf8Case{"\xC0\xAF", {ui::detail::kReplacementChar, ui::detail::kReplacementChar}},  // overlong
        Utf8Case{"\xED\xA0\x80",
                 {ui::detail::kReplacementChar, ui::detail::kReplacementChar, ui::detail::kReplacementChar}},
        Utf8Case{"\x80", {ui::detail::kReplacementChar}}));

TEST(Fonts, BothFacesHaveTheLabelsCharacters) {
    Engine e;
    ui::detail::FontLibrary fonts(UIOptions{}.regularFont, UIOptions{}.boldFont, e.log());
    for (bool bold : {false, true}) {
        ui::detail::FontFace& f = fonts.face(bold);
        // This stops the test early, as the character checks would say nothing about a face that
        // did not load.
        ASSERT_TRUE(f.ok());
        // A drawable character comes back unchanged and one that is not becomes a question mark,
        // so equality shows that no fallback took place.
        for (uint32_t cp : {0xFCu, 0x2013u, 0x2713u, 0xD7u, 0x20ACu, 0xE9u, 0x2605u, 0x25B6u})
            EXPECT_EQ(f.drawable(cp), cp) << std::hex << cp << (bold ? " bold" : "");
        EXPECT_EQ(f.drawable(0x4E2D), static_cast<uint32_t>('?'));  // outside the packed ranges
    }
}

TEST(Fonts, APageDrawnOnSeveralThreadsIsTheOneDrawnOnOne) {
    Engine e;
    for (bool bold : {false, true}) {
        ui::detail::FontFace one, several;
        const std::string& file = bold ? UIOptions{}.boldFont : UIOptions{}.regularFont;
        ASSERT_TRUE(one.load(file, e.log()));
        ASSERT_TRUE(several.load(file, e.log()));
        // The worker counts are set before the first page is requested, so that they apply to the
        // drawing of both sizes.
        one.setPackWorkers(1);
        several.setPackWorkers(4);
        for (int size : {16, 64}) {
            SCOPED_TRACE((bold ? "bold " : "regular ") + std::to_string(size));
            const ui::detail::AtlasPage& a = one.page(size);
            const ui::detail::AtlasPage& b = several.page(size);
            ASSERT_EQ(a.image->width, b.image->width);
            ASSERT_EQ(a.image->height, b.image->height);
            // The comparison is byte for byte, so the split of work between threads may not shift
            // or blend a single pixel.
            EXPECT_TRUE(a.image->rgba == b.image->rgba);
            // Two blank pages would be equal as well, so at least one byte has to be set.
            EXPECT_TRUE(
                std::any_of(a.image->rgba.begin(), a.image->rgba.end(), [](uint8_t v) { return v > 0; }));
            for (uint32_t cp : {0x41u, 0xFCu, 0x2013u, 0x2713u, 0x20ACu, 0x25B6u}) {
                const ui::detail::PackedGlyph* ga = one.glyph(a, cp);
                const ui::detail::PackedGlyph* gb = several.glyph(b, cp);
                ASSERT_TRUE(ga && gb);
                // Tying the fields compares position in the page and placement around the pen in
                // one check. The glyph tables must agree as well as the pixels, or text would
                // sample the wrong part of an identical image.
                EXPECT_EQ(std::tie(ga->u0, ga->v0, ga->u1, ga->v1, ga->x0, ga->y0, ga->x1, ga->y1),
                          std::tie(gb->u0, gb->v0, gb->u1, gb->v1, gb->x0, gb->y0, gb->x1, gb->y1))
                    << std::hex << cp;
                EXPECT_GT(ga->u1, ga->u0) << std::hex << cp;
            }
        }
    }
}

TEST(Fonts, AMissingFontFileIsLoggedAndTextDrawsNothing) {
    Engine e;
    test::LogCapture log(e);
    UIOptions o;
    // Both faces get the missing file, so neither can stand in for the other.
    o.regularFont = o.boldFont = "/nonexistent/font.ttf";
    auto* ui = e.addSystem(std::make_unique<UISystem>(e, o));
    SceneObject* c = e.CreateObject("Canvas");
    c->AddComponent<Canvas>();
    SceneObject* l = e.CreateObject("Label", &c->transform());
    l->AddComponent<Text>()->setText("Hello");
    e.stepFrames(2);
    EXPECT_TRUE(log.contains("cannot read the font /nonexistent/font.ttf"));
    // The label has text and an active canvas, so the empty list comes from the missing font. The
    // frames still have to run to their end.
    EXPECT_TRUE(e.shared().ui.vertices.empty());
    (void)ui;
}

struct TextFixture : UiFixture {
    // Builds a label in the middle of the canvas, so its own space runs from minus half to plus
    // half of the size. The layout at the end gives the rectangle its size before a test asks for
    // lines or glyphs, which wrapping and alignment depend on.
    Text* label(const std::string& s, Vec2 size, TextAnchor align = TextAnchor::UpperLeft,
                int fontSize = 20) {
        SceneObject* o = box("Label", {0, 0}, size, nullptr, false);
        auto* t = o->AddComponent<Text>();
        t->setText(s);
        t->fontSize = fontSize;
        t->alignment = align;
        ui->layoutNow();
        return t;
    }
    // Left, bottom, right and top of all glyphs, in the label's own space.
    static Rect inkOf(Text* t) {
        // The limits start inverted so that the first glyph replaces all four. With no glyphs they
        // stay that way and the width comes out as about -2e9, so callers need a label that draws
        // something.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < t->glyphCount(); ++i) {
            Rect g = t->glyphRect(i);
            x0 = std::min(x0, g.x);
            y0 = std::min(y0, g.y);
            x1 = std::max(x1, g.xMax());
            y1 = std::max(y1, g.yMax());
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

TEST_F(TextFixture, TheLabelsCharactersAllDrawAsGlyphs) {
    // Five characters in thirteen bytes, so a count made by bytes would be wrong.
    Text* t = label("ü–✓×€", {300, 60});
    EXPECT_EQ(t->glyphCount(), 5);
    // The counts are read right after setText(), with no layout call between, so they have to
    // reflect the new text at once.
    t->setText("a b\nc");
    EXPECT_EQ(t->glyphCount(), 3);  // spaces and line breaks take room but draw nothing
    EXPECT_EQ(t->lineCount(), 2);
}

TEST_F(TextFixture, WrapsAtSpacesWithinTheWidthAndBreaksLongWords) {
    Text* t = label("one two three four five six seven", {120, 300});
    // A lower bound and not an exact number, because where the lines break depends on the font's
    // widths.
    EXPECT_GE(t->lineCount(), 3);
    Rect ink = inkOf(t);
    EXPECT_LE(ink.xMax(), 60.5f);  // the rectangle spans -60..60
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Changing the mode has to take effect on the next query. The single line then runs past the
    // right edge at 60.
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_GT(inkOf(t).xMax(), 60);
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->setText("Supercalifragilistic");
    EXPECT_GE(t->lineCount(), 2);
    EXPECT_LE(inkOf(t).xMax(), 60.5f);
    // The word has 20 letters and no space to break at. All of them must remain, and no hyphen may
    // be added.
    EXPECT_EQ(t->glyphCount(), 20);
}

TEST_F(TextFixture, AlignsHorizontallyAndVerticallyInTheRectangle) {
    // The rectangle spans -150..150 by -50..50.
    struct Case {
        TextAnchor a;
        float x;  // expected middle of the ink horizontally
        int row;  // 0 upper, 1 middle, 2 lower
    };
    // In x, -1, 0 and 1 stand for left, middle and right. They choose which edge is checked below
    // and are not coordinates.
    const Case cases[] = {{TextAnchor::UpperLeft, -1, 0},  {TextAnchor::MiddleCenter, 0, 1},
                          {TextAnchor::LowerRight, 1, 2},  {TextAnchor::UpperCenter, 0, 0},
                          {TextAnchor::MiddleLeft, -1, 1}, {TextAnchor::LowerCenter, 0, 2}};
    for (const Case& c : cases) {
        Text* t = label("Wide label", {300, 100}, c.a, 24);
        Rect ink = inkOf(t);
        if (c.x < 0) {
            EXPECT_NEAR(ink.x, -150, 3) << static_cast<int>(c.a);
        }
        if (c.x == 0) {
            EXPECT_NEAR(ink.center().x, 0, 1.5f) << static_cast<int>(c.a);
        }
        if (c.x > 0) {
            EXPECT_NEAR(ink.xMax(), 150, 3) << static_cast<int>(c.a);
        }
        if (c.row == 0) {
            // The top of the ink may lie between 40 and 50: a line's box is taller than its
            // letters, so some space remains above them. The lower row allows -50 to -38 for the
            // same reason.
            EXPECT_NEAR(ink.yMax(), 50 - 5, 5) << static_cast<int>(c.a);
        }
        if (c.row == 1) {
            EXPECT_NEAR(ink.center().y, 0, 4) << static_cast<int>(c.a);
        }
        if (c.row == 2) {
            EXPECT_NEAR(ink.y, -50 + 6, 6) << static_cast<int>(c.a);
        }
        // Each round adds another label in the same place, so the finished one is switched off
        // before the next is made.
        t->gameObject()->SetActive(false);
    }
}

TEST_F(TextFixture, BestFitChoosesTheLargestSizeThatFits) {
    Text* t = label("A label that has to shrink to fit", {200, 60});
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 60;
    // The chosen size is kept in a variable, since the next step turns best fit off and measures
    // with a plain font size instead.
    int size = t->shownFontSize();
    EXPECT_LT(size, 60);
    EXPECT_GE(size, 8);
    // The small allowance over the rectangle's height of 60 absorbs float rounding.
    EXPECT_LE(t->preferredHeight(), 60.01f);
    t->fontSize = size + 1;
    t->resizeTextForBestFit = false;
    EXPECT_GT(t->preferredHeight(), 60);  // one size up would not have fitted
}

TEST_F(TextFixture, TruncateDropsTheLinesThatDoNotFit) {
    Text* t = label("first\nsecond\nthird", {200, 30});
    // All three lines count at first although 30 units cannot hold them, because text may overflow
    // vertically until told otherwise.
    EXPECT_EQ(t->lineCount(), 3);
    t->verticalOverflow = VerticalWrapMode::Truncate;
    EXPECT_EQ(t->lineCount(), 1);
    // The five letters left are those of "first": lines are dropped from the end, and whole.
    EXPECT_EQ(t->glyphCount(), 5);
}

TEST_F(TextFixture, TextDrawsFromAGlyphPageSizedForTheScreen) {
    setScreen(1920, 1080);
    Text* t = label("Coins", {300, 60}, TextAnchor::MiddleCenter, 32);
    t->color = Color{1, 0.9f, 0.2f, 1};
    engine.stepFrames(1);
    const DrawList2D& dl = drawList();
    // One command for the label means that its glyphs share one page and are drawn together.
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_TRUE(dl.commands[0].alphaTexture);
    EXPECT_NE(dl.commands[0].image->name.find("@48"), std::string::npos);  // 32 x 1.5 px
    // Four vertices for each of the five letters, so nothing but glyphs is in the list. The colour
    // travels in the vertices, which lets labels of different colours use the same page.
    EXPECT_EQ(dl.vertices.size(), 5u * 4u);
    EXPECT_EQ(dl.vertices[0].rgba, packColor(Color{1, 0.9f, 0.2f, 1}));
    t->fontStyle = FontStyle::Bold;
    // The style change shows after another frame, which builds the draw list anew from the bold
    // face's page.
    engine.stepFrames(1);
    EXPECT_NE(drawList().commands[0].image->name.find("Bold"), std::string::npos);
}

TEST_F(TextFixture, SetNumberWritesDecimals) {
    Text* t = label("", {100, 30});
    // A negative number tests the sign and the order of the digits. Zero is tested apart because a
    // loop that takes off digits until nothing is left would write none for it.
    t->setNumber(-1234567);
    EXPECT_EQ(t->text(), "-1234567");
    t->setNumber(0);
    EXPECT_EQ(t->text(), "0");
}

}  // namespace
