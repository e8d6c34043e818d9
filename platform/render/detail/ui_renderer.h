// Draws the user interface's DrawList2D on top of the frame: one upload of its vertices and
// indices, then one draw per command with its texture and clip rectangle, alpha blended.
#pragma once

#include <vector>

#include "gl.h"
#include "image_cache.h"
#include "shader_program.h"

namespace bw::render::detail {

class UiRenderer {
public:
    void create(bool gles);
    ~UiRenderer();
    // Uploads the list's new and changed images, once per frame before draw: before the frame
    // draws anything, as an upload can flush and wait for what was drawn so far.
    void prepare(const DrawList2D& list, ImageCache& images, uint64_t frame);
    // Returns the number of draw calls, or -1 when the list's indices point past its vertices.
    int draw(const DrawList2D& list, int width, int height);

private:
    // By what a command's pixels read: nothing (a flat colour), an image, or a text mask's coverage.
    enum Mode { kSolid, kImage, kMask, kModes };
    struct Program {
        ShaderProgram program;
        GLint screen = -1, texture = -1;
    };
    Program programs_[kModes];
    int uniformWidth_ = -1, uniformHeight_ = -1;  // the screen size the programs' uniforms hold
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboCapacity_ = 0, iboCapacity_ = 0;  // bytes
    std::vector<GLuint> textures_;              // by command, from prepare (0: none)
    bool drawable_ = false;                     // from prepare: the list has something to draw
};

}  // namespace bw::render::detail
