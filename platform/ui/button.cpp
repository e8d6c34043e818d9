/*
 * Invokes onClick on a press only while the button is active, enabled and interactable.
 */
#include "platform/ui/ui.h"

namespace bw {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::fields(Fields<Button>& f) {
    Selectable::fields(f);
    f("onClick", &Button::onClick);
}

}  // namespace bw
