// The generated textures in GL: mipmapped and repeating, one per TextureKind, plus the particle
// spot and the clouds of the sky.
#pragma once

#include <array>

#include "gl.h"
#include "platform/render/render.h"

namespace bw::render::detail {

class TextureBank {
public:
    // Generates and uploads every texture; anisotropy is used where the driver has it. Without
    // trilinear filtering each pixel reads the nearest mip level only (half the texel reads).
    void create(float anisotropy, bool trilinear);
    ~TextureBank();
    GLuint texture(TextureKind k) const { return textures_[static_cast<size_t>(k)]; }
    GLuint white() const { return textures_[0]; }
    GLuint particleSpot() const { return spot_; }
    GLuint clouds() const { return clouds_; }

private:
    std::array<GLuint, static_cast<size_t>(TextureKind::Count)> textures_{};
    GLuint spot_ = 0;
    GLuint clouds_ = 0;
};

}  // namespace bw::render::detail
