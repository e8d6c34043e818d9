/*
 * Turns the live particles of the billboard systems into quads on the CPU and draws them together
 * in one indexed call. create() must run first, with a GL context current. build() then refills
 * vertices_ and sets quads_, without touching GL, and draw() uploads and draws that result. Both
 * GL buffers start with room for 1024 quads and only ever grow.
 */
#include "particle_renderer.h"

#include <algorithm>
#include <cstddef>

#include "shader_sources.h"

namespace bw::render::detail {

namespace {
// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer.
const void* at(size_t offset) { return reinterpret_cast<const void*>(offset); }
}  // namespace

void ParticleRenderer::create(bool gles) {
    program_.build("particles", gles, "", kParticleVertex, kParticleFragment);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    vboCapacity_ = 1024 * 4 * sizeof(Vertex);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the four bytes, so 0..255 reaches the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, rgba)));
    // The element buffer binding is stored in the bound vertex array, so draw() gets it back by
    // binding vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    growIndices(1024);
    glBindVertexArray(0);
    vertices_.reserve(1024 * 4);
}

ParticleRenderer::~ParticleRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

// Rewrites the whole index buffer for `quads` quads. vao_ must be bound, since the upload goes to
// its element buffer. Quad 1 yields 4, 5, 6 and 4, 6, 7: two triangles sharing a diagonal,
// matching the corner order build() writes.
void ParticleRenderer::growIndices(size_t quads) {
    indexScratch_.clear();
    indexScratch_.reserve(quads * 6);
    for (uint32_t q = 0; q < quads; ++q) {
        uint32_t b = q * 4;
        indexScratch_.insert(indexScratch_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
    indexQuads_ = quads;
}

int ParticleRenderer::build(const RenderWorld& world, Vec3 right, Vec3 up) {
    vertices_.clear();
    for (const ParticleSystem* ps : world.particleSystems()) {
        if (ps->renderMode != ParticleRenderMode::Billboard || ps->aliveCount() == 0) continue;
        const Mat4& M = ps->transform().localToWorld();
        // Local-space particles take their size scale from the length of the matrix's first
        // column, so under a non-uniform scale only the x axis counts.
        float scale = ps->worldSpace ? 1.0f : Vec3{M.m[0], M.m[1], M.m[2]}.length();
        const auto& parts = ps->particles();
        for (int i = 0; i < ps->aliveCount(); ++i) {
            const ParticleSystem::Particle& p = parts[static_cast<size_t>(i)];
            float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            Vec3 c = ps->worldSpace ? p.position : M.transformPoint(p.position);
            // Half the edge length: size 0.4 fading to 0.2 at half life with scale 2 gives 0.3 *
            // 0.5 * 2 = 0.3.
            float h = lerp(ps->size, ps->endSize, t) * 0.5f * scale;
            uint32_t rgba = packColor(lerp(ps->color, ps->endColor, t));
            Vec3 r = right * h, u = up * h;
            Vec3 a = c - r - u, b = c + r - u, d = c + r + u, e = c - r + u;
            vertices_.push_back({a.x, a.y, a.z, 0, 0, rgba});
            vertices_.push_back({b.x, b.y, b.z, 1, 0, rgba});
            vertices_.push_back({d.x, d.y, d.z, 1, 1, rgba});
            vertices_.push_back({e.x, e.y, e.z, 0, 1, rgba});
        }
    }
    quads_ = vertices_.size() / 4;
    return static_cast<int>(quads_);
}

void ParticleRenderer::draw() {
    if (!quads_) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    // At least doubling keeps reallocations rare: 1025 quads outgrow the first buffer and make
    // room for 2048. The old contents may be dropped because the full vertex list is uploaded
    // next.
    if (bytes > vboCapacity_) {
        vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    if (quads_ > indexQuads_) growIndices(std::max(quads_, indexQuads_ * 2));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads_ * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace bw::render::detail
