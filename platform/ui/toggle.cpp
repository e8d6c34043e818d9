/*
 * Keeps an on/off state, mirrors it in the check mark's enabled flag and fires the event only from
 * setIsOn.
 */
#include "detail/event_call.h"
#include "platform/ui/ui.h"

namespace bw {

void Toggle::setIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    // State and check mark are updated before the event, so handlers already see the new value.
    showGraphic();
    ui::detail::invokeWithValue(onValueChanged, MethodArg::ofBool(on));
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::Start() { showGraphic(); }

void Toggle::click() { setIsOn(!isOn_); }

void Toggle::fields(Fields<Toggle>& f) {
    Selectable::fields(f);
    f("isOn", &Toggle::isOn_);
    f("graphic", &Toggle::graphic);
    f("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace bw
