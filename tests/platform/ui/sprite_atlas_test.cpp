// The sprite atlas baked by the build: read instead of painted, identical to the painted one, and
// painted on first use when the file is missing, damaged or made for other sprites.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/ui/ui.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

// Every sprite looked up (so each one is painted when the atlas is not baked): the atlas's pixels.
std::vector<uint8_t> everySpritePainted(SpriteLibrary& lib) {
    // The lookups are made for their side effect, so they must all come before the pixels are
    // read. The pixels are returned as a copy, which stays valid whatever happens to the library
    // later.
    for (const std::string& n : lib.names()) EXPECT_NE(lib.find(n), nullptr) << n;
    return lib.atlas()->rgba;
}

// A file that cannot be opened gives an empty vector, not an error, so callers check the size.
// Binary mode keeps the bytes free of line ending translation.
std::vector<char> bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const std::string& file, const std::vector<char>& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read as soon as the function returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(SpriteAtlas, TheBakedFileHoldsThePaintedAtlas) {
    test::TempDir dir;
    const std::string file = (dir.path() / "sprites.atlas").string();
    ASSERT_TRUE(SpriteLibrary::bake(file));

    SpriteLibrary painted;
    painted.setBakedFile({});
    std::vector<uint8_t> reference = everySpritePainted(painted);
    // Without this check the comparison below could pass by setting the baked file against itself.
    EXPECT_FALSE(painted.fromBakedFile());

    SpriteLibrary baked;
    baked.setBakedFile(file);
    // The version is noted before any sprite is looked up, so that the later comparison shows
    // whether the lookups changed the atlas.
    const uint64_t version = baked.atlas()->version;
    EXPECT_TRUE(baked.fromBakedFile());
    EXPECT_FALSE(baked.atlas()->keepPixels);  // complete: a renderer may drop it once uploaded
    EXPECT_TRUE(everySpritePainted(baked) == reference);
    EXPECT_EQ(baked.atlas()->version, version);  // nothing painted, nothing to upload again
    const Sprite* coin = baked.find("coin");
    const Sprite* same = painted.find("coin");
    ASSERT_TRUE(coin && same);
    // Equal pixels are not enough: the sprite must also be found at the same place in both
    // atlases.
    EXPECT_EQ(coin->uv.x, same->uv.x);
    EXPECT_EQ(coin->uv.y, same->uv.y);
}

// No file is set here, so the library uses its default one. The test therefore depends on what the
// build left on disk, and a failure prints the path it looked at.
TEST(SpriteAtlas, TheBuildBakedOneForTheseSprites) {
    SpriteLibrary lib;
    // The result is dropped. The call makes the library obtain its atlas before it is asked where
    // that came from.
    lib.atlas();
    EXPECT_TRUE(lib.fromBakedFile()) << SpriteLibrary::defaultBakedFile();
}

TEST(SpriteAtlas, AnUnusableFileMeansPaintingOnFirstUse) {
    test::TempDir dir;
    const std::string good = (dir.path() / "good.atlas").string();
    ASSERT_TRUE(SpriteLibrary::bake(good));
    const std::vector<char> bytes = bytesOf(good);
    // The cases below change bytes 0, 8 and 20 and cut one off the end, so a shorter file would
    // put them out of range.
    ASSERT_GT(bytes.size(), 24u);
    SpriteLibrary painted;
    painted.setBakedFile({});
    const std::vector<uint8_t> reference = everySpritePainted(painted);

    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> damage;  // nullptr: no file at all
    };
    // Each case breaks one thing. Flipping a bit with ^ 1 changes the byte whatever it held, and a
    // single byte missing or added is enough to make the file unusable.
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() - 1); }},
        {"longer", [](std::vector<char>& b) { b.push_back(0); }},
        {"another tag", [](std::vector<char>& b) { b[0] = 'X'; }},
        {"other sprites", [](std::vector<char>& b) { b[8] = static_cast<char>(b[8] ^ 1); }},
        {"another height", [](std::vector<char>& b) { b[20] = static_cast<char>(b[20] ^ 1); }},
    };
    for (const Case& c : cases) {
        const std::string file = (dir.path() / (std::string(c.what) + ".atlas")).string();
        // Without a damage function nothing is written, and the path stays free because each case
        // has a file name of its own in a fresh folder.
        if (c.damage) {
            // Damage is done to a copy, so that one case's change does not carry over into the
            // next.
            std::vector<char> b = bytes;
            c.damage(b);
            write(file, b);
        }
        // Also when no renderer wants the pixels: the file is checked all the same.
        for (bool pixels : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (pixels ? "" : ", pixels not wanted"));
            SpriteLibrary lib;
            lib.setBakedFile(file);
            lib.setPixelsWanted([pixels] { return pixels; });
            lib.atlas();
            EXPECT_FALSE(lib.fromBakedFile());
            EXPECT_TRUE(lib.atlas()->keepPixels);  // painted into later
            // The full reference is expected even when pixels are not wanted: skipping them
            // applies to a usable baked file, while a painted atlas needs its pixels.
            EXPECT_TRUE(everySpritePainted(lib) == reference);
        }
    }
}

TEST(SpriteAtlas, WithoutARendererTheBakedPixelsAreLeftUnread) {
    test::TempDir dir;
    const std::string file = (dir.path() / "sprites.atlas").string();
    ASSERT_TRUE(SpriteLibrary::bake(file));
    SpriteLibrary drawn;
    drawn.setBakedFile(file);
    drawn.setPixelsWanted([] { return true; });
    const std::vector<uint8_t> pixels = everySpritePainted(drawn);

    SpriteLibrary headless;
    headless.setBakedFile(file);
    headless.setPixelsWanted([] { return false; });
    // The helper still expects every name to be found, so this shows that lookups work while no
    // pixels are held.
    EXPECT_TRUE(everySpritePainted(headless).empty());
    EXPECT_TRUE(headless.fromBakedFile());
    EXPECT_EQ(headless.atlas()->width, drawn.atlas()->width);
    EXPECT_EQ(headless.atlas()->height, drawn.atlas()->height);
    // Four bytes for each pixel. This also proves that the other library really read its pixels,
    // so the empty result above is a true difference.
    EXPECT_EQ(pixels.size(),
              static_cast<size_t>(drawn.atlas()->width) * static_cast<size_t>(drawn.atlas()->height) * 4);
    // Placement and size must not depend on whether the pixels were read, or layout would differ
    // between a headless run and a drawn one.
    for (const std::string& n : drawn.names()) {
        const Sprite* a = drawn.find(n);
        const Sprite* b = headless.find(n);
        ASSERT_TRUE(a && b) << n;
        EXPECT_TRUE(a->uv.x == b->uv.x && a->uv.y == b->uv.y && a->pixelSize == b->pixelSize) << n;
    }
}

// Baking reports the failure by its return value and does not create folders on the way: even the
// outermost one must still be absent afterwards.
TEST(SpriteAtlas, BakingIntoAFolderThatIsNotThereFails) {
    test::TempDir dir;
    EXPECT_FALSE(SpriteLibrary::bake((dir.path() / "no" / "such" / "sprites.atlas").string()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
}

}  // namespace
