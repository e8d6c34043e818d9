// Dropping a library's code pages: after the drop next to nothing of its code is resident, the
// relocated data stays, and its functions still run (their pages map back from the file).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/code_pages.h"
#include "tests/support/test_support.h"

namespace bw {
namespace {

using test::Resident;
using test::residentOf;

// libavutil (installed with FFmpeg for the video player), loaded fresh with its dependencies.
TEST(CodePages, DroppedCodeLeavesMemoryAndStillRuns) {
#if !defined(__linux__) || defined(__ANDROID__)
    GTEST_SKIP() << "Linux only";
#endif
    const std::vector<std::string> before = loadedLibraries();
    ASSERT_FALSE(before.empty());
    const bool hadFfmpeg = std::any_of(before.begin(), before.end(), [](const std::string& p) {
        return p.find("libavutil") != std::string::npos;
    });
    if (hadFfmpeg) GTEST_SKIP() << "libavutil is loaded already";
    void* lib = dlopen("libavutil.so.57", RTLD_NOW | RTLD_LOCAL);
    if (!lib) GTEST_SKIP() << "no libavutil here: " << dlerror();
    auto version = reinterpret_cast<unsigned (*)()>(dlsym(lib, "avutil_version"));
    ASSERT_NE(version, nullptr);
    const unsigned expected = version();

    const CodePages fresh = CodePages::loadedSince(before);
    EXPECT_GT(fresh.bytes(), CodePages::ofLibraries("libavutil").bytes()) << "its dependencies too";
    EXPECT_GT(CodePages::ofLibraries("libavutil").bytes(), 100000u);
    EXPECT_TRUE(CodePages::loadedSince(loadedLibraries()).empty());
    const Resident data = residentOf("libavutil", "r--p");
    ASSERT_GE(residentOf("libavutil", "r-xp").rss, 0);
    fresh.drop();
    EXPECT_LT(residentOf("libavutil", "r-xp").rss, 64) << "KB of its code resident after the drop";
    EXPECT_EQ(residentOf("libavutil", "r-xp").privateDirty, 0);
    EXPECT_EQ(residentOf("libavutil", "r--p").privateDirty, data.privateDirty) << "the relocated data stays";
    EXPECT_EQ(version(), expected) << "the code maps back and runs";
    dlclose(lib);
}

TEST(CodePages, DroppingAllCodeLeavesTheProgramRunning) {
#if !defined(__linux__) || defined(__ANDROID__)
    GTEST_SKIP() << "Linux only";
#endif
    const CodePages all = CodePages::ofEverything();
    EXPECT_GT(all.bytes(), CodePages::ofLibraries("libc.so").bytes()) << "the program and every library";
    EXPECT_GT(CodePages::ofLibraries("libc.so").bytes(), 0u);
    all.drop();
    // The program's own code, the C++ library's and the C library's all map back as they run.
    std::vector<std::string> words{"pear", "apple", "fig"};
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words.front() + std::to_string(words.size()), "apple3");
    EXPECT_TRUE(CodePages::loadedSince(loadedLibraries()).empty());
}

}  // namespace
}  // namespace bw
