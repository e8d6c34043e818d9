/*
 * Draws a region of a texture, or a white quad when there is none, tinted by color; populate
 * records the texture and uvRect it used, and sameShape compares against them to tell whether the
 * mesh still fits.
 */
#include "detail/mesh_builder.h"
#include "platform/ui/ui.h"

namespace bw {

bool RawImage::sameShape(const Rect&, UISystem&) {
    return texture.get() == builtTexture_ && uvRect == builtUv_;
}

void RawImage::populate(ui::detail::MeshBuilder& m, const Rect& rect, UISystem& ui) {
    builtTexture_ = texture.get();
    builtUv_ = uvRect;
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
