#include "sample.h"

#include "menu/pages/Utils_bs.h"

void sample::Start() { engine().log().error(Utils_bs::getEscapedString(kLink)); }
