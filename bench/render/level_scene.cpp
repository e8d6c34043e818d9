/*
 * Builds a fixed town street out of primitive meshes, poses it for a given time and draws a
 * heads-up display into a 2D list. buildLevelScene() creates every mesh through one helper, keeps
 * pointers in LevelScene to what is changed later, and ends by posing the scene at time 0.
 * animateLevel() derives all poses from the time alone, so equal times give equal pictures in
 * whatever order they are asked for. The HUD stands apart: load() bakes a font atlas once, and
 * fill() rebuilds the whole list through rect() and text() on each call.
 */
#include "level_scene.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace bw::bench {

namespace {

// Holds the engine and the scene by reference, so it may live no longer than the LevelScene being
// filled.
struct Maker {
    Engine& e;
    LevelScene& s;
    // Creates one object with a renderer. The transform and all renderer fields are set between
    // createUnbuilt() and finishBuild(), so the build sees final values. Only objects made here
    // count in LevelScene::objects; pivots and roots such as "Wheel" or "Bus" do not. Pass
    // isStatic as false for whatever moves or hangs under a moving parent.
    MeshRenderer* mesh(const char* name, Transform* parent, const char* shape, Vec3 pos, Vec3 size, Color c,
                       bool isStatic, const char* tex = "", Vec2 texScale = {1, 1}, Vec3 euler = {}) {
        SceneObject* o = e.createUnbuilt(name, parent);
        o->transform().setLocalPosition(pos);
        o->transform().setLocalEulerAngles(euler);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = shape;
        r->size = size;
        r->color = c;
        r->texture = tex;
        r->textureScale = texScale;
        r->isStatic = isStatic;
        e.finishBuild(o);
        ++s.objects;
        return r;
    }
};

// Each channel is a clamped ramp over the hue, mixed towards white by sat and scaled by v. For h
// 0.05, sat 0.28, v 0.95 the ramps give 1, 0.3 and 0, hence about 0.95, 0.76, 0.68. Hue is not
// wrapped: above 1 it stays at the red of h = 1, which is why the building loop applies fmod
// first.
Color hsv(float h, float sat, float v) {
    float r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    auto c = [&](float x) { return v * (1 - sat + sat * std::clamp(x, 0.0f, 1.0f)); };
    return {c(r), c(g), c(b)};
}

// The front of the bus is +z and its origin lies at wheel-bottom height, in the middle of the
// body. Everything is a child of the root, so animateLevel() moves the bus by setting one
// position.
SceneObject* buildBus(Maker& m, LevelScene& s) {
    SceneObject* bus = m.e.CreateObject("Bus");
    Transform* t = &bus->transform();
    const Color yellow{0.98f, 0.74f, 0.16f}, glass{0.16f, 0.24f, 0.32f}, dark{0.12f, 0.12f, 0.13f};
    const Color white{0.95f, 0.95f, 0.93f}, red{0.85f, 0.12f, 0.1f}, chrome{0.78f, 0.8f, 0.82f};
    m.mesh("Body", t, "roundedBox", {0, 1.75f, 0}, {2.55f, 2.6f, 11.0f}, yellow, false);
    m.mesh("Roof", t, "roundedBox", {0, 3.1f, -0.3f}, {2.3f, 0.25f, 9.6f}, white, false);
    m.mesh("Stripe", t, "box", {0, 1.25f, 0}, {2.58f, 0.22f, 10.6f}, red, false);
    // Panes stand slightly proud of the body to avoid coplanar faces: the body's side is at 2.55 /
    // 2 = 1.275, the outer face of the glass at 1.26 + 0.03 = 1.29.
    m.mesh("WindowsL", t, "box", {-1.26f, 2.35f, -0.4f}, {0.06f, 0.9f, 8.6f}, glass, false);
    m.mesh("WindowsR", t, "box", {1.26f, 2.35f, -0.4f}, {0.06f, 0.9f, 8.6f}, glass, false);
    m.mesh("Windscreen", t, "box", {0, 2.25f, 5.48f}, {2.2f, 1.3f, 0.06f}, glass, false);
    m.mesh("RearWindow", t, "box", {0, 2.45f, -5.48f}, {2.0f, 0.8f, 0.06f}, glass, false);
    m.mesh("Sign", t, "box", {0, 3.0f, 5.5f}, {1.6f, 0.3f, 0.05f}, Color{1.0f, 0.55f, 0.1f}, false);
    m.mesh("Door", t, "box", {1.28f, 1.45f, 4.1f}, {0.05f, 2.1f, 1.1f}, glass, false);
    m.mesh("BumperF", t, "roundedBox", {0, 0.55f, 5.55f}, {2.6f, 0.35f, 0.3f}, dark, false);
    m.mesh("BumperR", t, "roundedBox", {0, 0.55f, -5.55f}, {2.6f, 0.35f, 0.3f}, dark, false);
    m.mesh("Grille", t, "box", {0, 1.0f, 5.52f}, {1.4f, 0.4f, 0.05f}, dark, false);
    for (float x : {-0.95f, 0.95f}) {
        m.mesh("Headlight", t, "cylinder", {x, 1.0f, 5.53f}, {0.32f, 0.06f, 0.32f}, Color{1, 0.98f, 0.85f},
               false, "", {1, 1}, {90, 0, 0});
        m.mesh("Taillight", t, "box", {x, 1.1f, -5.52f}, {0.3f, 0.4f, 0.05f}, red, false);
        m.mesh("Mirror", t, "box", {x * 1.45f, 2.3f, 5.1f}, {0.12f, 0.4f, 0.25f}, dark, false);
    }
    for (float z : {3.6f, -3.2f})
        for (float x : {-1.22f, 1.22f}) {
            // The wheel is an empty pivot with the meshes below it. animateLevel() overwrites the
            // pivot's whole local rotation to spin it about x, so the 90 degree tilt that lays the
            // cylinders on their side has to sit on the children.
            SceneObject* w = m.e.CreateObject("Wheel", t);
            // The height equals the tyre radius, 1.04 / 2 = 0.52. animateLevel() divides by the
            // same 0.52, so change the three together.
            w->transform().setLocalPosition({x, 0.52f, z});
            s.wheels.push_back(&w->transform());
            m.mesh("Tyre", &w->transform(), "cylinder", {}, {1.04f, 0.42f, 1.04f}, dark, false, "", {1, 1},
                   {0, 0, 90});
            // The hub shifts outwards on either side: its face is at 0.2 + 0.03 = 0.23, just
            // beyond the tyre's half width of 0.21.
            m.mesh("Hub", &w->transform(), "cylinder", {x > 0 ? 0.2f : -0.2f, 0, 0}, {0.55f, 0.06f, 0.55f},
                   chrome, false, "", {1, 1}, {0, 0, 90});
        }
    for (float z : {-2.0f, 1.0f})
        m.mesh("AC", t, "roundedBox", {0, 3.35f, z}, {1.2f, 0.3f, 1.4f}, Color{0.85f, 0.86f, 0.88f}, false);
    return bus;
}

// Arms and head hang under "Body" while the legs hang under the root, so turning the body carries
// the upper half and leaves the legs alone.
void buildPerson(Maker& m, Vec3 at, Color shirt, float yaw, const char* trigger) {
    SceneObject* p = m.e.createUnbuilt("Passenger", nullptr);
    p->transform().setPosition(at);
    p->transform().setEulerAngles({0, yaw, 0});
    m.e.finishBuild(p);
    Transform* t = &p->transform();
    const Color skin{0.93f, 0.76f, 0.62f}, trousers{0.2f, 0.24f, 0.38f};
    SceneObject* body = m.e.CreateObject("Body", t);
    body->transform().setLocalPosition({0, 1.05f, 0});
    m.mesh("Torso", &body->transform(), "capsule", {0, 0.25f, 0}, {0.42f, 0.7f, 0.28f}, shirt, false);
    SceneObject* head = m.e.CreateObject("Head", &body->transform());
    head->transform().setLocalPosition({0, 0.72f, 0});
    m.mesh("Face", &head->transform(), "sphere", {}, {0.26f, 0.3f, 0.26f}, skin, false);
    for (float side : {-1.0f, 1.0f}) {
        SceneObject* arm = m.e.CreateObject(side < 0 ? "LeftArm" : "RightArm", &body->transform());
        arm->transform().setLocalPosition({side * 0.27f, 0.5f, 0});
        m.mesh("Sleeve", &arm->transform(), "capsule", {0, -0.3f, 0}, {0.13f, 0.62f, 0.13f}, shirt, false);
        // Limbs are pivots at the joint with the mesh hung below, so a rotation swings them from
        // hip or shoulder. The leg's offset of 0.47 is half its length of 0.94, which puts the
        // foot at 0.95 - 0.94 = 0.01.
        SceneObject* leg = m.e.CreateObject(side < 0 ? "LeftLeg" : "RightLeg", t);
        leg->transform().setLocalPosition({side * 0.11f, 0.95f, 0});
        m.mesh("Trouser", &leg->transform(), "capsule", {0, -0.47f, 0}, {0.17f, 0.94f, 0.17f}, trousers,
               false);
    }
    // Added last, when the complete tree of named limbs already exists under the passenger.
    auto* anim = p->AddComponent<Animator>();
    anim->SetTrigger(trigger);
}

}  // namespace

// The layout uses no random numbers, so every run builds the same scene. The returned pointers
// refer to objects created in the engine, not to the local Maker.
LevelScene buildLevelScene(Engine& e) {
    LevelScene s;
    Maker m{e, s};
    RenderWorld& w = RenderWorld::of(e);
    w.settings.fog = true;
    w.settings.fogColor = Color{0.80f, 0.87f, 0.94f};
    w.settings.fogStartDistance = 70;
    w.settings.fogEndDistance = 380;

    SceneObject* sun = e.CreateObject("Sun");
    sun->transform().setEulerAngles({56, 60, 0});  // high on the left: shadows fall to the right
    s.sun = sun->AddComponent<Light>();
    s.sun->intensity = 1.05f;

    // Ground, roads, markings.
    m.mesh("Ground", nullptr, "plane", {0, 0, 0}, {900, 0, 900}, Color{1, 1, 1}, true, "grass", {110, 110});
    // Flat layers are stacked by height so that they do not fight for depth: the cross roads end
    // at 0.08, the main road at 0.10, the dashes at 0.12, the finish line at 0.13 and the turn
    // arrows at 0.14.
    m.mesh("MainRoad", nullptr, "box", {0, 0.05f, 100}, {12, 0.1f, 640}, Color{1, 1, 1}, true, "asphalt",
           {2, 100});
    for (float z : {-60.0f, 60.0f, 180.0f, 300.0f})
        m.mesh("CrossRoad", nullptr, "box", {0, 0.04f, z}, {400, 0.08f, 10}, Color{1, 1, 1}, true, "asphalt",
               {60, 1.5f});
    for (float side : {-1.0f, 1.0f})
        m.mesh("Kerb", nullptr, "box", {side * 7.0f, 0.12f, 100}, {2.0f, 0.24f, 640},
               Color{0.78f, 0.77f, 0.74f}, true);
    // Dashes are 4 long at a spacing of 10, which leaves gaps of 6.
    for (int i = 0; i < 64; ++i)
        m.mesh("Dash", nullptr, "box", {0, 0.11f, -210.0f + static_cast<float>(i) * 10.0f},
               {0.25f, 0.02f, 4.0f}, Color{0.97f, 0.97f, 0.95f}, true);
    m.mesh("Finish", nullptr, "box", {0, 0.12f, 280}, {12, 0.02f, 3}, Color{1, 1, 1}, true, "checker",
           {6, 1.5f});

    // Buildings along the road.
    int n = 0;
    for (int i = 0; i < 26; ++i)
        for (float side : {-1.0f, 1.0f}) {
            float z = -180.0f + static_cast<float>(i) * 20.0f;
            if (std::fmod(z + 60.0f + 1000.0f, 120.0f) < 12.0f) continue;  // leave the crossings free
            // Height and width cycle through small patterns instead of random values. For i = 1
            // the left house gets 8 + 2 * 5 = 18 and the right one 8 + 0 * 5 = 8, both 14 wide.
            float h = 8.0f + static_cast<float>((i * 7 + (side > 0 ? 3 : 0)) % 5) * 5.0f;
            float wdt = 12.0f + static_cast<float>(i % 3) * 2.0f;
            Color c = hsv(std::fmod(0.05f + static_cast<float>(n) * 0.13f, 1.0f), 0.28f, 0.95f);
            // The centre moves out by half the width, so every front stands at x = 18 however wide
            // the house is. The texture repeats once per 4 units, which keeps windows the same
            // size on all houses.
            m.mesh("Building", nullptr, "box", {side * (18.0f + wdt * 0.5f), h * 0.5f, z}, {wdt, h, 14.0f}, c,
                   true, "windows", {wdt / 4.0f, h / 4.0f});
            // The slab is 0.6 thick and centred 0.3 above the wall, so it rests on top and
            // overhangs by 0.3 all round.
            m.mesh("RoofTop", nullptr, "box", {side * (18.0f + wdt * 0.5f), h + 0.3f, z},
                   {wdt + 0.6f, 0.6f, 14.6f}, Color{0.45f, 0.42f, 0.4f}, true);
            // Counts houses actually placed, so a skipped slot does not use up a step of the hue.
            ++n;
        }
    // Trees and lamps between road and houses.
    for (int i = 0; i < 30; ++i)
        for (float side : {-1.0f, 1.0f}) {
            // The right side is shifted by 8, half the spacing of 16, so the two rows are
            // staggered. Even indices become trees and odd ones lamps.
            float z = -175.0f + static_cast<float>(i) * 16.0f + (side > 0 ? 8.0f : 0.0f);
            if (i % 2 == 0) {
                m.mesh("Trunk", nullptr, "cylinder", {side * 10.5f, 1.2f, z}, {0.35f, 2.4f, 0.35f},
                       Color{0.45f, 0.32f, 0.2f}, true);
                m.mesh("Crown", nullptr, "sphere", {side * 10.5f, 3.4f, z}, {2.6f, 2.8f, 2.6f},
                       hsv(0.27f + 0.03f * static_cast<float>(i % 3), 0.6f, 0.62f), true);
            } else {
                m.mesh("Lamp", nullptr, "cylinder", {side * 9.0f, 2.5f, z}, {0.16f, 5.0f, 0.16f},
                       Color{0.3f, 0.32f, 0.35f}, true);
                // The head is set 0.6 nearer the road than its post, on either side.
                m.mesh("LampHead", nullptr, "roundedBox", {side * 8.4f, 5.0f, z}, {1.3f, 0.2f, 0.4f},
                       Color{0.3f, 0.32f, 0.35f}, true);
            }
        }
    // Course pieces: ramps, barriers, a pond, arrows.
    for (int i = 0; i < 3; ++i) {
        float z = 20.0f + static_cast<float>(i) * 90.0f;
        // Ramps fill x from -6 to -3.2 and barriers start at 4.3. The cars, centred at -1.7 and
        // reaching 1.0 to each side, and the bus, centred at 2.8 and reaching 1.45, pass between
        // them; moving a lane or an obstacle means checking these gaps.
        m.mesh("Ramp", nullptr, "wedge", {-4.6f, 0.6f, z}, {2.8f, 1.2f, 8.0f}, Color{0.95f, 0.75f, 0.2f},
               true, "stripes", {2, 4});
        for (int b = 0; b < 4; ++b)
            m.mesh("Barrier", nullptr, "box", {4.5f, 0.5f, z - 6.0f + static_cast<float>(b) * 3.0f},
                   {0.4f, 1.0f, 2.5f}, Color{0.95f, 0.3f, 0.2f}, true, "stripes", {1, 1});
        for (int c = 0; c < 5; ++c)
            m.mesh("Cone", nullptr, "cylinder", {-5.4f, 0.4f, z + 10.0f + static_cast<float>(c) * 2.0f},
                   {0.4f, 0.8f, 0.4f}, Color{1.0f, 0.45f, 0.1f}, true);
    }
    // Water and arrows are not static because animateLevel() shifts their texture offsets on each
    // call.
    s.water = m.mesh("Pond", nullptr, "plane", {-60, 0.06f, 120}, {60, 0, 50}, Color{1, 1, 1}, false, "water",
                     {6, 5});
    m.mesh("PondEdge", nullptr, "box", {-60, 0.05f, 120}, {63, 0.1f, 53}, Color{1, 1, 1}, true, "sand",
           {10, 8});
    s.arrows = m.mesh("TurnArrows", nullptr, "box", {0, 0.13f, 160}, {10, 0.02f, 3},
                      Color{1.0f, 0.85f, 0.2f, 0.9f}, false, "arrows", {3, 1}, {0, 90, 0});
    m.mesh("DirtPatch", nullptr, "box", {40, 0.03f, 40}, {30, 0.06f, 30}, Color{1, 1, 1}, true, "dirt",
           {5, 5});

    // Traffic: a few cars driving on the road (dynamic).
    for (int i = 0; i < 8; ++i) {
        // Cars get no position here; the animateLevel() call at the end of the build places them.
        // Their wheels are not recorded, so they do not spin.
        SceneObject* car = e.CreateObject("Car");
        Transform* t = &car->transform();
        Color c = hsv(static_cast<float>(i) * 0.17f, 0.75f, 0.85f);
        m.mesh("CarBody", t, "roundedBox", {0, 0.65f, 0}, {1.8f, 0.8f, 4.2f}, c, false);
        m.mesh("CarTop", t, "roundedBox", {0, 1.3f, -0.2f}, {1.6f, 0.6f, 2.2f}, Color{0.2f, 0.26f, 0.32f},
               false);
        for (float z : {1.3f, -1.3f})
            for (float x : {-0.85f, 0.85f})
                m.mesh("CarWheel", t, "cylinder", {x, 0.35f, z}, {0.7f, 0.3f, 0.7f}, Color{0.1f, 0.1f, 0.1f},
                       false, "", {1, 1}, {0, 0, 90});
        s.cars.push_back(car);
    }

    s.bus = buildBus(m, s);
    // One trigger per passenger: the loop below indexes this array, so both need the same count.
    const char* moods[] = {"walk", "Idle", "isheat1", "isheat3", "walk"};
    // The passengers stand on the right kerb, whose top is at 0.12 + 0.12 = 0.24, in two staggered
    // columns at x 6.0 and 6.8.
    for (int i = 0; i < 5; ++i)
        buildPerson(m, {6.0f + static_cast<float>(i % 2) * 0.8f, 0.24f, 8.0f + static_cast<float>(i) * 1.6f},
                    hsv(static_cast<float>(i) * 0.21f + 0.55f, 0.55f, 0.85f),
                    -90.0f + static_cast<float>(i) * 25.0f, moods[i]);

    // Built by hand, as it has no mesh and does not belong in the object count; its settings are
    // complete before finishBuild().
    SceneObject* fx = e.createUnbuilt("SavePointFx", nullptr);
    fx->transform().setPosition({-3, 0.5f, 30});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 0.4f;
    ps->emissionCount = 12;
    ps->lifetime = 1.2f;
    ps->startSpeed = 3.5f;
    ps->gravity = 0.3f;
    ps->size = 0.35f;
    e.finishBuild(fx);

    SceneObject* cam = e.CreateObject("MainCamera");
    s.camera = cam->AddComponent<Camera>();
    s.camera->fieldOfView = 55;
    s.camera->farClip = 800;
    // Needs the bus, wheels, cars and camera to exist already, so it stays the last step.
    animateLevel(s, 0);
    return s;
}

// The bus and camera must be set; only water and arrows may be null. Nothing accumulates between
// calls, so time may jump or return to 0.
void animateLevel(LevelScene& s, float t) {
    float z = -20.0f + t * 6.0f;
    s.bus->transform().setPosition({2.8f, 0.0f, z});
    // Distance over radius gives the roll in radians: after 1 s, 6 / 0.52 = 11.54 rad, or about
    // 661 degrees.
    float spin = t * 6.0f / 0.52f * kRad2Deg;
    for (Transform* w : s.wheels) w->setLocalEulerAngles({spin, 0, 0});
    // The cars come the other way in the left lane, between the centre line and the ramps.
    for (size_t i = 0; i < s.cars.size(); ++i) {
        // Each car runs from z = 260 down to -200 and then starts over. At t = 10, car 7 has 110 +
        // 399 = 509, wrapped to 49, so it is at 211. Neighbours are 57 apart and the last and
        // first 460 - 399 = 61, so the eight never overlap.
        float cz = 260.0f - std::fmod(t * 11.0f + static_cast<float>(i) * 57.0f, 460.0f);
        s.cars[i]->transform().setPosition({-1.7f, 0.0f, cz});
        s.cars[i]->transform().setEulerAngles({0, 180.0f, 0});
    }
    if (s.water) s.water->material().SetTextureOffset("_MainTex", {t * 0.02f, -t * 0.03f});
    if (s.arrows) s.arrows->material().SetTextureOffset("_BaseMap", {t * 0.6f, 1});
    // Read after the bus has moved, so the camera follows this call's position and not the
    // previous one.
    Vec3 bus = s.bus->transform().position();
    s.camera->transform().setPosition(bus + Vec3{-3.2f, 5.4f, -13.5f});
    s.camera->transform().LookAt(bus + Vec3{0.0f, 1.6f, 9.0f});
}

// ---------------------------------------------------------------------------------------------

bool Hud::load() {
    // On failure atlas_ is not set by this call. Without an atlas text() draws nothing, so the HUD
    // still works with its panels alone.
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int size = 512;
    std::vector<unsigned char> bitmap(size * size);
    stbtt_bakedchar baked[96];
    // Bakes 96 characters starting at code 32, the space. text() subtracts the same 32 to index
    // glyphs_.
    if (stbtt_BakeFontBitmap(ttf.data(), 0, 34.0f, bitmap.data(), size, size, 32, 96, baked) == 0)
        return false;
    atlas_ = std::make_shared<Texture2D>();
    atlas_->width = atlas_->height = size;
    atlas_->rgba.resize(static_cast<size_t>(size * size * 4));
    // stb bakes top row first; images here run bottom to top.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Output row 0 takes baked row 511. The glyph boxes keep the baked top-down
            // coordinates, so text() has to flip v to match.
            uint8_t v = bitmap[static_cast<size_t>((size - 1 - y) * size + x)];
            uint8_t* p = &atlas_->rgba[static_cast<size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    atlas_->name = "hud-font";
    for (int i = 0; i < 96; ++i)
        glyphs_[i] = {static_cast<float>(baked[i].x0),
                      static_cast<float>(baked[i].y0),
                      static_cast<float>(baked[i].x1),
                      static_cast<float>(baked[i].y1),
                      baked[i].xoff,
                      baked[i].yoff,
                      baked[i].xadvance};
    return true;
}

// Appends one quad as two triangles with a command of its own. Both the vertex base and firstIndex
// are taken from the current list sizes, so they must be read before anything is pushed.
void Hud::rect(DrawList2D& l, float x, float y, float w, float h, Color c) {
    uint32_t base = static_cast<uint32_t>(l.vertices.size());
    uint32_t rgba = packColor(c);
    l.vertices.push_back({x, y, 0, 0, rgba});
    l.vertices.push_back({x + w, y, 1, 0, rgba});
    l.vertices.push_back({x + w, y + h, 1, 1, rgba});
    l.vertices.push_back({x, y + h, 0, 1, rgba});
    DrawCommand2D cmd;
    cmd.firstIndex = static_cast<uint32_t>(l.indices.size());
    cmd.indexCount = 6;
    l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    l.commands.push_back(cmd);
    ++elements_;
}

// Puts the whole string into one command, with x as the moving pen. The string must not be null;
// without a font the call returns before it counts as an element.
void Hud::text(DrawList2D& l, float x, float y, const char* s, Color c, float scale) {
    if (!atlas_) return;
    DrawCommand2D cmd;
    cmd.image = atlas_.get();
    cmd.alphaTexture = true;
    cmd.firstIndex = static_cast<uint32_t>(l.indices.size());
    uint32_t rgba = packColor(c);
    const float inv = 1.0f / static_cast<float>(atlas_->width);
    for (; *s; ++s) {
        // The unsigned cast keeps bytes above 127 positive, so they fail the range test instead of
        // indexing below the table. Skipped characters do not advance the pen.
        int ch = static_cast<unsigned char>(*s) - 32;
        if (ch < 0 || ch >= 96) continue;
        const Glyph& g = glyphs_[ch];
        float x0 = x + g.xoff * scale, x1 = x0 + (g.x1 - g.x0) * scale;
        // The baked yoff points down from the baseline to the glyph's top, so it is negative for
        // most letters. With yoff -20, a height of 20 and scale 0.5, the quad runs from y to y +
        // 10.
        float y1 = y - g.yoff * scale, y0 = y1 - (g.y1 - g.y0) * scale;  // baseline at y, up is +y
        float u0 = g.x0 * inv, u1 = g.x1 * inv, v1 = 1 - g.y0 * inv, v0 = 1 - g.y1 * inv;
        uint32_t base = static_cast<uint32_t>(l.vertices.size());
        l.vertices.push_back({x0, y0, u0, v0, rgba});
        l.vertices.push_back({x1, y0, u1, v0, rgba});
        l.vertices.push_back({x1, y1, u1, v1, rgba});
        l.vertices.push_back({x0, y1, u0, v1, rgba});
        l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        x += g.advance * scale;
    }
    cmd.indexCount = static_cast<uint32_t>(l.indices.size()) - cmd.firstIndex;
    l.commands.push_back(cmd);
    // The command holds only a raw image pointer, so the list shares ownership of the atlas.
    // Checking the last entry avoids adding it again for each string in a row.
    if (l.keepAlive.empty() || l.keepAlive.back() != atlas_) l.keepAlive.push_back(atlas_);
    ++elements_;
}

// Clears the list first, so anything else drawn into it must come after this call. The origin is
// the bottom left corner with y up, hence top items are measured from H and right-hand ones from
// W. Panels are added before the text that lies on them.
void Hud::fill(DrawList2D& l, int width, int height, float t) {
    l.clear();
    elements_ = 0;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const Color panel{0.05f, 0.08f, 0.14f, 0.55f}, white{1, 1, 1, 1}, gold{1.0f, 0.8f, 0.2f, 1};
    char buf[32];
    // Top bar: coins, level, timer, stars, pause.
    rect(l, 0, H - 64, W, 64, Color{0.02f, 0.05f, 0.1f, 0.35f});
    rect(l, 16, H - 56, 210, 48, panel);
    rect(l, 24, H - 48, 32, 32, gold);
    std::snprintf(buf, sizeof buf, "%d", 1250 + static_cast<int>(t) * 5);
    text(l, 66, H - 44, buf, white, 0.9f);
    rect(l, W * 0.5f - 120, H - 56, 240, 48, panel);
    text(l, W * 0.5f - 72, H - 44, "LEVEL 3", white, 0.9f);
    // A countdown from 80 that stops at 0: at t = 15.5 it is 65 and reads "01:05". Below 10 the
    // text turns red.
    int left = std::max(0, 80 - static_cast<int>(t));
    // buf can be reused because text() has already turned the earlier string into vertices.
    std::snprintf(buf, sizeof buf, "%02d:%02d", left / 60, left % 60);
    rect(l, W - 330, H - 56, 160, 48, panel);
    text(l, W - 308, H - 44, buf, left < 10 ? Color{1, 0.3f, 0.2f, 1} : white, 0.9f);
    for (int i = 0; i < 3; ++i)
        rect(l, 250.0f + static_cast<float>(i) * 40.0f, H - 48, 30, 30, i < 2 ? gold : panel);
    rect(l, W - 72, H - 58, 56, 52, panel);
    rect(l, W - 58, H - 48, 10, 32, white);
    rect(l, W - 42, H - 48, 10, 32, white);
    // Fuel and health bars.
    rect(l, 16, H - 110, 260, 30, panel);
    // The bar is inset by 4 inside its 260 wide panel, so 252 is full; the fill levels are
    // constants.
    rect(l, 20, H - 106, 252 * 0.7f, 22, Color{0.2f, 0.75f, 0.95f, 1});
    text(l, 24, H - 101, "FUEL", white, 0.55f);
    rect(l, 16, H - 146, 260, 30, panel);
    rect(l, 20, H - 142, 252 * 0.55f, 22, Color{0.3f, 0.85f, 0.3f, 1});
    text(l, 24, H - 137, "BUS", white, 0.55f);
    // Steering, pedals, horn, camera and fog switches.
    rect(l, 30, 30, 130, 130, panel);
    text(l, 78, 78, "<", white, 1.4f);
    rect(l, 180, 30, 130, 130, panel);
    text(l, 228, 78, ">", white, 1.4f);
    rect(l, W - 170, 30, 140, 170, Color{0.1f, 0.55f, 0.2f, 0.7f});
    text(l, W - 150, 100, "GAS", white, 0.9f);
    rect(l, W - 330, 30, 140, 120, Color{0.65f, 0.12f, 0.1f, 0.7f});
    text(l, W - 318, 78, "BRAKE", white, 0.8f);
    const char* buttons[] = {"HORN", "CAM", "FOG"};
    for (int i = 0; i < 3; ++i) {
        // Buttons run downwards from just above mid-height: with H = 720 they start at 400, 330
        // and 260, each 56 high with gaps of 14.
        float y = H * 0.5f + 40.0f - static_cast<float>(i) * 70.0f;
        rect(l, W - 110, y, 94, 56, panel);
        text(l, W - 100, y + 18, buttons[i], white, 0.6f);
    }
    // Minimap frame with the bus marker, and a hint line.
    rect(l, W - 190, H - 260, 170, 170, Color{0.08f, 0.1f, 0.12f, 0.55f});
    rect(l, W - 110, H - 180, 10, 14, gold);
    rect(l, W * 0.5f - 260, 176, 520, 40, Color{0, 0, 0, 0.4f});
    text(l, W * 0.5f - 240, 188, "Pick up the passengers!", white, 0.7f);
}

}  // namespace bw::bench
