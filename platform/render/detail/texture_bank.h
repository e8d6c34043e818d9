// The generated textures in GL: mipmapped and repeating, one per TextureKind, plus the particle
// spot and the clouds of the sky.
#pragma once

#include <array>
#include <future>
#include <vector>

#include "gl.h"
#include "platform/render/render.h"
#include "texture_generator.h"

namespace bw::render::detail {

// The tiles and their mip levels, being made on worker threads: started before the GL context is
// made (they need none), so that the two overlap.
struct TextureTiles {
    std::vector<std::future<std::vector<TextureData>>> made;  // per texture: level 0, 1, ...
};
TextureTiles startTextureTiles();

class TextureBank {
public:
    // Uploads every texture (waiting for the tiles still being made); anisotropy is used where the
    // driver has it. Without trilinear filtering each pixel reads the nearest mip level only (half
    // the texel reads).
    void create(TextureTiles tiles, float anisotropy, bool trilinear);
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
