/*
 * Moves an SQLite store out of the way under a dated name, or deletes it, handling the main file
 * and its companions together. moveAside renames the main file first, then each companion that
 * exists, and stops at the first failure, which ec reports. removeStore ignores errors.
 */
#include "store_files.h"

#include <filesystem>

namespace bw::prefs::detail {

namespace fs = std::filesystem;

std::string timestamp(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::string moveAside(const std::string& path, std::time_t when, std::error_code& ec) {
    const std::string base = path + ".corrupt-" + timestamp(when);
    // Two bad files within the same second must not overwrite each other.
    auto taken = [](const std::string& name) {
        std::error_code e;
        // Tests the link itself, not its target, so a dangling link also counts as taken.
        if (fs::exists(fs::symlink_status(name, e))) return true;
        for (const char* suffix : kCompanionSuffixes)
            if (fs::exists(fs::symlink_status(name + suffix, e))) return true;
        return false;
    };
    std::string target = base;
    // With base and base-1 both in use, this ends at base-2.
    for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);

    ec.clear();
    std::error_code e;
    if (fs::exists(fs::symlink_status(path, e))) {
        fs::rename(path, target, ec);
        if (ec) return target;
    }
    for (const char* suffix : kCompanionSuffixes) {
        if (!fs::exists(fs::symlink_status(path + suffix, e))) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) return target;
    }
    return target;
}

void removeStore(const std::string& path) {
    std::error_code e;
    fs::remove(path, e);
    for (const char* suffix : kCompanionSuffixes) fs::remove(path + suffix, e);
}

}  // namespace bw::prefs::detail
