// The program's command line: every value it takes is checked, and a bad one is one message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Takes the arguments by value because argv needs writable characters; the pointers lead into this
// copy, which lives until parseOptions has returned. The program name fills argv[0], which is not
// an option.
Options parse(std::vector<std::string> args) {
    std::vector<char*> argv;
    static char program[] = "brindlewick";
    argv.push_back(program);
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

struct BadCase {
    std::vector<std::string> args;
    const char* message;
};

TEST(Options, BadValuesAreRefusedWithOneMessageEach) {
    // Each range is tried just past its end (12, 10) and far beyond it (99, 42). The long row of
    // nines does not fit in 64 bits, and 1e309 is above the largest double, so both must be
    // refused rather than clamped or wrapped. In the last case each option is fine alone and only
    // the pair is refused.
    const BadCase cases[] = {
        {{"--level", "99"}, "--level expects a level from 0 to 11, got 99"},
        {{"--level", "12"}, "--level expects a level from 0 to 11, got 12"},
        {{"--level", "-1"}, "--level expects a whole number >= 0, got \"-1\""},
        {{"--bus", "42"}, "--bus expects a bus from 0 to 9, got 42"},
        {{"--bus", "10"}, "--bus expects a bus from 0 to 9, got 10"},
        {{"--frames", ""}, "--frames needs a value"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "99999999999999999999999"},
         "--frames expects a whole number >= 0, got \"99999999999999999999999\""},
        {{"--seconds", "inf"}, "--seconds expects a finite number >= 0, got \"inf\""},
        {{"--seconds", "1e309"}, "--seconds expects a finite number >= 0, got \"1e309\""},
        {{"--seconds", "nan"}, "--seconds expects a finite number >= 0, got \"nan\""},
        {{"--seconds", "-2"}, "--seconds expects a finite number >= 0, got \"-2\""},
        {{"--script", ""}, "--script needs a value"},
        {{"--log-level", ""}, "--log-level needs a value"},
        {{"--log-level", "loud"}, "--log-level expects debug, info, warning, error or off"},
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot needs a window to draw the frame: leave out --headless (without a display, run under "
         "scripts/with-xvfb)"},
    };
    for (const BadCase& c : cases) {
        Options o = parse(c.args);
        std::string args;
        // The quotes make an empty argument visible in the failure text.
        for (auto& a : c.args) args += "'" + a + "' ";
        // An assertion, because errors[0] is read next and must exist.
        ASSERT_EQ(o.errors.size(), 1u) << args;
        EXPECT_EQ(o.errors[0], c.message) << args;
    }
}

TEST(Options, TheEndsOfEachRangeAreTaken) {
    Options o = parse({"--level", "11", "--bus", "9", "--seconds", "0.5", "--frames", "0"});
    EXPECT_TRUE(o.errors.empty());
    EXPECT_EQ(o.level, 11);
    EXPECT_EQ(o.bus, 9);
    // 0.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(o.seconds, 0.5);
    EXPECT_EQ(o.frames, 0);
    // The lower ends, and a screenshot without headless mode, which the bad cases refuse only in
    // combination.
    EXPECT_TRUE(parse({"--level", "0", "--bus", "0", "--screenshot", "a.png"}).errors.empty());
}

}  // namespace
