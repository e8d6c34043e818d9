#include "ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <string>

std::optional<unsigned long long> startTicksOfStatLine(std::string_view line) {
    // "pid (name) state ppid ...": the fields after the name's closing parenthesis start at the
    // third; the start time is the 22nd.
    size_t close = line.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(close + 1);
    constexpr int kStartField = 22, kFirstAfterName = 3;
    int field = kFirstAfterName - 1;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && rest[i] == ' ') ++i;
        size_t end = rest.find(' ', i);
        if (end == std::string_view::npos) end = rest.size();
        if (end == i) break;
        if (++field == kStartField) {
            unsigned long long ticks = 0;
            auto [p, ec] = std::from_chars(rest.data() + i, rest.data() + end, ticks);
            if (ec != std::errc() || p != rest.data() + end) return std::nullopt;
            return ticks;
        }
        i = end;
    }
    return std::nullopt;
}

std::optional<double> secondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    std::optional<unsigned long long> ticks = startTicksOfStatLine(line);
    long perSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    // The kernel counts the start time on the boot clock (suspended time included).
    if (!ticks || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    double started = static_cast<double>(*ticks) / static_cast<double>(perSecond);
    double seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
    return seconds >= 0 ? std::optional<double>(seconds) : std::nullopt;
}
