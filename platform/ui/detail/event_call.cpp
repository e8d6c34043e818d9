/*
 * Runs an event's bound methods first and its listeners after them, converting the value to suit
 * each method; listeners get no argument.
 */
#include "event_call.h"

namespace bw::ui::detail {

void invokeWithValue(Event& event, const MethodArg& value) {
    // Handlers may change the event; walk the count it had.
    size_t n = event.targets.size();
    // Targets added during the walk wait for the next invocation, and the second test stops it
    // early if a handler shortens the list.
    for (size_t i = 0; i < n && i < event.targets.size(); ++i) {
        const Event::Target& t = event.targets[i];
        auto* c = static_cast<Component*>(t.component.object());
        if (!c || !t.method) continue;
        MethodArg::Kind k = t.method->arg;
        bool dynamic = k == MethodArg::Kind::Int || k == MethodArg::Kind::Float || k == MethodArg::Kind::Bool;
        if (!dynamic) {
            t.method->call(c, t.arg);
            continue;
        }
        MethodArg a;
        a.kind = k;
        // All three forms are filled, so the method finds the one its kind reads: true also gives
        // 1 and 1.0, Int 3 gives 3.0 and true, Float 0.4 gives 0 and true.
        switch (value.kind) {
            case MethodArg::Kind::Bool:
                a.b = value.b;
                a.i = value.b ? 1 : 0;
                a.f = static_cast<float>(a.i);
                break;
            case MethodArg::Kind::Int:
                a.i = value.i;
                a.f = static_cast<float>(value.i);
                a.b = value.i != 0;
                break;
            default:
                a.f = value.f;
                a.i = static_cast<int>(value.f);
                a.b = value.f != 0;
                break;
        }
        t.method->call(c, a);
    }
    size_t m = event.listeners.size();
    for (size_t i = 0; i < m && i < event.listeners.size(); ++i) {
        auto f = event.listeners[i];  // a copy: the listener may change the list
        if (f) f();
    }
}

}  // namespace bw::ui::detail
