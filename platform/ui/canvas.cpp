/*
 * Registers a canvas with the UI frame while it is enabled and lists its content fields.
 */
#include "detail/ui_frame.h"

namespace bw {

void Canvas::OnEnable() {
    auto& frame = UISystem::of(engine()).frame();
    // Raised before it is stored, so a canvas enabled again gets a new, higher number.
    enableOrder_ = ++frame.enableCounter;
    frame.addCanvas(this);
}

void Canvas::OnDisable() {
    // Looks the system up without creating it; with none there, nothing needs removing.
    if (auto* ui = engine().system<UISystem>()) ui->frame().removeCanvas(this);
}

void Canvas::fields(Fields<Canvas>& f) {
    f("sortOrder", &Canvas::sortOrder);
    f("scaleMode", &Canvas::scaleMode,
      {{"ConstantPixelSize", static_cast<int>(CanvasScaleMode::ConstantPixelSize)},
       {"ScaleWithScreenSize", static_cast<int>(CanvasScaleMode::ScaleWithScreenSize)}});
    f("referenceResolution", &Canvas::referenceResolution);
    f("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f("scaleFactor", &Canvas::scaleFactor);
    f("pixelsPerUnit", &Canvas::pixelsPerUnit);
}

}  // namespace bw
