// The text utilities and the phone bridge.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "menu/pages/Utils_bs.h"
#include "menu/pages/bstools.h"

namespace {

// Checks the text helpers of Utils_bs and the installed-app query of bstools by calling them
// directly, with no scene or engine behind them. Two parameterised suites run pairs of input and
// expected text through toStringFast and getEscapedString. The plain tests between and after them
// hold on to references returned by toStringFast, because how long such a text stays valid is part
// of what callers rely on.
struct NumberCase {
    int value;
    const char* text;
};

class ToStringFastTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ToStringFastTest, GivesTheDecimalText) {
    EXPECT_EQ(Utils_bs::toStringFast(GetParam().value), GetParam().text);
}

// The values sit on both sides of zero and of 300, where the source of the text changes. INT_MIN
// is included because it has no positive int counterpart, so a conversion that simply negates its
// input would overflow.
INSTANTIATE_TEST_SUITE_P(InsideAndOutsideTheTable, ToStringFastTest,
                         ::testing::Values(NumberCase{0, "0"}, NumberCase{1, "1"}, NumberCase{9, "9"},
                                           NumberCase{10, "10"}, NumberCase{99, "99"}, NumberCase{100, "100"},
                                           NumberCase{299, "299"}, NumberCase{300, "300"},
                                           NumberCase{301, "301"}, NumberCase{1000, "1000"},
                                           NumberCase{-1, "-1"}, NumberCase{-5, "-5"},
                                           NumberCase{-300, "-300"}, NumberCase{INT_MAX, "2147483647"},
                                           NumberCase{INT_MIN, "-2147483648"}));

TEST(ToStringFast, EveryNumberOfTheTableMatchesTheOrdinaryConversion) {
    for (int v = -20; v <= 400; ++v) ASSERT_EQ(Utils_bs::toStringFast(v), std::to_string(v)) << v;
}

TEST(ToStringFast, TableTextsAreTheSameTextsEveryTime) {
    // A reference is kept, not a copy, so that the address can be compared after the other calls.
    const std::string& first = Utils_bs::toStringFast(42);
    for (int v = 1; v <= 300; ++v) Utils_bs::toStringFast(v);
    for (int v = 301; v < 400; ++v) Utils_bs::toStringFast(v);
    EXPECT_EQ(&Utils_bs::toStringFast(42), &first) << "built once, never rebuilt";
    EXPECT_EQ(first, "42");
}

TEST(ToStringFast, TextsOutsideTheTableLastForTheDocumentedNumberOfCalls) {
    const std::string& kept = Utils_bs::toStringFast(-7);
    // The kept text takes one place itself, hence the minus one.
    for (int i = 0; i < Utils_bs::kScratchTexts - 1; ++i) Utils_bs::toStringFast(1000 + i);
    EXPECT_EQ(kept, "-7") << "still valid after kScratchTexts - 1 more texts outside the table";
    // Two texts outside the table in one expression both hold.
    EXPECT_EQ(Utils_bs::toStringFast(-1) + ":" + Utils_bs::toStringFast(-2), "-1:-2");
    // One text from the table and one from outside it, joined in a single expression.
    EXPECT_EQ(Utils_bs::toStringFast(12) + "/" + Utils_bs::toStringFast(500), "12/500");
}

struct EscapeCase {
    const char* in;
    const char* out;
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, ReplacesTheFiveXmlCharacters) {
    EXPECT_EQ(Utils_bs::getEscapedString(GetParam().in), GetParam().out);
}

// An ampersand is replaced even where it already begins an entity, so escaping a text twice
// changes it twice. Multi-byte UTF-8 characters pass through byte for byte.
INSTANTIATE_TEST_SUITE_P(Characters, EscapeTest,
                         ::testing::Values(EscapeCase{"", ""}, EscapeCase{"plain text 123", "plain text 123"},
                                           EscapeCase{"a<b&c", "a&lt;b&amp;c"}, EscapeCase{"&", "&amp;"},
                                           EscapeCase{"<>", "&lt;&gt;"},
                                           EscapeCase{"\"quoted\"", "&quot;quoted&quot;"},
                                           EscapeCase{"it's", "it&apos;s"}, EscapeCase{"&amp;", "&amp;amp;"},
                                           EscapeCase{"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},
                                           EscapeCase{"?alt=media&token=1", "?alt=media&amp;token=1"}));

TEST(Escape, KeepsEmbeddedNulls) {
    // The explicit length keeps the null and what follows it; a plain literal would end at "a".
    // The result has 6 characters: "a", the null and the four of "&lt;".
    std::string in("a\0<", 3);
    EXPECT_EQ(Utils_bs::getEscapedString(in), std::string("a\0&lt;", 6));
}

TEST(Bstools, AnAppThatIsNotInstalledReadsAsNotInstalled) {
    EXPECT_FALSE(bstools::isInstalled("com.example.not.installed"));
    EXPECT_FALSE(bstools::isInstalled(""));
    bstools::Share2020("https://example.com", "text");  // no share sheet, no effect
}

}  // namespace
