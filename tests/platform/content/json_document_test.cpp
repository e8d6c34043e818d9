// The content loader's one-pass JSON reader: where it reads a text, it holds what nlohmann::json holds
// for it (kinds, numbers bit for bit, members in nlohmann's order); the rest it leaves to nlohmann.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/detail/json_document.h"

using bw::content::detail::JsonDocument;
using bw::content::detail::JsonValue;

namespace {

// The nesting limit passed to each readFast call below. The two nested cases pin it from both
// sides: 100 open brackets are still read, 101 are turned down.
constexpr size_t kDepth = 100;

struct ReadCase {
    // Doubles as the test's name once the generator at the end of the table has cleaned it, so two
    // cases must not differ in punctuation alone.
    const char* name;
    // A std::string and not a char pointer, so that a case can hold a zero byte with its length
    // kept.
    std::string text;
    bool fast;  // read in one pass; otherwise left to nlohmann (which may or may not take it)
};

// nested(3) gives [[[]]]: the levels count the brackets, and the innermost array is empty.
std::string nested(int levels) {
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

class FastReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FastReading, HoldsWhatNlohmannHoldsOrLeavesTheText) {
    const ReadCase& c = GetParam();
    auto doc = JsonDocument::readFast(c.text, kDepth);
    ASSERT_EQ(doc.has_value(), c.fast) << c.name;
    // A text that was turned down ends here. Some of them, such as [01], are not JSON at all, and
    // nlohmann's parse would throw on them.
    if (!doc) return;
    nlohmann::json reference = nlohmann::json::parse(c.text);
    // Compares two documents, one read from the text and one built from nlohmann's value, so
    // member order and number kinds meet in the reader's own form.
    EXPECT_TRUE(doc->root() == JsonDocument::fromJson(reference).root()) << c.name;
    EXPECT_EQ(doc->root().toJson(), reference) << c.name;
    // The dump catches what nlohmann's equality lets pass: there 1 equals 1.0 and 0.0 equals -0.0,
    // but each is written differently.
    EXPECT_EQ(doc->root().toJson().dump(), reference.dump()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FastReading,
    ::testing::Values(
        ReadCase{"whole numbers", R"([0, -0, 7, -7, 123456789012345678, -123456789012345678])", true},
        ReadCase{"fractions and exponents",
                 R"([0.5, -0.25, 1e3, 1E+3, 2.5e-3, 0.1, 3.4028234663852886e38, 5e-324])", true},
        ReadCase{"literals and nesting", R"({"a": [true, false, null, {}, []], "b": {"c": {"d": "e"}}})",
                 true},
        ReadCase{"members sorted by name", R"({"zeta": 1, "alpha": 2, "Mid": 3, "": 4, "alphabet": 5})",
                 true},
        ReadCase{"escapes", R"(["a\"b", "back\\slash", "\/", "\b\f\n\r\t", ""])", true},
        ReadCase{"space everywhere", " \n\t{ \r\n\"a\" : [ 1 , 2 ] , \"b\" :\"c\" } \n", true},
        ReadCase{"a lone value", "42", true}, ReadCase{"as deep as allowed", nested(100), true},
        ReadCase{"deeper", nested(101), false}, ReadCase{"19 digits", "1234567890123456789", false},
        ReadCase{"past uint64", "18446744073709551616", false}, ReadCase{"past a double", "1e999", false},
        ReadCase{"below a double", "1e-400", false}, ReadCase{"unicode escape", R"(["\u00e9"])", false},
        ReadCase{"bytes past ASCII", "[\"caf\xC3\xA9\"]", false},
        ReadCase{"a byte order mark", "\xEF\xBB\xBF{}", false},
        ReadCase{"a name twice", R"({"a": 1, "a": 2})", false}, ReadCase{"leading zero", "[01]", false},
        ReadCase{"bare point", "[1.]", false}, ReadCase{"no digits", "[-]", false},
        ReadCase{"plus sign", "[+1]", false}, ReadCase{"point first", "[.5]", false},
        ReadCase{"control character", "[\"a\tb\"]", false}, ReadCase{"unknown escape", R"(["\x"])", false},
        ReadCase{"unclosed", R"({"objects": [ )", false}, ReadCase{"trailing comma", "[1, 2,]", false},
        ReadCase{"text after the value", "{} x", false}, ReadCase{"two values", "1 2", false},
        ReadCase{"nothing", "", false}, ReadCase{"a word", "nul", false},
        ReadCase{"a zero byte", std::string("[1]\0", 4), false}),
    [](const auto& caseInfo) {
        // gtest takes only letters, digits and underscores in these names, so "space everywhere"
        // becomes space_everywhere.
        std::string n = caseInfo.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(JsonDocument, ReadsEveryFileOfTheGamesContentAsNlohmannDoes) {
    const char* dir = std::getenv("BW_CONTENT_DIR");
    ASSERT_TRUE(dir && *dir);
    // Counted so that a directory without any JSON file fails at the end instead of passing with
    // nothing compared.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        auto doc = JsonDocument::readFast(text, kDepth);
        // Falling back to nlohmann counts as a failure here. An empty file also stops at this
        // line, as an empty text is turned down.
        ASSERT_TRUE(doc) << entry.path() << " is not read in one pass";
        EXPECT_TRUE(doc->root() == JsonDocument::fromJson(nlohmann::json::parse(text)).root())
            << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0u);
}

TEST(JsonDocument, MembersAreFoundByNameAndTheDocumentMovesWithItsValues) {
    // "b" is written before "a" on purpose: the first member being "a" below shows that members
    // are held by name and not in text order.
    auto doc = JsonDocument::readFast(R"({"b": [1, "two"], "a": {"x": -3}})", kDepth);
    ASSERT_TRUE(doc);
    JsonDocument moved = std::move(*doc);
    const JsonValue& root = moved.root();
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root.begin()->key, "a");
    const JsonValue* b = root.find("b");
    ASSERT_TRUE(b && b->isArray() && b->size() == 2);
    EXPECT_TRUE((*b)[0].isUnsigned());
    EXPECT_EQ((*b)[1].string(), "two");
    const JsonValue* x = root.find("a")->find("x");
    // The sign decides the kind: 1 above reads as unsigned, -3 as an integer that is not.
    ASSERT_TRUE(x && x->isInteger() && !x->isUnsigned());
    EXPECT_EQ(x->int64(), -3);
    EXPECT_EQ(root.find("c"), nullptr);
    // Asking a value that is no object for a member gives null, the same answer as for a missing
    // name.
    EXPECT_EQ((*b)[0].find("b"), nullptr) << "a number has no members";
}

}  // namespace
