/*
 * Compiles a vertex and a fragment shader behind a common header and links them into the program
 * the object owns. build() needs a current GL context and reports failure by throwing, with the
 * driver's log in the message. It may be called again to replace the program.
 */
#include "shader_program.h"

#include <stdexcept>
#include <vector>

namespace bw::render::detail {

namespace {

// Returns a shader object the caller must delete.
GLuint compile(const char* label, GLenum stage, const std::string& source) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length can be 0; one zeroed char still leaves a valid empty string for the
        // message.
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw std::runtime_error(std::string("render: shader \"") + label + "\" (" +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log.data());
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

void ShaderProgram::build(const char* label, bool gles, const std::string& defines, const char* vertex,
                          const char* fragment) {
    // The same sources run on both: only what OpenGL ES 3.0 also has is used.
    std::string head = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                            : "#version 330 core\n";
    head += defines;
    GLuint vs = compile(label, GL_VERTEX_SHADER, head + vertex);
    GLuint fs = compile(label, GL_FRAGMENT_SHADER, head + fragment);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them once the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        glDeleteProgram(p);
        throw std::runtime_error(std::string("render: shader \"") + label +
                                 "\" does not link: " + log.data());
    }
    // The old program goes only after a successful link, so a throw leaves it usable. Uniform
    // locations must be queried again after a rebuild.
    if (id_) glDeleteProgram(id_);
    id_ = p;
}

}  // namespace bw::render::detail
