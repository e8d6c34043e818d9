// The process's age, read from the kernel's start time rather than counted from main.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/ProcessClock.h"

namespace {

// Fields 3-21 of a stat line, then the start time (22) and a few more.
const std::string kMiddle = " S 1 1234 1234 0 -1 4194560 1543 0 0 0 12 3 0 0 20 0 4 0 ";

TEST(ProcessClock, StartTicksComeFromTheFieldAfterTheProgramName) {
    struct Case {
        const char* what;
        std::string line;
        std::optional<unsigned long long> ticks;
    };
    // The program name may itself hold spaces and parentheses, so the fields have to be counted
    // from the last closing parenthesis: in "(a) b (c) 5)" an earlier one would shift the count.
    // "12x4" must give no value at all rather than 12.
    const Case cases[] = {
        {"a plain name", "4321 (brindlewick)" + kMiddle + "987654 123 456\n", 987654},
        {"a name with spaces and parentheses", "4321 (a) b (c) 5)" + kMiddle + "42 1 2", 42},
        {"the start time last on the line", "7 (x)" + kMiddle + "1000", 1000},
        {"no closing parenthesis", "4321 (brindlewick" + kMiddle + "987654 1", std::nullopt},
        {"cut short before the start time", "4321 (brindlewick) S 1 1234", std::nullopt},
        {"not a number", "4321 (brindlewick)" + kMiddle + "12x4 5", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(startTicksOfStatLine(c.line), c.ticks) << c.what;
}

TEST(ProcessClock, TheProcessIsOlderThanWhatItWaits) {
    std::optional<double> before = secondsSinceProcessStart();
    // Stops here without a value, since the next line reads through the optional.
    ASSERT_TRUE(before.has_value());
    EXPECT_GE(*before, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::optional<double> after = secondsSinceProcessStart();
    ASSERT_TRUE(after.has_value());
    // The sleep lasts at least 30 ms; the bound is 1 ms lower to leave room for rounding.
    EXPECT_GE(*after - *before, 0.029);
}

}  // namespace
