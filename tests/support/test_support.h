// Helpers shared by the tests: a temporary folder, a log capture and what of a library is resident.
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

// Resident kilobytes of this process's mappings of `library` (a part of the path) with permissions
// `perms` ("r-xp"), and the privately written ones among them (from /proc/self/smaps); rss is -1
// when there is no such mapping.
struct Resident {
    long rss = -1, privateDirty = 0;
};
Resident residentOf(const std::string& library, const std::string& perms);

}  // namespace bw::test
