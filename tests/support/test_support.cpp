/*
 * Makes and removes the tests' temporary folders, and gathers an engine's log lines by taking over
 * its log sink, so that a test can search them afterwards.
 */
#include "test_support.h"

#include <unistd.h>

#include <random>

namespace bw::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("brindlewick-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
        // False for a folder that already exists, so another run's folder is never taken over; the
        // next random name is tried.
        if (std::filesystem::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture(Engine& e, LogLevel level) {
    e.log().setLevel(level);
    // The text is copied because a string_view does not own its characters.
    e.log().setSink([this](LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

size_t LogCapture::count(std::string_view text) const {
    size_t n = 0;
    for (auto& [l, s] : lines)
        if (s.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace bw::test
