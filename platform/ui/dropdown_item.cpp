/*
 * Passes its index to the owning dropdown when clicked.
 */
#include "platform/ui/ui.h"

namespace bw {

void DropdownItem::click() {
    if (Dropdown* d = owner.get()) d->choose(index);
}

}  // namespace bw
