/*
 * Makes the texture tiles and their mip levels on worker threads, then uploads them to GL on the
 * thread that calls create. startTextureTiles queues one task per TextureKind, then the particle
 * spot, then the clouds; create collects the results by the same positions, so both have to keep
 * that order. create and the destructor call GL and need its context current.
 */
#include "texture_bank.h"

#include <algorithm>
#include <future>
#include <vector>

#include "texture_generator.h"

namespace bw::render::detail {

namespace {

// A tile and, when it is mipmapped, its smaller levels down to one texel.
using Levels = std::vector<TextureData>;

// The next mip level: each texel the rounded mean of the 2 x 2 it covers (a box filter, as drivers
// make them). Made here rather than by glGenerateMipmap, which a software rasteriser runs slowly.
TextureData halve(const TextureData& t) {
    TextureData h;
    h.width = std::max(1, t.width / 2);
    h.height = std::max(1, t.height / 2);
    h.rgba.resize(static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * 4);
    // Clamping covers sides that are already one texel: halving a 4 x 1 level reads row 1 as row 0
    // again.
    const auto at = [&t](int x, int y, int c) {
        x = std::min(x, t.width - 1);
        y = std::min(y, t.height - 1);
        return static_cast<unsigned>(
            t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4 +
                   static_cast<size_t>(c)]);
    };
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x)
            for (int c = 0; c < 4; ++c) {
                // Adding 2 before dividing by 4 rounds to nearest: 1, 2, 2 and 2 sum to 7 and give
                // 2, not 1.
                unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                               at(2 * x + 1, 2 * y + 1, c);
                h.rgba[(static_cast<size_t>(y) * static_cast<size_t>(h.width) + static_cast<size_t>(x)) * 4 +
                       static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return h;
}

// Halves until both sides are 1, so an 8 x 2 tile is followed by 4 x 1, 2 x 1 and 1 x 1.
Levels withMips(TextureData base, bool mipmaps) {
    Levels l;
    l.push_back(std::move(base));
    while (mipmaps && (l.back().width > 1 || l.back().height > 1)) l.push_back(halve(l.back()));
    return l;
}

GLuint upload(const Levels& l, bool repeat, float anisotropy, bool trilinear) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (size_t i = 0; i < l.size(); ++i) {
        const TextureData& t = l[i];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, t.width, t.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t.rgba.data());
    }
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Tells GL where the chain ends; by default it expects levels down to one texel, and a
    // mipmapped texture lacking some is incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(l.size() - 1));
    if (l.size() > 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        // A value of 1 or less leaves the parameter alone, so 0 also serves where the extension is
        // missing.
        if (anisotropy > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}
}  // namespace

TextureTiles startTextureTiles() {
    TextureTiles tiles;
    const size_t kinds = static_cast<size_t>(TextureKind::Count);
    tiles.made.reserve(kinds + 2);
    for (size_t i = 0; i < kinds; ++i) {
        auto kind = static_cast<TextureKind>(i);
        // kind is captured by value, since the task may run after this pass of the loop has ended.
        tiles.made.push_back(std::async(std::launch::async, [kind] {
            return withMips(generateTexture(kind), kind != TextureKind::None);
        }));
    }
    tiles.made.push_back(
        std::async(std::launch::async, [] { return withMips(generateParticleSpot(), true); }));
    tiles.made.push_back(std::async(std::launch::async, [] { return withMips(generateClouds(), true); }));
    return tiles;
}

void TextureBank::create(TextureTiles tiles, float anisotropy, bool trilinear) {
    auto& made = tiles.made;
    // get blocks until that tile is done and rethrows an exception from its worker. It empties the
    // future, so each can be read only once.
    for (size_t i = 0; i < textures_.size(); ++i)
        textures_[i] = upload(made[i].get(), true, anisotropy, trilinear);
    // The spot is clamped rather than repeated, so filtering at its border does not pull in texels
    // from the opposite side.
    spot_ = upload(made[textures_.size()].get(), false, 0, trilinear);
    clouds_ = upload(made[textures_.size() + 1].get(), true, 0, trilinear);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TextureBank::~TextureBank() {
    for (GLuint t : textures_)
        if (t) glDeleteTextures(1, &t);
    if (spot_) glDeleteTextures(1, &spot_);
    if (clouds_) glDeleteTextures(1, &clouds_);
}

}  // namespace bw::render::detail
