// Helpers shared by the tests: a temporary folder and a log capture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace bw::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Collects every line an engine logs.
struct LogCapture {
    explicit LogCapture(Engine& e, LogLevel level = LogLevel::Debug);
    std::vector<std::pair<LogLevel, std::string>> lines;
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
};

}  // namespace bw::test
