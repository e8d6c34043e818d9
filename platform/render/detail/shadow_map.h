// The sun's shadow map: a depth texture over a square around the camera's surroundings, placed
// in the light's view and snapped to whole texels so shadows do not crawl as the camera moves.
#pragma once

#include "gl.h"
#include "platform/engine/engine.h"

namespace bw::detail {

class ShadowMap {
public:
    ~ShadowMap();
    // (Re)creates the depth texture for a resolution.
    void ensure(int resolution);
    // Places the map: the square covers `distance` m of the camera's surroundings, centred ahead of it.
    void fit(Vec3 cameraPos, Vec3 cameraForward, Vec3 lightDir, float distance);
    // Whether a sphere can cast into the map.
    bool covers(Vec3 centre, float radius) const;

    GLuint fbo() const { return fbo_; }
    GLuint texture() const { return tex_; }
    int resolution() const { return res_; }
    const Mat4& viewProj() const { return viewProj_; }    // world to light clip space
    const Mat4& shadowMatrix() const { return shadow_; }  // world to shadow-map uvw (0..1)
    float texelWorld() const { return texel_; }           // m per texel

private:
    GLuint fbo_ = 0, tex_ = 0;
    int res_ = 0;
    Mat4 view_, viewProj_, shadow_;
    float radius_ = 0;  // half the square's side, m
    float depth_ = 0;   // depth range of the light's box, m
    float texel_ = 0;
};

}  // namespace bw::detail
