#include "test_support.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

namespace bw::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("brindlewick-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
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
    e.log().setSink([this](LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

size_t LogCapture::count(std::string_view text) const {
    size_t n = 0;
    for (auto& [l, s] : lines)
        if (s.find(text) != std::string::npos) ++n;
    return n;
}

Resident residentOf(const std::string& library, const std::string& perms) {
    std::ifstream smaps("/proc/self/smaps");
    Resident r;
    std::string line;
    bool in = false;
    while (std::getline(smaps, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            in = second == perms && line.find(library) != std::string::npos;
            if (in && r.rss < 0) r.rss = 0;
        } else if (in && first == "Rss:") {
            r.rss += std::stol(second);
        } else if (in && first == "Private_Dirty:") {
            r.privateDirty += std::stol(second);
        }
    }
    return r;
}

}  // namespace bw::test
