// One frame of the render world in GL: the sun's shadow map, the opaque meshes (instanced by mesh
// and texture, static batches merged), the sky, see-through meshes back to front, particles, then
// the user interface, into the window (or into a frame kept for screenshots and copied to the
// window).
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "draw_lists.h"
#include "frame_targets.h"
#include "gpu_mesh.h"
#include "image_cache.h"
#include "particle_renderer.h"
#include "shader_program.h"
#include "shadow_map.h"
#include "static_batcher.h"
#include "texture_bank.h"
#include "ui_renderer.h"

namespace bw::render::detail {

class GlRenderer {
public:
    // Builds the user interface's programs; those of the scene and its textures follow with the
    // first frame that has a camera. Throws std::runtime_error when a shader does not compile (so
    // may that frame).
    // tiles: from startTextureTiles. showPrevious: for a window that shows each frame with the next
    // one's swap (Window::pipelined), shows the frame before; called once the frame has submitted all
    // it can before it draws into the window's buffer, which still holds the frame before.
    GlRenderer(bool gles, Log& log, TextureTiles tiles, std::function<void()> showPrevious = {});
    ~GlRenderer();
    void drawFrame(Engine& engine, RenderWorld& world, int width, int height, RenderStats& stats);
    bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
        return targets_.read(rgba, width, height);
    }
    // Frames drawn from now on are kept for readFrame (a full-screen copy more per frame).
    void keepFrames(bool on) { keepFrames_ = on; }
    bool keepsFrames() const { return keepFrames_ || !windowDepth_; }

private:
    struct LitProgram {
        ShaderProgram program;
        GLint viewProj = -1, shadowMatrix = -1, normalOffset = -1, shadowMap = -1, shadowParams = -1;
        GLint texture = -1, camPos = -1, sunLight = -1, ambSky = -1, ambGround = -1, fog = -1, specular = -1;
        GLint skyTop = -1, skyHorizon = -1, skyGround = -1, sunDir = -1, sunGlow = -1;
        bool built = false;
        uint64_t stamp = 0;  // the frame whose shared uniforms are set
    };
    struct SkyUniforms {
        GLint skyTop = -1, skyHorizon = -1, skyGround = -1, sunDir = -1, sunGlow = -1;
    };
    using Group = DrawLists::Group;
    // Per-frame values every lit draw shares.
    struct FrameLight {
        Vec3 camPos, sunDir, sunLight, sunGlow, ambSky, ambGround;
        Vec3 skyTop, skyHorizon, skyGround;
        float fog[4];
        bool shadows = false;
        int taps = 0;
        bool fogOn = false;
        float strength = 1;
        float distance = 0;
    };

    // The variant for a draw: shadow taps (none when the draw does not receive), fog (none when
    // the draw lies wholly before the fog starts: `reach` is the distance to its farthest point),
    // specular and texture switched by #define, so no pixel pays for what its material lacks.
    static int litKey(const FrameLight& fl, TextureKind texture, bool receiveShadows, float reach);
    LitProgram& lit(int key);
    void buildScene();  // once: the scene's programs, textures, sky dome and instance buffer
    // Makes the variant current, with this frame's shared uniforms set the first time it is used.
    LitProgram& useLit(int key, const Mat4& viewProj, const FrameLight& fl);
    void uploadInstances();
    void shadowPass(RenderStats& stats);
    // On a software rasteriser, before the scene's depth clear: a draw that reads the shadow map
    // and covers no pixel.
    void readShadowsFirst(const Mat4& viewProj, const FrameLight& fl);
    void opaquePass(const Mat4& viewProj, const float planes[6][4], float pixelsPerRadian,
                    const FrameLight& fl, RenderStats& stats);
    void skyPass(const Camera& cam, const Mat4& proj, const FrameLight& fl, float time, RenderStats& stats);
    void transparentPass(const Mat4& viewProj, const FrameLight& fl, RenderStats& stats);
    void particlePass(RenderWorld& world, const Mat4& viewProj, const Camera& cam, const FrameLight& fl,
                      RenderStats& stats);
    void setLitUniforms(LitProgram& p, const Mat4& viewProj, const FrameLight& fl);
    void drawGroup(const Group& g, RenderStats& stats);

    FrameLight frameLight(RenderWorld& world, const Camera& cam, int shadowRes, int taps);

    Log& log_;
    bool gles_;
    std::array<LitProgram, 32> lit_;  // by litKey()
    uint64_t frameStamp_ = 0;         // frames drawn
    ShaderProgram depth_;
    GLint depthViewProj_ = -1;
    void buildSkyDome();
    ShaderProgram sky_;
    GLint skyViewProj_ = -1, skyClouds_ = -1, skyCloudParams_ = -1, skyCloudColor_ = -1;
    ShaderProgram sun_;
    GLint sunViewProj_ = -1, sunDir_ = -1, sunGlow_ = -1;
    SkyUniforms skyUniforms_, particleSky_;
    GLint particleViewProj_ = -1, particleCamPos_ = -1, particleFog_ = -1, particleTexture_ = -1;
    GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;  // the dome: unit directions
    GLsizei skyIndices_ = 0;
    GLuint sunVao_ = 0, sunVbo_ = 0;  // the disc's quad

    MeshCache meshes_;
    TextureTiles tiles_;  // being made until the scene is built
    float anisotropy_ = 0;
    bool sceneBuilt_ = false;
    TextureBank textures_;
    StaticBatcher batcher_;
    ShadowMap shadow_;
    GLuint shadowTexture_ = 0;  // the map this frame's scene reads
    FrameTargets targets_;
    ImageCache images_;
    UiRenderer ui_;
    ParticleRenderer particles_;
    DrawLists::UnitMeshes unitMeshes_;
    GpuMesh pointMesh_;  // one vertex, one triangle of it (readShadowsFirst)

    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;  // instances
    DrawLists lists_;
    // A visible static batch in drawing order: standing ones nearest first, then the flat ones
    // (ground, roads, markings) from the highest down, so that early depth tests skip what lies under.
    struct BatchDraw {
        bool flat;
        float top;       // m
        float distance;  // m to its nearest point
        float reach;     // m to its farthest point
        uint32_t index;
        bool operator<(const BatchDraw& o) const {
            if (flat != o.flat) return !flat;
            if (flat && top != o.top) return top > o.top;
            return distance < o.distance;
        }
    };
    std::vector<BatchDraw> batchOrder_;
    bool uiIndexWarned_ = false;
    bool keepFrames_ = false;
    bool windowDepth_ = false;  // the window's framebuffer has a depth buffer to draw the scene in
    bool software_ = false;     // a software rasteriser: no multisampling, anisotropic or trilinear filtering
    std::function<void()> showPrevious_;  // set: the window is pipelined
};

}  // namespace bw::render::detail
