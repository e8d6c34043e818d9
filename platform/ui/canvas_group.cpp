/*
 * Lists a canvas group's content fields by name, each tied to the member that holds it.
 */
#include "platform/ui/ui.h"

namespace bw {

void CanvasGroup::fields(Fields<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha);
    f("interactable", &CanvasGroup::interactable);
    f("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace bw
