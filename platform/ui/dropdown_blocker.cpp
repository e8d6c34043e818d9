/*
 * Closes the owning dropdown when clicked, if it still exists.
 */
#include "platform/ui/ui.h"

namespace bw {

void DropdownBlocker::click() {
    if (Dropdown* d = owner.get()) d->Hide();
}

}  // namespace bw
