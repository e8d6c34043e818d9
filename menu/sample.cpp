/*
 * Sends the escaped form of kLink to the engine log at error level.
 */
#include "sample.h"

#include "menu/Utils_bs.h"

void sample::Start() { engine().log().error(Utils_bs::getEscapedString(kLink)); }
