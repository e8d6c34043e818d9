/*
 * Inverts 2D affine transforms and finds a UI component's RectTransform, adding one when the
 * object has none.
 */
#include <cmath>

#include "platform/ui/ui.h"

namespace bw {

bool Affine2::inverse(Affine2& out) const {
    float det = a * d - b * c;
    // A near-singular matrix returns false with out untouched.
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1 / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

RectTransform* UIComponent::rectTransform() const {
    SceneObject* o = gameObject();
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return o->AddComponent<RectTransform>();
}

}  // namespace bw
