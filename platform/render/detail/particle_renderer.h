// Billboard particles of every playing ParticleSystem: camera-facing quads built on the CPU into
// one streaming buffer and drawn in one call, alpha blended over the scene.
#pragma once

#include <vector>

#include "gl.h"
#include "platform/render/render.h"
#include "shader_program.h"

namespace bw::render::detail {

class ParticleRenderer {
public:
    struct Vertex {
        float x, y, z;  // world, m
        float u, v;
        uint32_t rgba;
    };
    void create(bool gles);
    ~ParticleRenderer();
    // Fills the quads (camRight and camUp span the screen plane); returns the particle count.
    int build(const RenderWorld& world, Vec3 camRight, Vec3 camUp);
    // Draws what build() made with the bound program's uniforms set by the caller.
    void draw();
    ShaderProgram& program() { return program_; }
    bool empty() const { return quads_ == 0; }

private:
    void growIndices(size_t quads);
    ShaderProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboCapacity_ = 0;  // bytes
    size_t indexQuads_ = 0;   // quads the index buffer covers
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indexScratch_;
    size_t quads_ = 0;
};

}  // namespace bw::render::detail
