// The 3D scene as the game sees it, and the renderer that draws it.
//
// Components (all of them work headless: no GL call is made unless a window exists):
//   MeshRenderer   a primitive mesh ("box", "roundedBox", "cylinder", "sphere", "capsule", "plane",
//                  "wedge") with a colour and a generated texture; its own Material for scrolling
//                  offsets and tints
//   Camera         the view; the enabled camera with the highest depth draws
//   Light          the directional sun with its shadows
//   SceneLighting  fog, ambient and sky colours that a scene file sets for the render world
//   ParticleSystem small bursts of camera-facing quads or cubes
//   Animator       a small state machine with procedural poses of named child parts
//
// RenderWorld::of(engine) holds what the components registered plus the render settings (fog,
// ambient, sky) and the quality settings (levels 0..5). RenderSystem opens the window and draws
// the world and the 2D user interface of engine.shared().ui every frame.
//
// Colours are display colours (what "#RRGGBB" says); lighting is computed in linear light with a
// filmic shoulder and converted back, so a sunlit surface shows close to its colour and nothing
// burns out. Textures multiply the colour: use white to see a texture as it is.
//
// Static renderers (isStatic) are merged by texture into batches per 40 m cell; set isStatic on
// scenery that never moves. A static renderer that moves or takes its own material is drawn on its
// own from then on. Round shapes are tessellated by size and drawn coarser beyond 70 m and in the
// shadow map; a plane never casts a shadow.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace bw {

class RenderWorld;
class RenderSystem;
namespace render::detail {
class GlRenderer;
}

// ---------------------------------------------------------------------------------------------
// Materials

// A renderer's own colour and texture. The names "_MainTex" and "_BaseMap" both address the main
// texture: each keeps its own offset for GetTextureOffset, and the one set last is drawn.
class Material {
public:
    Color color;              // tint, multiplied with the texture
    std::string texture;      // generated texture name ("" none, "asphalt", "grass", ...)
    Vec2 textureScale{1, 1};  // repeats per mesh

    void SetColor(Color c) { color = c; }
    Color GetColor() const { return color; }
    // Other property names are ignored and read back as zero offset.
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);
    Vec2 GetTextureScale(std::string_view property) const;
    // The offset the renderer draws with, in texture repeats.
    Vec2 drawnOffset() const { return drawn_; }

private:
    Vec2 mainTex_;  // "_MainTex" offset, repeats
    Vec2 baseMap_;  // "_BaseMap" offset, repeats
    Vec2 drawn_;    // the one set last, repeats
};

// Names of the generated textures, in the order the renderer builds them (index 0 is "none").
enum class TextureKind : uint8_t {
    None,
    Asphalt,
    Grass,
    Water,
    Stripes,
    Arrows,
    Checker,
    Windows,
    Dirt,
    Sand,
    Count
};
// "" gives None; an unknown name gives Count.
TextureKind textureKindOf(std::string_view name);
const char* textureName(TextureKind k);

enum class MeshKind : uint8_t { Box, RoundedBox, Cylinder, Sphere, Capsule, Plane, Wedge, Count };
// An unknown name gives Count.
MeshKind meshKindOf(std::string_view name);
const char* meshName(MeshKind k);

// ---------------------------------------------------------------------------------------------
// Renderers

// Base of everything that draws with a material (scrolling effects look it up as Renderer).
class Renderer : public Component {
public:
    bool castShadows = true;  // (a plane never casts: it is a floor)
    bool receiveShadows = true;

    // The renderer's own material, made from its colour and texture fields on first use; from then
    // on it is what is drawn, and changing it affects this renderer only. A static renderer whose
    // material was taken is drawn on its own instead of in a merged batch.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_; }

protected:
    virtual void initMaterial(Material& m) const = 0;
    Material material_;
    bool ownMaterial_ = false;
};

class MeshRenderer : public Renderer {
public:
    std::string mesh = "box";  // primitive name (see MeshKind)
    Vec3 size{1, 1, 1};        // extent of the primitive, m (a plane ignores y)
    Color color;               // tint
    std::string texture;       // generated texture name, "" for none
    Vec2 textureScale{1, 1};   // repeats per mesh
    bool isStatic = false;     // merged into static batches by material

    static void fields(Fields<MeshRenderer>& f);
    void OnEnable() override;
    void OnDisable() override;

    // What is drawn: the own material once taken, the fields before.
    Color drawnColor() const { return ownMaterial_ ? material_.color : color; }
    const std::string& drawnTexture() const { return ownMaterial_ ? material_.texture : texture; }
    Vec2 drawnTextureScale() const { return ownMaterial_ ? material_.textureScale : textureScale; }
    Vec2 drawnOffset() const { return ownMaterial_ ? material_.drawnOffset() : Vec2{}; }
    // Static and batchable: untouched material, opaque, not moved since it was batched.
    bool batchable() const;

    // Filled by the renderer: what the names resolved to, and batching facts.
    struct Resolved {
        std::string mesh;       // the name last resolved
        Vec3 size;              // the size last resolved, m
        int meshId = -1;        // index in the renderer's mesh cache, -1 none
        int coarseMeshId = -1;  // the same with fewer segments: far away, and for shadows
        int farMeshId = -1;     // fewer still, for what is further away (see the renderer's far versions)
        MeshKind meshKind = MeshKind::Count;
        std::string texture;  // the texture name last resolved
        TextureKind textureKind = TextureKind::None;
        bool warned = false;           // an unknown name was logged
        bool inBatch = false;          // drawn by a merged static batch
        uint64_t batchedVersion = 0;   // transform version when merged into a static batch
        bool movedAfterBatch = false;  // moved once batched: drawn on its own from then on
    } resolved;
    size_t worldIndex = SIZE_MAX;  // slot in the render world's list

protected:
    void initMaterial(Material& m) const override;
};

// ---------------------------------------------------------------------------------------------
// Camera

// A ray from a point along a unit direction.
struct CameraRay {
    Vec3 origin;
    Vec3 direction;
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Sky, SolidColor };

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;   // m
    float farClip = 1000;    // m
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f};  // SolidColor clear
    float depth = 0;                             // the enabled camera with the highest depth draws

    static void fields(Fields<Camera>& f);
    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera with the highest depth (the earliest enabled among equals), or null.
    static Camera* main(Engine& engine);

    // Width / height of the screen (engine.shared() screen size).
    float aspect() const;
    // World to GL eye space (looking down -z) and eye space to clip space.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // Screen points are pixels with the origin at the bottom left.
    CameraRay ScreenPointToRay(Vec2 screen) const;
    // Viewport points run 0..1 from the bottom left.
    CameraRay ViewportPointToRay(Vec2 viewport) const;
    // x, y in screen pixels; z is the distance in front of the camera, m (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // screen.z is the distance in front of the camera, m.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    size_t worldIndex = SIZE_MAX;  // slot in the render world's list
    uint64_t enableOrder = 0;      // when it was last enabled, for ties
};

// ---------------------------------------------------------------------------------------------
// Light

enum class LightShadows { None, Hard, Soft };
enum class ShadowResolution { FromQualitySettings, Low, Medium, High, VeryHigh };

// The directional sun: its transform's forward is the direction the light travels.
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;  // multiplier of color
    LightShadows shadows = LightShadows::Soft;
    ShadowResolution shadowResolution = ShadowResolution::FromQualitySettings;
    float shadowStrength = 1.0f;  // 0 no darkening .. 1 full

    static void fields(Fields<Light>& f);
    void OnEnable() override;
    void OnDisable() override;

    size_t worldIndex = SIZE_MAX;  // slot in the render world's list
};

// ---------------------------------------------------------------------------------------------
// Render settings and quality levels

// The scene's fog, ambient light and sky. With fog on, the horizon of the sky takes the fog colour
// so distant things melt into it.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.78f, 0.85f, 0.92f};
    float fogStartDistance = 60.0f;                 // m, linear fog starts
    float fogEndDistance = 320.0f;                  // m, fully fogged
    Color ambientLight{0.52f, 0.60f, 0.72f};        // from the sky (upward faces)
    Color ambientGroundColor{0.40f, 0.37f, 0.32f};  // bounced from the ground (downward faces)
    Color skyTopColor{0.30f, 0.52f, 0.86f};
    Color skyHorizonColor{0.80f, 0.88f, 0.96f};
    bool sunDisc = true;  // draw the sun in the sky
};

// What one quality level asks of the renderer and the clock.
struct QualityLevel {
    const char* name;
    int targetFrameRate;          // frames per second
    float fixedDeltaTime;         // physics step, s
    int maxShadowResolution;      // texels; 0: no shadows at this level
    int defaultShadowResolution;  // texels, for lights that take it from the quality settings
    int softShadowTaps;           // bilinear shadow-map lookups per pixel of soft shadows (1: drawn hard)
    float shadowDistance;         // m from the camera
    bool fog;                     // fog is drawn when the scene asks for it
    int antiAliasing;             // multisample count, 0 off (software rasterisers never multisample)
    float renderScale;            // 3D scene resolution relative to the screen
};

// Named render-pipeline settings ("LWRP_HIGH", ...) that override the level's anti-aliasing,
// render scale and shadow distance until the next level change.
struct RenderPipelineAsset {
    const char* name;
    int antiAliasing;      // multisample count
    float renderScale;     // relative to the screen
    float shadowDistance;  // m
};

class QualitySettings {
public:
    static constexpr int kLevelCount = 6;
    explicit QualitySettings(Engine& engine) : engine_(engine) {}

    static const QualityLevel& levelInfo(int n);  // n clamped to 0..5
    static const RenderPipelineAsset* findPipeline(std::string_view name);

    int GetQualityLevel() const { return level_; }
    // Applies level n (clamped to 0..5): the engine's target frame rate and fixed step, and for the
    // renderer shadows, fog and anti-aliasing. Clears a render-pipeline override.
    void setQualityLevel(int n);
    // An unknown name is logged and changes nothing; "" returns to the level's own values.
    bool setRenderPipeline(std::string_view name);
    const std::string& renderPipeline() const { return pipeline_; }

    const QualityLevel& current() const { return levelInfo(level_); }
    int antiAliasing() const;
    float renderScale() const;
    float shadowDistance() const;
    // The shadow map size the sun gets at this level (0: no shadows) and its lookups per pixel.
    int shadowResolutionFor(const Light& light) const;
    int shadowTapsFor(const Light& light) const;
    // Soft shadows read the map filtered (bilinear compares), hard ones the nearest texel.
    bool shadowFilteredFor(const Light& light) const {
        return light.shadows == LightShadows::Soft && shadowResolutionFor(light) > 0;
    }

private:
    Engine& engine_;
    int level_ = 4;
    std::string pipeline_;
    const RenderPipelineAsset* pipelineAsset_ = nullptr;
};

// Sets the render world's settings from a scene file while it is enabled.
class SceneLighting : public Component {
public:
    bool fog = false;
    Color fogColor{0.78f, 0.85f, 0.92f};
    float fogStartDistance = 60.0f;  // m
    float fogEndDistance = 320.0f;   // m
    Color ambientLight{0.52f, 0.60f, 0.72f};
    Color ambientGroundColor{0.40f, 0.37f, 0.32f};
    Color skyTopColor{0.30f, 0.52f, 0.86f};
    Color skyHorizonColor{0.80f, 0.88f, 0.96f};

    static void fields(Fields<SceneLighting>& f);
    void OnEnable() override;
};

// ---------------------------------------------------------------------------------------------
// Particles

enum class ParticleRenderMode { Billboard, Cube };

// A burst of particles: Play() emits emissionCount at once (again every duration when looping);
// each flies at startSpeed within spreadAngle of the object's up, falls with gravity and fades
// from color to endColor over lifetime.
class ParticleSystem : public Component {
public:
    int emissionCount = 24;  // particles per burst
    Color color{1.0f, 0.85f, 0.3f};
    Color endColor{1.0f, 0.5f, 0.1f, 0.0f};
    float startSpeed = 4.0f;      // m/s
    float speedVariation = 0.4f;  // fraction of startSpeed, random either way
    float spreadAngle = 60.0f;    // degrees from the object's up (180: every direction)
    float lifetime = 1.0f;        // s
    float gravity = 1.0f;         // multiple of 9.81 m/s^2 downward
    float size = 0.25f;           // m at birth
    float endSize = 0.05f;        // m at death
    bool looping = false;
    float duration = 1.0f;  // s between bursts when looping
    bool playOnEnable = true;
    bool worldSpace = false;  // particles stay where they were emitted instead of following the object
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;

    static void fields(Fields<ParticleSystem>& f);
    static void methods(Methods<ParticleSystem>& m);
    void OnBuilt() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    // Stops emitting; particles in the air live out their lifetime.
    void Stop();
    // Removes every particle now.
    void Clear();
    // From Play until Stop, or until a burst that does not loop has died out.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (looping || !burstDone_); }
    int aliveCount() const { return alive_; }

    struct Particle {
        Vec3 position;  // m, world or local space
        Vec3 velocity;  // m/s
        float age;      // s
        float life;     // s
        float spin;     // radians, cube mode
    };
    const std::vector<Particle>& particles() const { return particles_; }  // the first aliveCount()
    size_t worldIndex = SIZE_MAX;                                          // slot in the render world's list

private:
    void burst();
    float rand01();
    void reserveParticles();  // room for as many as can be alive at once

    std::vector<Particle> particles_;
    int alive_ = 0;
    bool playing_ = false;
    bool burstDone_ = false;
    float sinceBurst_ = 0;  // s
    uint32_t rng_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Animator

// A small state machine over procedural clips, driven by name. The "person" controller has the
// states "Idle" (breathing), "walk", "run" and the idle variants "isheat1".."isheat7"; the "pulse"
// controller has "Pulse" (a throbbing scale of the object itself) and "Idle". A trigger or a true
// bool whose name is a state moves there (names compare case-insensitively). The clips move child
// parts named Head, Body, LeftArm, RightArm, LeftLeg, RightLeg (joint at the part's pivot);
// disabling the animator puts every part back in its rest pose.
//
// A figure (an animator with named parts) that nobody can see leaves its parts as they are: when it
// is farther than kNearRadius from the main camera and outside the camera's view (its bounds with a
// margin for shadows and the camera's next move). Its clock runs on, so it shows the pose of the
// moment when it comes back into view, and disabling it (a pedestrian knocked over) still puts its
// parts back at rest. Without a camera, and for an animator that moves only its own object (a
// pulse), every frame is posed.
class Animator : public Component {
public:
    std::string controller = "person";  // "person" or "pulse"
    std::string defaultState;           // "" for the controller's own ("Idle" or "Pulse")
    float speed = 1.0f;                 // playback rate

    static void fields(Fields<Animator>& f);
    static void methods(Methods<Animator>& m);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Starts a state at once; an unknown state is logged and ignored.
    void Play(const std::string& state);
    // "" until the first frame when nothing was played yet.
    const std::string& currentState() const { return state_; }
    bool IsInState(std::string_view state) const;
    float stateTime() const { return time_; }  // s in the current state
    int boundPartCount() const;                // named parts found under the object

    static constexpr float kNearRadius = 25.0f;  // m from the main camera within which figures always pose

private:
    struct Part {
        Ref<SceneObject> object;  // null when not found (or destroyed since)
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale{1, 1, 1};
        uint8_t written = 0;  // kRotation | kPosition | kScale the clips have set
    };
    static constexpr uint8_t kRotation = 1, kPosition = 2, kScale = 4;
    struct Values;  // what the clips give every part at one moment
    static const Values& valuesAt(int clip, float time, float blend, int prevClip, float prevTime);
    bool enterState(std::string_view name, bool restart);
    void bindParts();
    void restorePose();
    void restore(Part& p, uint8_t bits);
    void applyPose();
    bool inSight();

    static constexpr int kParts = 7;  // Head, Body, LeftArm, RightArm, LeftLeg, RightLeg, Self
    Part parts_[kParts];
    bool bound_ = false;
    bool figure_ = false;           // has named parts: judged against the camera's view
    RenderWorld* world_ = nullptr;  // found when first needed
    std::string state_;
    int clip_ = -1;       // current clip index
    int prevClip_ = -1;   // clip being blended out
    float time_ = 0;      // s in the current state
    float prevTime_ = 0;  // s in the previous state
    float blend_ = 1;     // 0..1 weight of the current clip
    std::vector<std::pair<std::string, bool>> bools_;
};

// ---------------------------------------------------------------------------------------------
// The render world

// Everything the renderer needs, kept per engine and usable headless.
class RenderWorld : public System {
public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;
    // The engine's render world, added on first use. Install it before systems run (the program
    // does so at start-up through RenderSystem::install) so it is never added in a system's phase.
    static RenderWorld& of(Engine& engine);
    static RenderWorld* find(Engine& engine);

    Engine& engine() { return engine_; }
    RenderSettings settings;
    QualitySettings quality;

    // The enabled camera with the highest depth, and the brightest enabled light.
    Camera* activeCamera() const;
    Light* sun() const;

    // What the animators judge their figures by: the active camera's frustum and position, taken
    // when the first animator asks in a frame (the same headless as in a window). Null while no
    // camera is enabled.
    struct FigureView {
        float planes[6][4];
        Vec3 eye;
    };
    const FigureView* figureView() {
        if (engine_.time().frameCount != figureViewFrame_) takeFigureView();
        return hasFigureView_ ? &figureView_ : nullptr;
    }

    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

    // Static geometry changed (a static renderer came, went or took its own material).
    uint64_t staticVersion() const { return staticVersion_; }
    void markStaticsDirty() { ++staticVersion_; }

    // For the components: registration while they are enabled.
    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    void add(Camera* c);
    void remove(Camera* c);
    void add(Light* l);
    void remove(Light* l);
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);

private:
    void takeFigureView();

    Engine& engine_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    uint64_t staticVersion_ = 1;
    uint64_t enableCounter_ = 0;
    FigureView figureView_{};
    uint64_t figureViewFrame_ = UINT64_MAX;  // the frame figureView_ was taken in
    bool hasFigureView_ = false;
};

// ---------------------------------------------------------------------------------------------
// Window and renderer

struct WindowOptions {
    int width = 1280;  // screen coordinates
    int height = 720;  // screen coordinates
    std::string title = "Brindlewick";
    bool fullScreen = false;  // desktop-sized borderless
    bool resizable = true;
    bool highDpi = true;
    bool vsync = false;  // off: the frame limiter paces frames (and measurements stay honest)
    bool gles = false;   // ask for OpenGL ES 3.0 instead of OpenGL 3.3 core
    bool hidden = false;
    // On a software rasteriser (llvmpipe), show each frame one frame late so that its pixels are
    // drawn while the next frame is submitted (see Window::swap).
    bool pipelineFrames = true;
};

// The SDL window and its GL context. SDL events are read by the input module.
class Window {
public:
    // Throws std::runtime_error when no window or GL context can be made.
    static std::unique_ptr<Window> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the frame just drawn. Pipelined, it is handed to the rasteriser's threads instead and
    // shown during the next frame (showPending), when its pixels are drawn; the first frame, and
    // every frame swapped with `now`, is shown at once (after the one waiting, if any).
    void swap(bool now = false);
    // Pipelined: shows the frame still waiting for its swap; false when there is none.
    bool showPending();
    // Frames are shown one frame late (WindowOptions::pipelineFrames on llvmpipe).
    bool pipelined() const;
    // For tests: from now on, the pixels of each frame just before its swap (what the window is
    // given), kept until the next; a full-screen read per frame while on.
    void keepShownFrames(bool on);
    bool readShownFrame(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Size of what GL draws into, pixels (larger than the window size on high-DPI screens).
    void drawableSize(int& w, int& h) const;
    void windowSize(int& w, int& h) const;
    bool setFullScreen(bool on);
    bool fullScreen() const;
    bool setVsync(bool on);  // false when the driver refuses (Xvfb always does)
    bool isGles() const;
    // SDL's id of the window, for matching window events.
    uint32_t sdlWindowId() const;
    const std::string& glRenderer() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct RenderOptions {
    bool openWindow = true;  // false, or a headless engine: nothing is opened or drawn
    WindowOptions window;
    bool limitFrameRate = true;  // sleep to the engine's target frame rate after each frame
    // glFinish before the swap (honest timings offscreen); a pipelined window's swap waits for the
    // frame it shows anyway.
    bool finishEachFrame = false;
};

// Per-frame numbers for tests and benchmarks.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;         // dynamic renderers drawn
    int staticBatches = 0;     // merged static batches drawn
    int shadowResolution = 0;  // texels, 0: no shadows this frame
    int shadowTaps = 0;        // shadow-map lookups per pixel
    bool shadowFiltered = false;
    bool staticShadowsDrawn = false;  // the static casters' map was drawn again this frame  // bilinear
                                      // compares (soft) rather than the nearest texel (hard)
    int antiAliasing = 0;             // multisample count
    int uiCommands = 0;
    int particles = 0;
    int width = 0, height = 0;  // drawable size, pixels
};

// Draws the render world from the active camera, then the UI draw list, into the window.
class RenderSystem : public System {
public:
    // Adds the render world and this system to the engine; opens the window unless the engine is
    // headless or options.openWindow is false. Throws std::runtime_error when a window was asked
    // for and cannot be made.
    static RenderSystem& install(Engine& engine, const RenderOptions& options = {});
    RenderSystem(Engine& engine, const RenderOptions& options);
    ~RenderSystem() override;

    bool hasWindow() const { return window_ != nullptr; }
    Window* window() { return window_.get(); }
    // Writes the last drawn frame as a PNG; false without a window, before the first frame, or
    // when the file cannot be written.
    bool saveScreenshot(const std::string& pngPath);
    // The last drawn frame as RGBA8, rows bottom to top; false without one. A pipelined window
    // (Window::pipelined) shows that frame first, and frames are shown as drawn from then on.
    bool readLastFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    // The window shows the last frame drawn now, not with the next frame (pipelined windows only).
    void showLastFrame();
    const RenderStats& stats() const { return stats_; }
    void setFrameLimiter(bool on) { options_.limitFrameRate = on; }
    // When the first frame was on screen (its swap returned); nothing before it or without a window.
    std::optional<std::chrono::steady_clock::time_point> firstFrameShown() const { return firstShown_; }

    void frameStart(Engine& engine) override;
    void render(Engine& engine) override;

private:
    void updateScreenFacts();

    Engine& engine_;
    RenderOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<render::detail::GlRenderer> gl_;
    RenderStats stats_;
    bool drewFrame_ = false;
    std::optional<std::chrono::steady_clock::time_point> firstShown_;
    double nextFrameTime_ = 0;  // s on the steady clock
};

// Registers MeshRenderer, Camera, Light, SceneLighting, ParticleSystem and Animator.
void registerRenderTypes(ComponentRegistry& registry);

}  // namespace bw
