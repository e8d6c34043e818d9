/*
 * Appends geometry to a DrawList2D that begin() must supply first. useImage() opens a draw command
 * or extends the current one, and must run before triangle() or quad(), which grow the last
 * command's index count. setClip() closes the open command, so a changed clip takes effect at the
 * next useImage(). record() and stopRecording() copy out a stretch of finished vertices and
 * indices, which replay() appends again later.
 */
#include "mesh_builder.h"

#include <cmath>

namespace bw::ui::detail {

void MeshBuilder::begin(DrawList2D& list) {
    list_ = &list;
    list.clear();
    open_ = false;
    xf_ = Affine2{};
    mul_ = Color{1, 1, 1, 1};
    colorSet_ = false;
    clip_[0] = clip_[1] = clip_[2] = clip_[3] = 0;
}

// Square root of the area scale, so a stretch of 2 by 8 gives 4; fabs keeps mirrored transforms,
// whose determinant is negative, from yielding NaN.
float MeshBuilder::scaleOf(const Affine2& xf) { return std::sqrt(std::fabs(xf.a * xf.d - xf.b * xf.c)); }

void MeshBuilder::setClip(const ClipRect* c) {
    int next[4] = {0, 0, 0, 0};
    if (c) {
        // Rounds outward so partly covered pixels stay in: 10.3 to 20.2 becomes start 10, width
        // 11. Reversed edges give size 0.
        int x0 = static_cast<int>(std::floor(c->x0)), y0 = static_cast<int>(std::floor(c->y0));
        int x1 = static_cast<int>(std::ceil(c->x1)), y1 = static_cast<int>(std::ceil(c->y1));
        next[0] = x0;
        next[1] = y0;
        next[2] = x1 > x0 ? x1 - x0 : 0;
        next[3] = y1 > y0 ? y1 - y0 : 0;
    }
    if (next[0] != clip_[0] || next[1] != clip_[1] || next[2] != clip_[2] || next[3] != clip_[3])
        open_ = false;
    for (int i = 0; i < 4; ++i) clip_[i] = next[i];
}

void MeshBuilder::setColor(Color c) {
    // Compares the colour before multiplication; setMultiplier() clears colorSet_, so an unchanged
    // colour is still repacked under a new tint.
    if (colorSet_ && c == color_) return;
    color_ = c;
    packed_ = packColor(Color{c.r * mul_.r, c.g * mul_.g, c.b * mul_.b, c.a * mul_.a});
    colorSet_ = true;
}

void MeshBuilder::useImage(const ImagePtr& image, bool alphaTexture) {
    if (recording_) {
        // Counts changes, not distinct images: A, B, A counts three. It runs before the early
        // return below, so a recording that continues an already open command still notes its
        // image.
        if (recordImages_ == 0 || recordImage_.get() != image.get() || recordAlpha_ != alphaTexture)
            ++recordImages_;
        recordImage_ = image;
        recordAlpha_ = alphaTexture;
    }
    const Texture2D* img = image.get();
    if (open_ && img == image_ && alphaTexture == alpha_) return;
    image_ = img;
    alpha_ = alphaTexture;
    DrawCommand2D cmd;
    cmd.image = img;
    cmd.firstIndex = static_cast<uint32_t>(list_->indices.size());
    cmd.alphaTexture = alphaTexture;
    cmd.clipX = clip_[0];
    cmd.clipY = clip_[1];
    cmd.clipW = clip_[2];
    cmd.clipH = clip_[3];
    list_->commands.push_back(cmd);
    open_ = true;
    // Commands hold a raw pointer, so the list stores one ImagePtr per image to keep it alive.
    if (img) {
        bool kept = false;
        for (auto& k : list_->keepAlive)
            if (k.get() == img) kept = true;
        if (!kept) list_->keepAlive.push_back(image);
    }
}

uint32_t MeshBuilder::vertex(Vec2 p, Vec2 uv, Color c) {
    setColor(c);
    return vertex(p, uv);
}

uint32_t MeshBuilder::vertex(Vec2 p, Vec2 uv) {
    Vec2 s = xf_.apply(p);
    list_->vertices.push_back(Vertex2D{s.x, s.y, uv.x, uv.y, packed_});
    return static_cast<uint32_t>(list_->vertices.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    list_->indices.push_back(a);
    list_->indices.push_back(b);
    list_->indices.push_back(c);
    list_->commands.back().indexCount += 3;
}

void MeshBuilder::quad(const Rect& r, const Rect& uv, Color c) {
    setColor(c);
    quad(r, uv);
}

void MeshBuilder::quad(const Rect& r, const Rect& uv) {
    // The four corners share the colour, packed once.
    auto i0 = static_cast<uint32_t>(list_->vertices.size());
    Vec2 p[4] = {xf_.apply({r.x, r.y}), xf_.apply({r.x, r.yMax()}), xf_.apply({r.xMax(), r.yMax()}),
                 xf_.apply({r.xMax(), r.y})};
    list_->vertices.push_back(Vertex2D{p[0].x, p[0].y, uv.x, uv.y, packed_});
    list_->vertices.push_back(Vertex2D{p[1].x, p[1].y, uv.x, uv.yMax(), packed_});
    list_->vertices.push_back(Vertex2D{p[2].x, p[2].y, uv.xMax(), uv.yMax(), packed_});
    list_->vertices.push_back(Vertex2D{p[3].x, p[3].y, uv.xMax(), uv.y, packed_});
    // Corners run (x, y), (x, yMax), (xMax, yMax), (xMax, y); both triangles share the diagonal
    // from first to third.
    const uint32_t idx[6] = {i0, i0 + 1, i0 + 2, i0, i0 + 2, i0 + 3};
    list_->indices.insert(list_->indices.end(), idx, idx + 6);
    list_->commands.back().indexCount += 6;
}

void MeshBuilder::record() {
    recording_ = true;
    // Positions rather than pointers, because the vectors may reallocate while growing.
    recordVertex_ = list_->vertices.size();
    recordIndex_ = list_->indices.size();
    recordImages_ = 0;
    recordImage_.reset();
}

bool MeshBuilder::stopRecording(std::vector<Vertex2D>& vertices, std::vector<uint32_t>& indices,
                                ImagePtr& image, bool& hasImage, bool& alphaTexture) {
    recording_ = false;
    // The output arguments are left untouched on this path.
    if (recordImages_ > 1) {
        recordImage_.reset();
        return false;
    }
    vertices.assign(list_->vertices.begin() + static_cast<std::ptrdiff_t>(recordVertex_),
                    list_->vertices.end());
    indices.resize(list_->indices.size() - recordIndex_);
    auto base = static_cast<uint32_t>(recordVertex_);
    // Makes indices relative to the recording: with base 100, 103 is stored as 3, and a replay at
    // 40 writes 43. Recorded triangles must not use vertices older than record(), or the
    // subtraction wraps.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = list_->indices[recordIndex_ + i] - base;
    // True for a null image too, provided useImage() was called; alphaTexture has meaning only
    // then.
    hasImage = recordImages_ == 1;
    alphaTexture = recordAlpha_;
    image = std::move(recordImage_);
    recordImage_.reset();
    return true;
}

void MeshBuilder::replay(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                         const ImagePtr& image, bool alphaTexture) {
    // Vertices are copied with screen positions and packed colours baked in, so the current
    // transform and tint have no effect here, while the current clip does.
    useImage(image, alphaTexture);
    auto base = static_cast<uint32_t>(list_->vertices.size());
    list_->vertices.insert(list_->vertices.end(), vertices.begin(), vertices.end());
    size_t first = list_->indices.size();
    list_->indices.resize(first + indices.size());
    uint32_t* out = list_->indices.data() + first;
    for (size_t i = 0; i < indices.size(); ++i) out[i] = indices[i] + base;
    list_->commands.back().indexCount += static_cast<uint32_t>(indices.size());
}

uint32_t MeshBuilder::vertexCount() const { return static_cast<uint32_t>(list_->vertices.size()); }

}  // namespace bw::ui::detail
