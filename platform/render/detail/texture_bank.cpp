#include "texture_bank.h"

#include <future>
#include <vector>

#include "texture_generator.h"

namespace bw::render::detail {

namespace {
GLuint upload(const TextureData& t, bool mipmaps, bool repeat, float anisotropy, bool trilinear) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        if (anisotropy > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}
}  // namespace

void TextureBank::create(float anisotropy, bool trilinear) {
    // The tiles are made on worker threads at once (pure CPU work), then uploaded here, where the GL
    // context is current.
    std::vector<std::future<TextureData>> made;
    made.reserve(textures_.size() + 2);
    for (size_t i = 0; i < textures_.size(); ++i)
        made.push_back(std::async(std::launch::async, generateTexture, static_cast<TextureKind>(i)));
    made.push_back(std::async(std::launch::async, [] { return generateParticleSpot(); }));
    made.push_back(std::async(std::launch::async, generateClouds));
    for (size_t i = 0; i < textures_.size(); ++i) {
        auto kind = static_cast<TextureKind>(i);
        textures_[i] = upload(made[i].get(), kind != TextureKind::None, true, anisotropy, trilinear);
    }
    spot_ = upload(made[textures_.size()].get(), true, false, 0, trilinear);
    clouds_ = upload(made[textures_.size() + 1].get(), true, true, 0, trilinear);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TextureBank::~TextureBank() {
    for (GLuint t : textures_)
        if (t) glDeleteTextures(1, &t);
    if (spot_) glDeleteTextures(1, &spot_);
    if (clouds_) glDeleteTextures(1, &clouds_);
}

}  // namespace bw::render::detail
