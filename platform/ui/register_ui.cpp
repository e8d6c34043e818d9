/*
 * Adds the UI component types to the registry; Mask goes in twice, the second time under the name
 * RectMask2D.
 */
#include "platform/ui/ui.h"

namespace bw {

void registerUiTypes(ComponentRegistry& r) {
    r.add<Canvas>();
    r.add<RectTransform>();
    r.add<CanvasGroup>();
    r.add<Mask>();
    r.add<Mask>("RectMask2D");
    r.add<Image>();
    r.add<RawImage>();
    r.add<Text>();
    r.add<Button>();
    r.add<Toggle>();
    r.add<Slider>();
    r.add<Scrollbar>();
    r.add<ScrollRect>();
    r.add<Dropdown>();
    r.add<InputField>();
}

}  // namespace bw
