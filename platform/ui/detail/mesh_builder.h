// Writes the UI's geometry into the shared 2D draw list: vertices mapped from an element's own space
// to screen pixels, colours multiplied by the element's tint and group alpha, and draw commands that
// merge while the image, the kind of texture and the clip rectangle stay the same. A graphic's output
// can be recorded and copied in again on later frames while nothing that shapes it changes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/ui.h"

namespace bw::ui::detail {

struct ClipRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

class MeshBuilder {
public:
    void begin(DrawList2D& list);
    void setTransform(const Affine2& toScreen) { xf_ = toScreen; }
    const Affine2& transform() const { return xf_; }
    // Screen pixels per canvas unit of the current transform (of any transform).
    float scale() const { return scaleOf(xf_); }
    static float scaleOf(const Affine2& xf);
    void setClip(const ClipRect* clip);  // null: none
    void setMultiplier(Color c) {
        mul_ = c;
        colorSet_ = false;
    }
    // The colour of the vertices that follow (multiplied and packed once).
    void setColor(Color c);

    // Starts or continues a command drawing with the image (null: the plain white of the sprites).
    void useImage(const ImagePtr& image, bool alphaTexture);
    uint32_t vertex(Vec2 local, Vec2 uv, Color c);
    uint32_t vertex(Vec2 local, Vec2 uv);  // in the colour of setColor
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    // An axis-aligned rectangle of the element's space with its texture rectangle.
    void quad(const Rect& r, const Rect& uv, Color c);
    void quad(const Rect& r, const Rect& uv);  // in the colour of setColor

    // Recording: what is written between the two calls is kept in the graphic's store. The recording
    // is not kept (keep() false) when it used more than one image.
    void record();
    bool stopRecording(std::vector<Vertex2D>& vertices, std::vector<uint32_t>& indices, ImagePtr& image,
                       bool& hasImage, bool& alphaTexture);
    // Writes a recorded geometry again.
    void replay(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                const ImagePtr& image, bool alphaTexture);

    uint32_t vertexCount() const;
    DrawList2D* list() const { return list_; }

private:
    DrawList2D* list_ = nullptr;
    Affine2 xf_;
    Color mul_{1, 1, 1, 1};
    Color color_{1, 1, 1, 1};
    uint32_t packed_ = 0xFFFFFFFFu;
    bool colorSet_ = false;
    const Texture2D* image_ = nullptr;
    bool alpha_ = false;
    int clip_[4] = {0, 0, 0, 0};
    bool open_ = false;  // the last command takes more indices

    bool recording_ = false;
    size_t recordVertex_ = 0, recordIndex_ = 0;
    int recordImages_ = 0;
    ImagePtr recordImage_;
    bool recordAlpha_ = false;
};

}  // namespace bw::ui::detail
