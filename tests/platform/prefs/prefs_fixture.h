// A settings store in a fresh temporary folder, with the engine's log captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/prefs/prefs.h"
#include "tests/support/test_support.h"

namespace bw::test {

struct PrefsTest : ::testing::Test {
    Engine engine;
    LogCapture log{engine};
    TempDir dir;
    std::unique_ptr<Prefs> prefs;

    std::unique_ptr<Prefs> openStore() { return Prefs::open(dir.str(), engine.log()); }
    void SetUp() override { prefs = openStore(); }
    // Closes the store (committing what is pending) and opens it again from the file.
    Prefs& reopen() {
        prefs.reset();
        prefs = openStore();
        return *prefs;
    }
    std::string dbPath() const { return (dir.path() / "prefs.db").string(); }
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace bw::test
