/*
 * Translates texture names to kinds and back, and stores a material's offsets per property name
 * while its scale is shared by both names.
 */
#include <array>

#include "render.h"

namespace bw {

namespace {
// Indexed by TextureKind, so the order must match the enum. A kind added without a name leaves a
// null pointer here, which the comparison in textureKindOf would read.
constexpr std::array<const char*, static_cast<size_t>(TextureKind::Count)> kTextureNames = {
    "", "asphalt", "grass", "water", "stripes", "arrows", "checker", "windows", "dirt", "sand"};
}  // namespace

TextureKind textureKindOf(std::string_view name) {
    for (size_t i = 0; i < kTextureNames.size(); ++i)
        if (name == kTextureNames[i]) return static_cast<TextureKind>(i);
    return TextureKind::Count;
}

const char* textureName(TextureKind k) {
    size_t i = static_cast<size_t>(k);
    return i < kTextureNames.size() ? kTextureNames[i] : "?";
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    if (property == "_MainTex") {
        mainTex_ = offset;
    } else if (property == "_BaseMap") {
        baseMap_ = offset;
    } else {
        // Returns before drawn_ is touched, so an unknown property cannot move the texture.
        return;
    }
    drawn_ = offset;
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    if (property == "_MainTex") return mainTex_;
    if (property == "_BaseMap") return baseMap_;
    return {};
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
    if (property == "_MainTex" || property == "_BaseMap") textureScale = scale;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    if (property == "_MainTex" || property == "_BaseMap") return textureScale;
    // The neutral scale, one repeat.
    return {1, 1};
}

}  // namespace bw
