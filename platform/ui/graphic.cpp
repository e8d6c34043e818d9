/*
 * Registers the fields graphics share; Image::fields calls this first.
 */
#include "platform/ui/ui.h"

namespace bw {

void Graphic::fields(Fields<Graphic>& f) {
    f("color", &Graphic::color);
    f("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace bw
