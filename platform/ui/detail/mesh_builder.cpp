#include "mesh_builder.h"

#include <cmath>

namespace bw::detail {

void MeshBuilder::begin(DrawList2D& list) {
    list_ = &list;
    list.clear();
    open_ = false;
    xf_ = Affine2{};
    mul_ = Color{1, 1, 1, 1};
    clip_[0] = clip_[1] = clip_[2] = clip_[3] = 0;
}

float MeshBuilder::scale() const { return std::sqrt(std::fabs(xf_.a * xf_.d - xf_.b * xf_.c)); }

void MeshBuilder::setClip(const ClipRect* c) {
    int next[4] = {0, 0, 0, 0};
    if (c) {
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

void MeshBuilder::useImage(const ImagePtr& image, bool alphaTexture) {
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
    if (img) {
        bool kept = false;
        for (auto& k : list_->keepAlive)
            if (k.get() == img) kept = true;
        if (!kept) list_->keepAlive.push_back(image);
    }
}

uint32_t MeshBuilder::vertex(Vec2 p, Vec2 uv, Color c) {
    Vec2 s = xf_.apply(p);
    Color m{c.r * mul_.r, c.g * mul_.g, c.b * mul_.b, c.a * mul_.a};
    list_->vertices.push_back(Vertex2D{s.x, s.y, uv.x, uv.y, packColor(m)});
    return static_cast<uint32_t>(list_->vertices.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    list_->indices.push_back(a);
    list_->indices.push_back(b);
    list_->indices.push_back(c);
    list_->commands.back().indexCount += 3;
}

void MeshBuilder::quad(const Rect& r, const Rect& uv, Color c) {
    uint32_t i0 = vertex({r.x, r.y}, {uv.x, uv.y}, c);
    uint32_t i1 = vertex({r.x, r.yMax()}, {uv.x, uv.yMax()}, c);
    uint32_t i2 = vertex({r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c);
    uint32_t i3 = vertex({r.xMax(), r.y}, {uv.xMax(), uv.y}, c);
    triangle(i0, i1, i2);
    triangle(i0, i2, i3);
}

uint32_t MeshBuilder::vertexCount() const { return static_cast<uint32_t>(list_->vertices.size()); }

}  // namespace bw::detail
