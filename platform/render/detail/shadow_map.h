// The sun's shadow map: a depth texture over a square around the camera's surroundings, placed
// in the light's view. The square moves in steps of many whole texels, so shadows do not crawl as
// the camera moves and the static scenery's depth can be drawn once per step into a map of its
// own, which each frame starts from before the moving casters are added.
#pragma once

#include "gl.h"
#include "platform/engine/engine.h"

namespace bw::render::detail {

class ShadowMap {
public:
    ~ShadowMap();
    // (Re)creates the depth textures for a resolution, with `copies` maps of the moving casters
    // (1 or 2) that frames take in turns.
    void ensure(int resolution, int copies = 1);
    // The next frame's map of the moving casters.
    void nextFrame() { current_ = (current_ + 1) % copies_; }
    // Places the map: the square covers `distance` m of the camera's surroundings, centred ahead of it.
    void fit(Vec3 cameraPos, Vec3 cameraForward, Vec3 lightDir, float distance);
    // Whether a sphere can cast into the map.
    bool covers(Vec3 centre, float radius) const;

    // Bilinear compares (soft edges) or the nearest texel (hard ones) for both maps.
    void setFiltered(bool on);
    // Whether the static map has to be drawn again for this placement and these batches.
    bool staticStale(uint64_t batches) const {
        return !staticDrawn_ || staticBatches_ != batches || staticPlacement_ != placement_;
    }
    void staticDone(uint64_t batches) {
        staticDrawn_ = true;
        staticBatches_ = batches;
        staticPlacement_ = placement_;
    }

    GLuint fbo() const { return fbo_[current_]; }
    GLuint texture() const { return tex_[current_]; }
    GLuint staticFbo() const { return staticFbo_; }
    GLuint staticTexture() const { return staticTex_; }
    int resolution() const { return res_; }
    const Mat4& viewProj() const { return viewProj_; }    // world to light clip space
    const Mat4& shadowMatrix() const { return shadow_; }  // world to shadow-map uvw (0..1)
    float texelWorld() const { return texel_; }           // m per texel

private:
    struct Placement {
        float x = 0, y = 0, z = 0;  // the square's centre in the light's axes, m
        Vec3 light;
        bool operator!=(const Placement& o) const {
            return x != o.x || y != o.y || z != o.z || light.x != o.light.x || light.y != o.light.y ||
                   light.z != o.light.z;
        }
    };
    void release();

    GLuint fbo_[2] = {}, tex_[2] = {};  // static and moving casters: what the scene reads
    int copies_ = 1, current_ = 0;
    GLuint staticFbo_ = 0, staticTex_ = 0;  // static casters only
    Placement placement_, staticPlacement_;
    uint64_t staticBatches_ = 0;
    bool staticDrawn_ = false;
    bool filtered_ = true;
    int res_ = 0;
    Mat4 view_, viewProj_, shadow_;
    float radius_ = 0;  // half the square's side, m
    float depth_ = 0;   // depth range of the light's box, m
    float texel_ = 0;
};

}  // namespace bw::render::detail
