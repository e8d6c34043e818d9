#include "detail/mesh_builder.h"
#include "platform/ui/ui.h"

namespace bw {

void RawImage::populate(detail::MeshBuilder& m, const Rect& rect, UISystem& ui) {
    if (texture) {
        m.useImage(texture, false);
        m.quad(rect, Rect(uvRect.x, uvRect.y, uvRect.z, uvRect.w), color);
    } else {
        const Sprite& white = ui.sprites().white();
        m.useImage(white.texture, false);
        m.quad(rect, white.uv, color);
    }
}

void RawImage::fields(Fields<RawImage>& f) {
    Graphic::fields(f);
    f("uvRect", &RawImage::uvRect);
}

}  // namespace bw
