// SDL opened on first use: a headless world never opens it, a library that cannot serve gives a
// reason naming it, and the real one gives every function.
#include "platform/sdl/sdl.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

using namespace bw;

namespace {

// First in this file: within one process the library, once opened, stays open.
TEST(Sdl, AHeadlessWorldPlaysWithoutOpeningTheLibrary) {
    test::WorldOptions o;
    o.content = test::Content::Game;
    o.gameSounds = true;
    o.device = true;
    test::TestWorld world(o);
    ASSERT_TRUE(world.engine().LoadSceneNow("MainMenu"));
    world.engine().stepFrames(30);
    EXPECT_EQ(sdl::loaded(), nullptr);
}

TEST(Sdl, ALibraryThatCannotServeIsRefusedWithTheReason) {
    struct Case {
        const char* file;
        const char* reason;  // part of the message
    } cases[] = {
        {"libno-such-sdl.so.0", "cannot load SDL (libno-such-sdl.so.0"},
        // Loads, but holds none of SDL's functions: the first one missing is named.
        {"libc.so.6", "cannot load SDL (libc.so.6 has no SDL_GetError)"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(sdl::open(c.file, why), nullptr) << c.file;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.file << ": " << why;
    }
}

TEST(Sdl, TheInstalledLibraryGivesEveryFunctionOnce) {
    std::string why;
    const sdl::Api* api = sdl::load(&why);
    ASSERT_NE(api, nullptr) << why;
    EXPECT_EQ(sdl::loaded(), api);
    EXPECT_EQ(sdl::load(), api);
#define BW_SDL_CHECK(name) EXPECT_NE(api->name, nullptr) << #name;
    BW_SDL_FUNCTIONS(BW_SDL_CHECK)
#undef BW_SDL_CHECK
    EXPECT_EQ(api->SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
