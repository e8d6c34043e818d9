/*
 * Sends the escaped form of kLink to the engine log at trace level.
 */
#include "sample.h"

#include "menu/pages/Utils_bs.h"

void sample::Start() { engine().log().trace(Utils_bs::getEscapedString(kLink)); }
