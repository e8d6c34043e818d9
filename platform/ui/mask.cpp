/*
 * Binds Mask's showMaskGraphic setting to its field name.
 */
#include "platform/ui/ui.h"

namespace bw {

void Mask::fields(Fields<Mask>& f) { f("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace bw
