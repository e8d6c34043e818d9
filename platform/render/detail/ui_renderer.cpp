/*
 * Turns a 2D draw list into GL calls in two steps per frame. After create has run once with a GL
 * context, prepare checks the list's indices and looks up one texture per command, and draw then
 * uploads the geometry and issues the commands in list order. The texture list and the drawable
 * flag carry the result from prepare to draw, so both must get the same, unchanged list. Each mode
 * has its own program, and the screen size they hold is remembered between frames.
 */
#include "ui_renderer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "shader_sources.h"

namespace bw::render::detail {

namespace {
// With a buffer bound, GL reads these pointer arguments as byte offsets into it.
const void* at(size_t offset) { return reinterpret_cast<const void*>(offset); }

// Grows a buffer to at least `bytes` (doubling), or refills it in place.
void upload(GLenum target, size_t& capacity, const void* data, size_t bytes) {
    // Reallocating discards the old contents, which is fine because the whole list is written
    // again below. From 65536 bytes, a need of 70000 grows to 131072, and a need of 200000 to
    // exactly that.
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}
}  // namespace

void UiRenderer::create(bool gles) {
    for (int m = 0; m < kModes; ++m) {
        Program& p = programs_[m];
        // The loop index becomes MODE in the shader source, so the order of the enum and the
        // shader's MODE values must change together.
        p.program.build("ui", gles, "#define MODE " + std::to_string(m) + "\n", kUiVertex, kUiFragment);
        p.screen = p.program.uniform("uScreen");
        p.texture = p.program.uniform("uTexture");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the attribute layout and the index buffer bound while it is active,
    // so it has to be bound before both are set.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    vboCapacity_ = 64 * 1024;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    iboCapacity_ = 32 * 1024;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr, GL_DYNAMIC_DRAW);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(2);
    // Normalised: colour bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex2D, rgba)));
    glBindVertexArray(0);
}

// Needs the GL context to be current still; handles stay 0 when create never ran.
UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

// The commands that draw: with indices inside the list, and a clip rectangle that is not empty.
static bool drawsAnything(const DrawCommand2D& c, size_t indexCount) {
    // A clip width of zero or less means no clipping, so the height counts only when the width is
    // positive.
    return c.indexCount != 0 && c.firstIndex < indexCount && (c.clipW <= 0 || c.clipH > 0);
}

void UiRenderer::prepare(const DrawList2D& list, ImageCache& images, uint64_t frame) {
    images.beginFrame(list.keepAlive, frame);
    // Clears last frame's names before any early return, so draw cannot pick up a stale texture.
    textures_.assign(list.commands.size(), 0);
    drawable_ = false;
    if (list.commands.empty() || list.indices.empty()) return;
    // An index past the vertices would make GL read outside the buffer: such a list is not drawn.
    uint32_t maxIndex = 0;
    // The largest index must be below the vertex count: four vertices allow 0 to 3.
    for (uint32_t i : list.indices) maxIndex = std::max(maxIndex, i);
    if (maxIndex >= list.vertices.size()) return;
    drawable_ = true;
    for (size_t k = 0; k < list.commands.size(); ++k) {
        const DrawCommand2D& c = list.commands[k];
        if (c.image && drawsAnything(c, list.indices.size())) textures_[k] = images.texture(c.image, frame);
    }
}

// Also returns -1 when the last prepare saw a different number of commands, since textures_ would
// not line up with them.
int UiRenderer::draw(const DrawList2D& list, int width, int height) {
    if (list.commands.empty() || list.indices.empty()) return 0;
    if (!drawable_ || textures_.size() != list.commands.size()) return -1;
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, unlike the index buffer's, and the upload
    // needs it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    upload(GL_ARRAY_BUFFER, vboCapacity_, list.vertices.data(), list.vertices.size() * sizeof(Vertex2D));
    upload(GL_ELEMENT_ARRAY_BUFFER, iboCapacity_, list.indices.data(),
           list.indices.size() * sizeof(uint32_t));

    if (width != uniformWidth_ || height != uniformHeight_) {
        // Each program keeps its uniforms: set them again only when the screen changes size.
        for (Program& p : programs_) {
            // glUniform writes to the program in use, so each one is activated in turn.
            p.program.use();
            glUniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
            if (p.texture >= 0) glUniform1i(p.texture, 0);
        }
        uniformWidth_ = width, uniformHeight_ = height;
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.75, where
    // the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    int calls = 0;
    bool scissor = false;
    int mode = -1;
    GLuint bound = 0;
    const size_t indexCount = list.indices.size();
    for (size_t k = 0; k < list.commands.size(); ++k) {
        const DrawCommand2D& c = list.commands[k];
        if (!drawsAnything(c, indexCount)) continue;
        // A command running past the end is shortened: with 12 indices, one starting at 6 and
        // asking for 12 draws 6.
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(c.indexCount, indexCount - c.firstIndex));
        if (c.clipW > 0) {
            if (!scissor) {
                glEnable(GL_SCISSOR_TEST);
                scissor = true;
            }
            glScissor(c.clipX, c.clipY, c.clipW, c.clipH);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        GLuint tex = textures_[k];
        // An image without a texture is drawn as a flat colour.
        int m = !tex ? kSolid : c.alphaTexture ? kMask : kImage;
        // Flat commands leave the binding alone, so the remembered texture stays true across them.
        if (tex && tex != bound) {
            glBindTexture(GL_TEXTURE_2D, tex);
            bound = tex;
        }
        if (m != mode) {
            programs_[m].program.use();
            mode = m;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       at(c.firstIndex * sizeof(uint32_t)));
        ++calls;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    // Depth testing, depth writes and face culling stay off, so later drawing that needs them must
    // turn them on again.
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

}  // namespace bw::render::detail
