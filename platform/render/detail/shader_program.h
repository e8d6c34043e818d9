// A linked GL program built from the shared GLSL sources with a version line for desktop GL 3.3
// or OpenGL ES 3.0 and a few #defines.
#pragma once

#include <string>

#include "gl.h"

namespace bw::render::detail {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Throws std::runtime_error with the compiler's log when a stage does not compile or link.
    void build(const char* label, bool gles, const std::string& defines, const char* vertex,
               const char* fragment);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

}  // namespace bw::render::detail
