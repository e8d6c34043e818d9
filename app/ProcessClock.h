// How long the process has been running: from when the system started it, not from main, so that a
// start-up figure includes loading the program and its libraries.
#pragma once

#include <optional>
#include <string_view>

// Seconds since the process started, from the kernel's start time in /proc/self/stat (counted in
// clock ticks, 10 ms on Linux: the figure is never less than the truth, at most a tick more).
// Nothing when that cannot be read.
std::optional<double> secondsSinceProcessStart();

// The start time field (clock ticks after boot) of a /proc/<pid>/stat line; nothing when the line
// does not have one. The program name in parentheses may hold spaces and parentheses of its own.
std::optional<unsigned long long> startTicksOfStatLine(std::string_view line);
