// The renderer drawing a known scene into a real GL context (Xvfb, the session's display or SDL's
// offscreen driver): fog at the horizon, a shadow darker than lit ground, the UI on top where its
// rectangle says, and the screenshot of it all.
#include <vector>
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/render/render.h"
#include "test_display.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

constexpr int kWidth = 480, kHeight = 270;
const Color kFog{0.85f, 0.62f, 0.45f};
const Color kMagenta{1, 0, 1, 1};

struct Rgb {
    float r, g, b;
    float luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

class GlRenderTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    RenderSystem* rs = nullptr;
    Camera* cam = nullptr;
    Light* sun = nullptr;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;

    void open(bool gles = false, bool pipelineFrames = true) {
        const std::string& how = test::ensureTestDisplay();
        EngineOptions eo;
        eo.headless = false;
        engine = std::make_unique<Engine>(eo);
        RenderOptions ro;
        ro.window.width = kWidth;
        ro.window.height = kHeight;
        ro.window.resizable = false;
        ro.window.highDpi = false;
        ro.window.gles = gles;
        ro.window.pipelineFrames = pipelineFrames;
        ro.limitFrameRate = false;
        try {
            rs = &RenderSystem::install(*engine, ro);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no X server or GL to draw with (" << how << "): " << e.what();
        }
        ASSERT_TRUE(rs->hasWindow());
        buildScene();
    }

    MeshRenderer* mesh(const char* name, const char* shape, Vec3 pos, Vec3 size, Color c, bool isStatic) {
        SceneObject* o = engine->CreateObject(name);
        o->transform().setPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();  // fields set after enabling, as code-made objects do
        r->mesh = shape;
        r->size = size;
        r->color = c;
        r->isStatic = isStatic;
        return r;
    }

    void buildScene() {
        RenderWorld& world = RenderWorld::of(*engine);
        world.settings.fog = true;
        world.settings.fogColor = kFog;
        world.settings.fogStartDistance = 20;
        world.settings.fogEndDistance = 150;
        world.settings.skyTopColor = Color{0.1f, 0.3f, 0.9f};
        world.quality.setQualityLevel(4);
        mesh("Ground", "plane", {0, 0, 0}, {2000, 0, 2000}, Color{0.6f, 0.6f, 0.6f}, true);
        mesh("Block", "box", {0, 2, 0}, {2, 4, 2}, Color{0.9f, 0.1f, 0.1f}, false);
        mesh("Shed", "box", {-6, 1, 5}, {2, 2, 2}, Color{0.1f, 0.8f, 0.1f}, true);
        SceneObject* s = engine->CreateObject("Sun");
        s->transform().setEulerAngles({50, 90, 0});  // travelling +x and down: shadows fall to +x
        sun = s->AddComponent<Light>();
        sun->shadows = LightShadows::Soft;
        sun->shadowResolution = ShadowResolution::Medium;
        SceneObject* c = engine->CreateObject("Camera");
        c->transform().setPosition({0, 8, -16});
        c->transform().LookAt(Vec3{0, 0, 8});
        cam = c->AddComponent<Camera>();
    }

    void uiRect(float x, float y, float rw, float rh, Color c, const ImagePtr& image = nullptr,
                bool mask = false) {
        DrawList2D& ui = engine->shared().ui;
        uint32_t base = static_cast<uint32_t>(ui.vertices.size());
        uint32_t rgba = packColor(c);
        ui.vertices.push_back({x, y, 0, 0, rgba});
        ui.vertices.push_back({x + rw, y, 1, 0, rgba});
        ui.vertices.push_back({x + rw, y + rh, 1, 1, rgba});
        ui.vertices.push_back({x, y + rh, 0, 1, rgba});
        DrawCommand2D cmd;
        cmd.image = image.get();
        cmd.alphaTexture = mask;
        if (image) ui.keepAlive.push_back(image);
        cmd.firstIndex = static_cast<uint32_t>(ui.indices.size());
        cmd.indexCount = 6;
        ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ui.commands.push_back(cmd);
    }

    void draw(int frames = 2) {
        engine->stepFrames(frames);
        ASSERT_TRUE(rs->readLastFrame(pixels, w, h));
        ASSERT_EQ(w, engine->shared().screenWidth);
    }
    // What the window is given after each frame, with the scene, the UI and an image changing every
    // frame (as a playing video does) and a moving caster, and finally the last frame shown.
    std::vector<std::vector<uint8_t>> shownFrames(bool pipelined, int frames) {
        open(false, pipelined);
        std::vector<std::vector<uint8_t>> shown;
        if (!rs) return shown;
        if (pipelined != rs->window()->pipelined()) return shown;
        rs->window()->keepShownFrames(true);
        SceneObject* block = engine->Find("Block");
        auto tile = std::make_shared<Texture2D>();
        tile->width = tile->height = 4;
        tile->rgba.assign(4 * 4 * 4, 255);
        std::vector<uint8_t> rgba;
        int sw = 0, sh = 0;
        for (int frame = 0; frame < frames; ++frame) {
            block->transform().setPosition({static_cast<float>(frame) * 0.7f - 2.0f, 2, 0});
            auto shade = static_cast<uint8_t>(40 * frame);
            for (size_t i = 0; i < tile->rgba.size(); i += 4) tile->rgba[i] = shade;
            ++tile->version;
            engine->shared().ui.clear();
            uiRect(20, 20, 60, 40, Color{1, 0.1f * static_cast<float>(frame), 0, 1});
            uiRect(100, 20, 60, 40, Color{1, 1, 1, 1}, tile);
            engine->stepFrames(1);
            EXPECT_TRUE(rs->window()->readShownFrame(rgba, sw, sh));
            shown.push_back(rgba);
        }
        rs->showLastFrame();
        EXPECT_TRUE(rs->window()->readShownFrame(rgba, sw, sh));
        shown.push_back(rgba);
        return shown;
    }
    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    Rgb atWorld(Vec3 p) const {
        Vec3 s = cam->WorldToScreenPoint(p);
        return at(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static float distance(Rgb a, Color b) {
        return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
    }
};

TEST_F(GlRenderTest, FogColourAtTheHorizon) {
    open();
    if (!rs) return;
    draw();
    // The horizon: the view direction level with the camera, far beyond everything.
    Vec3 flat = cam->transform().forward();
    flat.y = 0;
    Vec3 horizon = cam->WorldToScreenPoint(cam->transform().position() + flat.normalized() * 1e5f);
    int y = static_cast<int>(std::lround(horizon.y));
    ASSERT_GT(y, 2);
    ASSERT_LT(y, h - 3);
    for (int x : {w / 8, w / 2, w * 7 / 8}) {
        EXPECT_LT(distance(at(x, y), kFog), 0.05f) << "x " << x;
        EXPECT_LT(distance(at(x, y - 2), kFog), 0.05f) << "far ground melts into the fog, x " << x;
    }
    // High above the horizon the sky is its own colour again.
    EXPECT_GT(distance(at(w / 2, h - 1), kFog), 0.15f);
}

// Draws that lie wholly before the fog starts skip the fog: one whose centre is near but whose far
// end lies deep in the fog must still melt into it there.
TEST_F(GlRenderTest, FogCoversTheFarEndOfAMovingObjectThatStartsNearby) {
    open();
    if (!rs) return;
    // Centred 18 m from the camera (the fog starts at 20 m), reaching 200 m ahead.
    mesh("Runway", "box", {0, 0.1f, 0}, {6, 0.2f, 400}, kMagenta, false);
    draw();
    EXPECT_LT(distance(atWorld({0, 0.2f, 190}), kFog), 0.05f) << "the far end is in the fog";
    EXPECT_GT(distance(atWorld({0, 0.2f, -6}), kFog), 0.3f) << "the near end is its own colour";
}

TEST_F(GlRenderTest, ShadowIsDarkerThanLitGroundAndGoesWithTheQualityLevel) {
    open();
    if (!rs) return;
    const Vec3 shadowed{2.6f, 0, 0}, lit{2.6f, 0, -3.5f};
    struct Case {
        int level;
        bool shadows;
    };
    for (Case c : {Case{4, true}, Case{2, true}, Case{0, false}}) {
        RenderWorld::of(*engine).quality.setQualityLevel(c.level);
        sun->shadowResolution = c.level == 2 ? ShadowResolution::Low : ShadowResolution::Medium;
        draw();
        float inShadow = atWorld(shadowed).luma(), inSun = atWorld(lit).luma();
        if (c.shadows) {
            EXPECT_GT(rs->stats().shadowResolution, 0) << "level " << c.level;
            EXPECT_LT(inShadow, inSun * 0.8f) << "level " << c.level;
        } else {
            EXPECT_EQ(rs->stats().shadowResolution, 0);
            EXPECT_NEAR(inShadow, inSun, inSun * 0.05f) << "level " << c.level;
        }
    }
}

// The static scenery's shadows are drawn once into a map of their own and reused: moving casters
// must still move their shadows every frame, and a moved static one must leave its old shadow.
TEST_F(GlRenderTest, ShadowsFollowMovingCastersAndMovedScenery) {
    open();
    if (!rs) return;
    SceneObject* block = RenderWorld::of(*engine).meshRenderers()[1]->gameObject();
    SceneObject* shed = RenderWorld::of(*engine).meshRenderers()[2]->gameObject();
    ASSERT_EQ(block->name(), "Block");
    ASSERT_EQ(shed->name(), "Shed");
    struct Step {
        const char* what;
        Vec3 blockAt, shedAt;
        std::vector<Vec3> dark, bright;  // ground points
    };
    // The sun travels +x and down at 50 degrees: a shadow reaches about 0.85 of its caster's
    // height beyond the caster's +x side.
    const Step steps[] = {
        {"as built", {0, 2, 0}, {-6, 1, 5}, {{2.6f, 0, 0}, {-4.4f, 0, 5}}, {{2.6f, 0, -8}, {-4.4f, 0, -4}}},
        {"the moving block", {0, 2, -8}, {-6, 1, 5}, {{2.6f, 0, -8}, {-4.4f, 0, 5}}, {{2.6f, 0, 0}}},
        {"the moved shed", {0, 2, -8}, {-6, 1, -4}, {{2.6f, 0, -8}, {-4.4f, 0, -4}}, {{-4.4f, 0, 5}}},
    };
    float sunLit = 0;
    for (const Step& s : steps) {
        block->transform().setPosition(s.blockAt);
        shed->transform().setPosition(s.shedAt);
        draw();
        if (sunLit == 0) sunLit = atWorld({2.6f, 0, -3.5f}).luma();
        for (Vec3 p : s.dark)
            EXPECT_LT(atWorld(p).luma(), sunLit * 0.8f) << s.what << ": in shadow at " << p.x << ", " << p.z;
        for (Vec3 p : s.bright)
            EXPECT_GT(atWorld(p).luma(), sunLit * 0.9f) << s.what << ": lit at " << p.x << ", " << p.z;
    }
}

TEST_F(GlRenderTest, MeshesAppearWhereTheyStandIncludingCodeMadeStatics) {
    open();
    if (!rs) return;
    draw();
    Rgb block = atWorld({0, 2.5f, -1});
    EXPECT_GT(block.r, block.g + 0.2f);
    Rgb shed = atWorld({-6, 1.2f, 4});
    EXPECT_GT(shed.g, shed.r + 0.2f);
    EXPECT_GE(rs->stats().staticBatches, 1);
    EXPECT_GE(rs->stats().instances, 1);
    // Taking its own material moves a static renderer out of the batch; it still draws, in its new colour.
    MeshRenderer* shedRenderer = RenderWorld::of(*engine).meshRenderers()[2];
    ASSERT_EQ(shedRenderer->gameObject()->name(), "Shed");
    shedRenderer->material().SetColor(Color{0.1f, 0.1f, 0.9f});
    draw();
    shed = atWorld({-6, 1.2f, 4});
    EXPECT_GT(shed.b, shed.g + 0.2f);
    // Disabled renderers are not drawn.
    shedRenderer->setEnabled(false);
    draw();
    EXPECT_GT(distance(atWorld({-6, 1.2f, 4}), Color{0.1f, 0.1f, 0.9f}), 0.3f);
}

// Scenery far away, static or moving, is drawn with its far version (fewer segments, no bevels or
// slivers) once that moves its outline by at most half a pixel: with a narrow lens that is further
// away, and for a mesh drawn at twice its size twice as far. The picture then differs from the
// coarse version only along the outlines.
TEST_F(GlRenderTest, FarSceneryTakesFewerTrianglesAndChangesOnlyItsOutline) {
    open();
    if (!rs) return;
    RenderWorld::of(*engine).settings.fog = false;
    const float z = 600;  // a cell of its own, away from the rest of the scene
    struct Part {
        const char* name;
        const char* shape;
        Vec3 at, size;
        Color color;
    };
    const Part parts[] = {
        {"Ball", "sphere", {-4.5f, 1.2f, z}, {0.6f, 0.6f, 0.6f}, kMagenta},
        {"LampHead", "roundedBox", {0.3f, 3.5f, z}, {3, 0.3f, 0.4f}, Color{0, 1, 1}},
        {"Pole", "cylinder", {1.8f, 1.75f, z}, {0.18f, 3.5f, 0.18f}, Color{1, 1, 0}},
        {"Marking", "box", {0, 0.01f, z + 10}, {6, 0.02f, 30}, Color{1, 1, 1}},
    };
    std::vector<MeshRenderer*> cluster;
    for (const Part& p : parts) cluster.push_back(mesh(p.name, p.shape, p.at, p.size, p.color, true));
    auto look = [&](float distance) {
        cam->transform().setPosition({0, 12, z - distance});
        cam->transform().LookAt(Vec3{0, 1.2f, z - 2});
    };
    // `scale`: the meshes at that fraction of their size, drawn that many times bigger.
    auto show = [&](bool on, bool isStatic, float scale = 1) {
        for (size_t i = 0; i < cluster.size(); ++i) {
            cluster[i]->isStatic = isStatic;
            cluster[i]->size = parts[i].size * (1 / scale);
            cluster[i]->transform().setLocalScale({scale, scale, scale});
            cluster[i]->setEnabled(on);
        }
    };
    // The cluster's triangles: the frame's with it less the frame's without it.
    auto clusterTriangles = [&](float distance, bool isStatic, float scale = 1) {
        look(distance);
        show(true, isStatic, scale);
        draw();
        int with = rs->stats().triangles;
        show(false, isStatic, scale);
        draw();
        return with - rs->stats().triangles;
    };
    int movingCoarse = 0;
    for (bool isStatic : {true, false}) {
        SCOPED_TRACE(isStatic ? "static" : "moving");
        cam->fieldOfView = 20;  // 766 pixels per radian at 270 lines: far from 153 m on
        int detailed = clusterTriangles(40, isStatic), coarse = clusterTriangles(110, isStatic),
            far = clusterTriangles(170, isStatic);
        EXPECT_GT(detailed, coarse) << "the ball has fewer segments beyond 70 m";
        EXPECT_GT(coarse, far) << "the ball and the pole have fewer sides, the lamp's head is a box";
        EXPECT_GT(far, 0);
        cam->fieldOfView = 60;  // 234 pixels per radian: far from 70 m on
        EXPECT_EQ(clusterTriangles(110, isStatic), far);
        movingCoarse = coarse;
    }
    cam->fieldOfView = 20;
    EXPECT_EQ(clusterTriangles(170, false, 2), movingCoarse) << "twice as big, still coarse at 170 m";

    // Just beyond the switch, the far version against the coarse one (moving at half size, drawn
    // twice as big: far only from 306 m on).
    look(170);
    show(false, true);
    draw();
    std::vector<uint8_t> empty = pixels;
    show(true, true);
    draw();
    std::vector<uint8_t> farPicture = pixels;
    show(true, false, 2);
    draw();
    ASSERT_EQ(rs->stats().staticBatches, 1) << "the cluster is drawn on its own (only the ground is batched)";
    auto channelDiff = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y) {
        size_t i = static_cast<size_t>((y * w + x) * 4);
        int d = 0;
        for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(a[i + k] - b[i + k]));
        return d;
    };
    auto covered = [&](const std::vector<uint8_t>& picture, int x, int y) {
        return channelDiff(picture, empty, x, y) > 8;
    };
    // Within a pixel of the coarse outline: among the pixel and those next to it, some are covered
    // in the coarse picture and some are bare.
    auto nearOutline = [&](int x, int y) {
        bool bare = false, full = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                bool c = covered(pixels, std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1));
                (c ? full : bare) = true;
            }
        return bare && full;
    };
    int coveredPixels = 0, changedInside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (covered(pixels, x, y)) ++coveredPixels;
            if (channelDiff(farPicture, pixels, x, y) > 24 && !nearOutline(x, y)) ++changedInside;
        }
    EXPECT_GT(coveredPixels, 20) << "the cluster is in view";
    EXPECT_EQ(changedInside, 0);
}

TEST_F(GlRenderTest, UiRectangleOnTopWhereItsRectSays) {
    open();
    if (!rs) return;
    uiRect(40, 30, 100, 60, kMagenta);
    uiRect(300, 150, 60, 60, Color{0, 1, 0, 0.5f});  // half see-through over the scene
    draw();
    EXPECT_LT(distance(at(41, 31), kMagenta), 0.02f);
    EXPECT_LT(distance(at(138, 88), kMagenta), 0.02f);
    EXPECT_GT(distance(at(38, 60), kMagenta), 0.3f);
    EXPECT_GT(distance(at(90, 92), kMagenta), 0.3f);
    Rgb blend = at(330, 180);
    EXPECT_GT(blend.g, 0.45f);
    EXPECT_LT(blend.g, 0.99f);
    EXPECT_EQ(rs->stats().uiCommands, 2);
}

// Two texels side by side, the left one set: an RGBA image (opaque white on the left, clear on the
// right) or a one-channel coverage mask.
ImagePtr leftHalfImage(int channels, bool keepPixels) {
    auto img = std::make_shared<Texture2D>();
    img->width = 2;
    img->height = 1;
    img->channels = channels;
    img->keepPixels = keepPixels;
    img->filterLinear = false;
    if (channels == 1)
        img->rgba = {255, 0};
    else
        img->rgba = {255, 255, 255, 255, 0, 0, 0, 0};
    return img;
}

TEST_F(GlRenderTest, UiImagesOfOneOrFourChannelsAndPixelsDroppedOnceUploaded) {
    open();
    if (!rs) return;
    struct Case {
        const char* what;
        int channels;
        bool mask, keepPixels;
    };
    const Case cases[] = {
        {"RGBA image", 4, false, true},
        {"RGBA image, pixels dropped", 4, false, false},
        {"one-channel mask (text)", 1, true, true},
        {"one-channel mask, pixels dropped", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->shared().ui.clear();
        ImagePtr img = leftHalfImage(c.channels, c.keepPixels);
        uiRect(40, 30, 200, 100, kMagenta, img, c.mask);
        for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from the kept texture
            draw(1);
            EXPECT_LT(distance(at(60, 80), kMagenta), 0.02f);  // the left half is covered
            EXPECT_GT(distance(at(220, 80), kMagenta), 0.3f);  // the right half is not
        }
        EXPECT_EQ(img->rgba.empty(), !c.keepPixels);
    }
}

TEST_F(GlRenderTest, ScreenshotIsTheLastFrameTopRowFirst) {
    open();
    if (!rs) return;
    test::TempDir dir;
    uiRect(10, 10, 30, 20, kMagenta);  // bottom left of the screen
    draw();
    std::string file = dir.str() + "/shot.png";
    ASSERT_TRUE(rs->saveScreenshot(file));
    int pw = 0, ph = 0, n = 0;
    unsigned char* png = stbi_load(file.c_str(), &pw, &ph, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
    auto pngAt = [&](int x, int yFromTop) {
        const unsigned char* p = png + (yFromTop * pw + x) * 4;
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    EXPECT_LT(distance(pngAt(20, ph - 1 - 15), kMagenta), 0.02f);
    EXPECT_GT(distance(pngAt(20, 15), kMagenta), 0.3f);
    EXPECT_EQ(png[3], 255);
    stbi_image_free(png);
    EXPECT_FALSE(rs->saveScreenshot(dir.str() + "/no/such/folder/shot.png"));
}

size_t differingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

TEST_F(GlRenderTest, PipelinedWindowShowsEachFrameOneFrameLateWithTheSamePixels) {
    constexpr int kFrames = 5;
    std::vector<std::vector<uint8_t>> direct = shownFrames(false, kFrames);
    if (!rs) return;
    ASSERT_EQ(direct.size(), static_cast<size_t>(kFrames + 1));
    for (int i = 1; i < kFrames; ++i)
        ASSERT_GT(differingBytes(direct[i - 1], direct[i]), 0u) << "frame " << i;
    rs = nullptr;
    engine.reset();
    std::vector<std::vector<uint8_t>> late = shownFrames(true, kFrames);
    if (late.empty()) GTEST_SKIP() << "frames are not pipelined here: " << rs->window()->glRenderer();
    ASSERT_EQ(late.size(), direct.size());
    // The first frame is shown at once, every later one with the next frame's swap, the last one
    // when asked for.
    EXPECT_EQ(differingBytes(late[0], direct[0]), 0u);
    for (int i = 1; i < kFrames; ++i)
        EXPECT_EQ(differingBytes(late[static_cast<size_t>(i)], direct[static_cast<size_t>(i - 1)]), 0u)
            << "after frame " << i;
    EXPECT_EQ(differingBytes(late[kFrames], direct[kFrames - 1]), 0u) << "the last frame";
}

TEST_F(GlRenderTest, OpenGlEsContextDrawsTheSameScene) {
    open(true);
    if (!rs) return;
    if (!rs->window()->isGles()) GTEST_SKIP() << "no OpenGL ES context here: " << rs->window()->glRenderer();
    draw();
    Rgb block = atWorld({0, 2.5f, -1});
    EXPECT_GT(block.r, block.g + 0.2f);
    EXPECT_GT(rs->stats().shadowResolution, 0);
}

TEST_F(GlRenderTest, WindowFactsReachTheEngine) {
    open();
    if (!rs) return;
    const SharedState& s = engine->shared();
    EXPECT_TRUE(s.windowOpen);
    EXPECT_EQ(s.screenWidth, kWidth);
    EXPECT_EQ(s.screenHeight, kHeight);
    EXPECT_EQ(engine->application().screenWidth, kWidth);
    EXPECT_TRUE(static_cast<bool>(engine->application().fullScreenHandler));
    EXPECT_NE(rs->window()->sdlWindowId(), 0u);
}

}  // namespace
