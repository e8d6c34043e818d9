// Draws the user interface's DrawList2D on top of the frame: one upload of its vertices and
// indices, then one draw per command with its texture and clip rectangle, alpha blended.
#pragma once

#include "gl.h"
#include "image_cache.h"
#include "shader_program.h"

namespace bw::detail {

class UiRenderer {
public:
    void create(bool gles);
    ~UiRenderer();
    // Returns the number of draw calls, or -1 when the list's indices point past its vertices.
    int draw(const DrawList2D& list, int width, int height, ImageCache& images, GLuint white, uint64_t frame);

private:
    ShaderProgram program_;
    GLint uScreen_ = -1, uTexture_ = -1, uAlphaMask_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboCapacity_ = 0, iboCapacity_ = 0;  // bytes
};

}  // namespace bw::detail
