// Render components headless: materials per renderer, the render world's lists, quality levels,
// cameras, and the fields a scene file sets.
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/render/render.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

// Checks the render components without a window. Each test gets its own engine, adds components
// through the fixture's helpers or the engine itself, changes their fields, and reads the result
// back from the component, the render world or the engine's shared state. The suites below are
// aliases of this one fixture, which gives them separate names in the test report. The content
// tests at the end do not use it: one builds its own engine and fills it from scene text, the
// other only looks up names.
struct RenderFixture : ::testing::Test {
    Engine engine;
    // Initialised from engine, so it has to stay declared after it: members are constructed in
    // declaration order.
    RenderWorld& world = RenderWorld::of(engine);

    // The static flag is set only after AddComponent has enabled the component. A test that needs
    // the flag in place at that moment builds its object with createUnbuilt and finishBuild
    // instead.
    MeshRenderer* renderer(const char* name, bool isStatic = false) {
        SceneObject* o = engine.CreateObject(name);
        auto* r = o->AddComponent<MeshRenderer>();
        r->isStatic = isStatic;
        return r;
    }
    Camera* camera(const char* name, float depth) {
        auto* c = engine.CreateObject(name)->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
};

// ---------------------------------------------------------------------------------------------
// Materials

using MaterialTest = RenderFixture;

TEST_F(MaterialTest, OffsetsBelongToOneRendererAndOneProperty) {
    MeshRenderer* a = renderer("A");
    MeshRenderer* b = renderer("B");
    a->material().SetTextureOffset("_MainTex", {0.5f, -0.5f});
    EXPECT_EQ(a->material().GetTextureOffset("_MainTex"), (Vec2{0.5f, -0.5f}));
    // Offsets are kept per property name, so the write to _MainTex must not show up under
    // _BaseMap.
    EXPECT_EQ(a->material().GetTextureOffset("_BaseMap"), (Vec2{0, 0}));
    EXPECT_EQ(b->material().GetTextureOffset("_MainTex"), (Vec2{0, 0}));
    EXPECT_EQ(a->drawnOffset(), (Vec2{0.5f, -0.5f}));
    EXPECT_EQ(b->drawnOffset(), (Vec2{0, 0}));
}

TEST_F(MaterialTest, TheOffsetSetLastIsDrawnAndUnknownPropertiesAreIgnored) {
    struct Step {
        const char* property;
        Vec2 offset;
        Vec2 drawn;  // after the step
    };
    // The rows run in order on one material, so each expected value depends on the rows before it.
    // The third row names a property that is not drawn, so {1.5, 1} from the second row stays; the
    // fourth shows that a property set earlier can take over again.
    const Step steps[] = {
        {"_MainTex", {0.25f, 0.0f}, {0.25f, 0.0f}},
        {"_BaseMap", {1.5f, 1.0f}, {1.5f, 1.0f}},
        {"_BumpMap", {9.0f, 9.0f}, {1.5f, 1.0f}},
        {"_MainTex", {0.75f, -0.75f}, {0.75f, -0.75f}},
    };
    // Declared outside the loop because the steps build on each other; a fresh material per row
    // would lose the value the _BumpMap row has to keep.
    Material m;
    for (const Step& s : steps) {
        m.SetTextureOffset(s.property, s.offset);
        EXPECT_EQ(m.drawnOffset(), s.drawn) << s.property;
    }
    // The ignored offset is not stored either: it reads back as zero, not as 9.
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), (Vec2{0, 0}));
    // Being replaced as the drawn offset does not erase the value: _BaseMap still holds its own
    // after _MainTex was set last.
    EXPECT_EQ(m.GetTextureOffset("_BaseMap"), (Vec2{1.5f, 1.0f}));
}

TEST_F(MaterialTest, OwnMaterialStartsFromFieldsSetAfterTheComponentWasAdded) {
    MeshRenderer* r = renderer("Bus");
    // Code-made objects set their fields after AddComponent has already enabled the component.
    r->color = Color{0.9f, 0.2f, 0.1f};
    r->texture = "stripes";
    r->textureScale = {2, 3};
    EXPECT_EQ(r->drawnColor(), (Color{0.9f, 0.2f, 0.1f}));
    // The first call to material() gives the renderer its own material, filled from the fields as
    // they stand now. It has to come after the assignments above for the test to mean anything.
    Material& m = r->material();
    EXPECT_EQ(m.color, (Color{0.9f, 0.2f, 0.1f}));
    EXPECT_EQ(m.texture, "stripes");
    // The renderer's single textureScale field is found under _MainTex in the material.
    EXPECT_EQ(m.GetTextureScale("_MainTex"), (Vec2{2, 3}));
    m.SetColor(Color{0, 1, 0});
    EXPECT_EQ(r->drawnColor(), (Color{0, 1, 0}));
    r->color = Color{0, 0, 1};  // the fields no longer count once the material is the renderer's own
    EXPECT_EQ(r->drawnColor(), (Color{0, 1, 0}));
}

TEST_F(MaterialTest, StaticRendererTakingItsMaterialLeavesTheBatch) {
    MeshRenderer* r = renderer("Wall", true);
    EXPECT_TRUE(r->batchable());
    // Read after the renderer was made, so the later comparison measures only what the next
    // statement does.
    uint64_t before = world.staticVersion();
    r->material().SetTextureOffset("_BaseMap", {0.1f, 1});
    EXPECT_FALSE(r->batchable());
    EXPECT_GT(world.staticVersion(), before);
}

// Three separate reasons to stay out of the batch: an alpha below 1, having moved after batching,
// and not being static at all.
TEST_F(MaterialTest, SeeThroughAndMovedStaticRenderersAreNotBatched) {
    MeshRenderer* glass = renderer("Glass", true);
    glass->color.a = 0.5f;
    EXPECT_FALSE(glass->batchable());
    MeshRenderer* moved = renderer("Crate", true);
    // The flag is set by hand, so this covers only batchable()'s answer to it and not how a move
    // is noticed.
    moved->resolved.movedAfterBatch = true;
    EXPECT_FALSE(moved->batchable());
    EXPECT_FALSE(renderer("Car")->batchable());
}

// ---------------------------------------------------------------------------------------------
// The render world's lists

using WorldTest = RenderFixture;

TEST_F(WorldTest, ListsHoldWhatIsEnabledAndActive) {
    MeshRenderer* a = renderer("A");
    MeshRenderer* b = renderer("B");
    ASSERT_EQ(world.meshRenderers().size(), 2u);
    a->setEnabled(false);
    // Comparing the whole vector checks which renderer is left, not just how many.
    EXPECT_EQ(world.meshRenderers(), (std::vector<MeshRenderer*>{b}));
    // Here the component itself stays enabled; switching off its object is enough to take it out
    // of the list.
    b->gameObject()->SetActive(false);
    EXPECT_TRUE(world.meshRenderers().empty());
    a->setEnabled(true);
    b->gameObject()->SetActive(true);
    // Only the size is compared, so the test does not fix the order in which renderers return.
    EXPECT_EQ(world.meshRenderers().size(), 2u);
    engine.Destroy(a->gameObject());
    // The destroyed object's renderer has to be gone from the list once a frame has been stepped;
    // the test does not ask for it sooner.
    engine.stepFrames(1);
    EXPECT_EQ(world.meshRenderers(), (std::vector<MeshRenderer*>{b}));
}

TEST_F(WorldTest, StaticVersionChangesOnlyForStaticRenderers) {
    uint64_t v = world.staticVersion();
    MeshRenderer* dyn = renderer("Car");
    dyn->setEnabled(false);
    EXPECT_EQ(world.staticVersion(), v);
    SceneObject* house = engine.createUnbuilt("House", nullptr);  // as a scene file builds it
    auto* st = house->AddComponent<MeshRenderer>();
    // Set between createUnbuilt and finishBuild, so the renderer is already static when it is
    // first enabled and its arrival must raise the version.
    st->isStatic = true;
    engine.finishBuild(house);
    EXPECT_GT(world.staticVersion(), v);
    // Read again so that the last check sees the change made by disabling alone.
    v = world.staticVersion();
    st->setEnabled(false);
    EXPECT_GT(world.staticVersion(), v);
}

TEST_F(WorldTest, SunIsTheBrightestEnabledLight) {
    auto* dim = engine.CreateObject("Dim")->AddComponent<Light>();
    dim->intensity = 0.3f;
    auto* sun = engine.CreateObject("Sun")->AddComponent<Light>();
    sun->intensity = 1.2f;
    EXPECT_EQ(world.sun(), sun);
    // Brightness counts only among enabled lights: with the 1.2 light off, the 0.3 one becomes the
    // sun.
    sun->setEnabled(false);
    EXPECT_EQ(world.sun(), dim);
}

TEST_F(WorldTest, HeadlessRenderSystemOpensNothingAndHasNoScreenshot) {
    test::TempDir dir;
    RenderSystem& rs = RenderSystem::install(engine);
    EXPECT_FALSE(rs.hasWindow());
    EXPECT_FALSE(engine.shared().windowOpen);
    renderer("Box");
    // Stepping frames with something to draw must work without a window too.
    engine.stepFrames(3);
    EXPECT_FALSE(rs.saveScreenshot(dir.str() + "/shot.png"));
    // A refused screenshot must not leave a file behind either.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png"));
    EXPECT_EQ(&RenderSystem::install(engine), &rs);  // installed once
}

TEST_F(WorldTest, SceneLightingSetsTheWorldsSettings) {
    auto* l = engine.createUnbuilt("Lighting", nullptr)->AddComponent<SceneLighting>();
    l->fog = true;
    l->fogColor = Color{0.5f, 0.4f, 0.3f};
    l->fogStartDistance = 10;
    l->fogEndDistance = 90;
    // The fields are filled in before the build is finished, and from then on the world's settings
    // must carry them.
    engine.finishBuild(l->gameObject());
    EXPECT_TRUE(world.settings.fog);
    EXPECT_EQ(world.settings.fogColor, (Color{0.5f, 0.4f, 0.3f}));
    EXPECT_EQ(world.settings.fogEndDistance, 90);
}

// ---------------------------------------------------------------------------------------------
// Quality levels

using QualityTest = RenderFixture;

TEST_F(QualityTest, LevelsSetFrameRateAndPhysicsStep) {
    struct Case {
        int asked, level, fps;
        float step;
    };
    // Levels run from 0 to 5 and requests outside are clamped: -3 gives level 0 with 30 fps and a
    // 0.04 s step, 9 gives level 5 with 60 fps and 0.02 s. The levels share their timing in pairs.
    const Case cases[] = {{0, 0, 30, 0.04f}, {1, 1, 30, 0.04f}, {2, 2, 50, 0.03f},  {3, 3, 50, 0.03f},
                          {4, 4, 60, 0.02f}, {5, 5, 60, 0.02f}, {-3, 0, 30, 0.04f}, {9, 5, 60, 0.02f}};
    for (const Case& c : cases) {
        world.quality.setQualityLevel(c.asked);
        EXPECT_EQ(world.quality.GetQualityLevel(), c.level) << c.asked;
        // The level is set on the world, yet its frame rate and physics step land in the engine's
        // time, so changing quality also changes how often physics runs.
        EXPECT_EQ(engine.time().targetFrameRate, c.fps) << c.asked;
        EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, c.step) << c.asked;
    }
}

TEST_F(QualityTest, ShadowsFollowTheLevelAndTheLight) {
    auto* sun = engine.CreateObject("Sun")->AddComponent<Light>();
    struct Case {
        int level;
        LightShadows shadows;
        ShadowResolution res;
        int texels, taps;
    };
    // The texel count depends on both level and light: VeryHigh gives 2048 at level 4, while High
    // gives 1024 at level 2. Zero texels go with zero taps, either because the level has no
    // shadows or because the light casts none. Only the level 5 row expects the 9 taps of a soft
    // edge.
    const Case cases[] = {
        {0, LightShadows::Hard, ShadowResolution::Low, 0, 0},  // none at the lowest levels
        {1, LightShadows::Soft, ShadowResolution::Medium, 0, 0},
        {2, LightShadows::Hard, ShadowResolution::Low, 512, 1},      // the medium preset
        {2, LightShadows::Soft, ShadowResolution::High, 1024, 1},    // capped, soft drawn hard
        {4, LightShadows::Soft, ShadowResolution::Medium, 1024, 1},  // the high preset
        {4, LightShadows::Soft, ShadowResolution::VeryHigh, 2048, 1},
        {4, LightShadows::None, ShadowResolution::Medium, 0, 0},
        {5, LightShadows::Soft, ShadowResolution::FromQualitySettings, 2048, 9},
    };
    for (const Case& c : cases) {
        world.quality.setQualityLevel(c.level);
        // One light serves every row, so both of its shadow fields are set each time and nothing
        // carries over.
        sun->shadows = c.shadows;
        sun->shadowResolution = c.res;
        EXPECT_EQ(world.quality.shadowResolutionFor(*sun), c.texels) << "level " << c.level;
        EXPECT_EQ(world.quality.shadowTapsFor(*sun), c.taps) << "level " << c.level;
    }
    // The last row left level 5 active, so the level is lowered again before checking that the
    // shadow distance is zero.
    world.quality.setQualityLevel(0);
    EXPECT_EQ(world.quality.shadowDistance(), 0);
}

TEST_F(QualityTest, RenderPipelineOverridesUntilTheNextLevel) {
    // Has to exist before the unknown pipeline is asked for, since it is used to check that the
    // refusal is logged.
    test::LogCapture log(engine);
    world.quality.setQualityLevel(2);
    int aa = world.quality.antiAliasing();
    EXPECT_TRUE(world.quality.setRenderPipeline("LWRP_HIGH"));
    EXPECT_EQ(world.quality.renderPipeline(), "LWRP_HIGH");
    // Compared with the preset's own entry rather than a number, so the preset can be retuned
    // without touching this test.
    EXPECT_EQ(world.quality.antiAliasing(), QualitySettings::findPipeline("LWRP_HIGH")->antiAliasing);
    // An unknown name is refused and logged, and the pipeline chosen before stays in force.
    EXPECT_FALSE(world.quality.setRenderPipeline("LWRP_SHINY"));
    EXPECT_TRUE(log.contains("LWRP_SHINY"));
    EXPECT_EQ(world.quality.renderPipeline(), "LWRP_HIGH");
    // Level 2 is already the current level, yet setting it again must drop the override. A
    // shortcut that returns early when the level is unchanged would break this.
    world.quality.setQualityLevel(2);
    EXPECT_EQ(world.quality.renderPipeline(), "");
    EXPECT_EQ(world.quality.antiAliasing(), aa);
}

// ---------------------------------------------------------------------------------------------
// Cameras

using CameraTest = RenderFixture;

TEST_F(CameraTest, MainIsTheEnabledCameraWithTheHighestDepth) {
    EXPECT_EQ(Camera::main(engine), nullptr);
    Camera* menu = camera("Menu", 0);
    Camera* chase = camera("Chase", 2);
    Camera* other = camera("Other", 2);
    EXPECT_EQ(Camera::main(engine), chase);  // earliest enabled among equals
    chase->setEnabled(false);
    // Other has the same depth as Chase and takes over before Menu, whose depth is lower.
    EXPECT_EQ(Camera::main(engine), other);
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(engine), menu);
    chase->setEnabled(true);
    // Chase wins on depth alone here, 2 against 0, because Other's object is still inactive.
    EXPECT_EQ(Camera::main(engine), chase);
}

TEST_F(CameraTest, ScreenPointsAndRaysAgree) {
    // No window sets the size in a headless run, so the test does; the expected centre is half of
    // each, 640 by 360.
    engine.shared().screenWidth = 1280;
    engine.shared().screenHeight = 720;
    Camera* cam = camera("Cam", 0);
    cam->transform().setPosition({3, 5, -10});
    cam->transform().LookAt(Vec3{0, 0, 10});
    Vec3 centre = cam->WorldToScreenPoint(Vec3{0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 0.01);
    EXPECT_NEAR(centre.y, 360, 0.01);
    // The z of a screen point is its distance from the camera in world units. This point lies on
    // the view axis, where depth along the view equals the straight distance: the offset (-3, -5,
    // 20) is about 20.8 long.
    EXPECT_NEAR(centre.z, (Vec3{0, 0, 10} - Vec3{3, 5, -10}).length(), 1e-3);

    for (Vec3 p : {Vec3{4, 1, 20}, Vec3{-6, 0, 3}, Vec3{0, 8, 40}}) {
        Vec3 s = cam->WorldToScreenPoint(p);
        CameraRay ray = cam->ScreenPointToRay({s.x, s.y});
        Vec3 toP = (p - ray.origin).normalized();
        // The dot product of two unit vectors is 1 only when they point the same way, so the ray
        // through the pixel must pass through the original point.
        EXPECT_NEAR(dot(toP, ray.direction), 1.0f, 1e-4f);
        // The whole of s goes back in: x and y pick the ray, and z tells how far along the view
        // the point lies.
        Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR((back - p).length(), 0.0f, 1e-3f);
    }
    EXPECT_LT(cam->WorldToScreenPoint(Vec3{3, 5, -30}).z, 0);  // behind
    // A point on the right of the view lands on the right of the screen, above on the top.
    Vec3 right = cam->transform().position() + cam->transform().forward() * 10 + cam->transform().right() * 2;
    Vec3 up = cam->transform().position() + cam->transform().forward() * 10 + cam->transform().up() * 2;
    EXPECT_GT(cam->WorldToScreenPoint(right).x, 640);
    EXPECT_GT(cam->WorldToScreenPoint(up).y, 360);
}

TEST_F(CameraTest, ViewMatrixLooksDownMinusZOfEyeSpace) {
    Camera* cam = camera("Cam", 0);
    cam->transform().setPosition({0, 2, 0});
    // An unturned camera looks along +z in the world, but eye space looks along -z. The point 7
    // units ahead therefore comes out at z = -7, while +x stays on the right.
    Vec3 ahead = cam->viewMatrix().transformPoint({0, 2, 7});
    EXPECT_NEAR(ahead.z, -7, 1e-4);
    EXPECT_NEAR(ahead.x, 0, 1e-4);
    Vec3 right = cam->viewMatrix().transformPoint({1, 2, 7});
    EXPECT_GT(right.x, 0);
}

// ---------------------------------------------------------------------------------------------
// Fields from a scene file

TEST(RenderContentTest, SceneFileSetsEveryRenderComponent) {
    test::TempDir dir;
    Engine engine;
    ComponentRegistry registry;
    // Has to run before the scene is built, because the library finds the component types named in
    // the text through this registry.
    registerRenderTypes(registry);
    ContentLibrary lib(engine, registry, dir.str());
    lib.buildSceneFromString(R"({ "objects": [
        { "name": "Road", "components": [ { "type": "MeshRenderer", "mesh": "wedge", "size": [4, 1, 10],
            "color": "#336699", "texture": "asphalt", "textureScale": [1, 5], "castShadows": false,
            "isStatic": true } ] },
        { "name": "Cam", "components": [ { "type": "Camera", "fieldOfView": 50, "farClip": 600,
            "clearFlags": "SolidColor", "depth": 3 } ] },
        { "name": "Sun", "components": [ { "type": "Light", "shadows": "Hard", "shadowResolution": "Low",
            "intensity": 1.1 } ] },
        { "name": "Fx", "components": [ { "type": "ParticleSystem", "emissionCount": 12, "renderMode": "Cube",
            "playOnEnable": false } ] },
        { "name": "Walker", "components": [ { "type": "Animator", "controller": "person" } ] },
        { "name": "Env", "components": [ { "type": "SceneLighting", "fog": true, "fogEndDistance": 150 } ] }
    ] })",
                             "render-scene");
    RenderWorld& w = RenderWorld::of(engine);
    // An assertion that ends the test, since the next line indexes the list.
    ASSERT_EQ(w.meshRenderers().size(), 1u);
    const MeshRenderer* r = w.meshRenderers()[0];
    EXPECT_EQ(r->mesh, "wedge");
    EXPECT_EQ(r->size, (Vec3{4, 1, 10}));
    // The blue byte of #336699 is 0x99, or 153, which becomes 153 / 255 = 0.6 as a float channel.
    EXPECT_NEAR(r->color.b, 0x99 / 255.0f, 1e-4);
    EXPECT_EQ(r->texture, "asphalt");
    EXPECT_EQ(r->textureScale, (Vec2{1, 5}));
    EXPECT_FALSE(r->castShadows);
    EXPECT_TRUE(r->isStatic);
    ASSERT_NE(Camera::main(engine), nullptr);
    EXPECT_EQ(Camera::main(engine)->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(Camera::main(engine)->farClip, 600);
    ASSERT_NE(w.sun(), nullptr);
    EXPECT_EQ(w.sun()->shadows, LightShadows::Hard);
    EXPECT_EQ(w.sun()->shadowResolution, ShadowResolution::Low);
    ASSERT_EQ(w.particleSystems().size(), 1u);
    EXPECT_EQ(w.particleSystems()[0]->renderMode, ParticleRenderMode::Cube);
    // The scene sets playOnEnable to false, so the system is listed as enabled but must not have
    // started.
    EXPECT_FALSE(w.particleSystems()[0]->isPlaying());
    EXPECT_TRUE(w.settings.fog);
    EXPECT_EQ(w.settings.fogEndDistance, 150);
}

TEST(RenderContentTest, NamesOfMeshesAndTextures) {
    EXPECT_EQ(meshKindOf("roundedBox"), MeshKind::RoundedBox);
    EXPECT_EQ(meshKindOf("wedge"), MeshKind::Wedge);
    EXPECT_EQ(meshKindOf("Box"), MeshKind::Count);  // names are exact
    EXPECT_EQ(textureKindOf(""), TextureKind::None);
    EXPECT_EQ(textureKindOf("windows"), TextureKind::Windows);
    // Count doubles as the answer for an unknown name, which keeps it apart from None, a valid
    // choice of no texture.
    EXPECT_EQ(textureKindOf("marble"), TextureKind::Count);
    // Goes through the kinds by number, so a kind added before Count is covered without editing
    // the test: its name must lead back to the same kind.
    for (int i = 0; i < static_cast<int>(MeshKind::Count); ++i)
        EXPECT_EQ(meshKindOf(meshName(static_cast<MeshKind>(i))), static_cast<MeshKind>(i));
    for (int i = 0; i < static_cast<int>(TextureKind::Count); ++i)
        EXPECT_EQ(textureKindOf(textureName(static_cast<TextureKind>(i))), static_cast<TextureKind>(i));
}

}  // namespace
