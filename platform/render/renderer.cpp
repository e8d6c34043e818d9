#include "render.h"

namespace bw {

Material& Renderer::material() {
    if (!ownMaterial_) {
        initMaterial(material_);
        ownMaterial_ = true;
        // A static renderer leaves its merged batch once its material is its own.
        if (auto* w = RenderWorld::find(engine())) w->markStaticsDirty();
    }
    return material_;
}

}  // namespace bw
