// The files that make up one SQLite store on disk, and moving an unreadable one out of the way.
#pragma once

#include <ctime>
#include <string>
#include <system_error>

namespace bw::prefs::detail {

// The files SQLite keeps next to the main one.
inline constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// "YYYYMMDD-HHMMSS" in local time.
std::string timestamp(std::time_t when);

// Renames path to path.corrupt-YYYYMMDD-HHMMSS (adding -1, -2, ... when that name is taken), and
// each companion file to the same name with its suffix. Returns the new name of the main file.
std::string moveAside(const std::string& path, std::time_t when, std::error_code& ec);

// Removes path and its companion files, where they exist.
void removeStore(const std::string& path);

}  // namespace bw::prefs::detail
