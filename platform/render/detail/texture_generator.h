// The generated textures, made on the CPU (no GL): repeating RGBA8 tiles, rows bottom to top.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/render.h"

namespace bw::render::detail {

struct TextureData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
};

constexpr int kTextureSize = 256;  // texels per side of every generated tile

// The tile for a texture kind (None gives a single white texel). The same kind always gives the
// same texels, and each tile repeats without a seam.
TextureData generateTexture(TextureKind kind);
// A soft round spot for billboard particles: white, alpha falling off towards the rim.
TextureData generateParticleSpot(int size = 64);
// Soft clouds for the sky: white, alpha is the cloud cover; repeats without a seam.
TextureData generateClouds();

}  // namespace bw::render::detail
