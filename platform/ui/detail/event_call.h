// Invokes a control's change event with its new value: a bound method that takes a number or a bool
// gets the value; one that takes something else gets the argument written in the content file.
#pragma once

#include "platform/engine/engine.h"

namespace bw::ui::detail {

void invokeWithValue(Event& event, const MethodArg& value);

}  // namespace bw::ui::detail
