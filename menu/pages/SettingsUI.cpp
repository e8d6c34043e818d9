/*
 * Plays the page's entry animation and keeps the quality dropdown in step with the stored choice.
 * OnEnable schedules tweenLeft, and OnDisable cancels it and puts the elements back at rest
 * through entry_.
 */
#include "SettingsUI.h"

#include "menu/pages/MenuLinks.h"
#include "platform/tween/tween.h"

void SettingsUI::Awake() {
    size_t n = LeftElements.size() + Scalebuttons.size();
    entry_.reserve(n, n);
}

void SettingsUI::OnEnable() {
    if (bw::Dropdown* d = QualityDropDown.get()) {
        const int entry = MenuLinks::storedQualityEntry();
        // Set without notifying, so showing the stored entry does not run OnChangeDropDownMenu and
        // store it again. A negative entry leaves the dropdown as it is.
        if (entry >= 0) d->SetValueWithoutNotify(entry);
    }
    Invoke("tweenLeft", startAfter);
}

void SettingsUI::OnChangeDropDownMenu() {
    if (bw::Dropdown* d = QualityDropDown.get()) MenuLinks::chooseInGameQuality(d->value());
}

void SettingsUI::OnDisable() {
    CancelInvoke("tweenLeft");
    entry_.stopAndRestore();
}

void SettingsUI::tweenLeft() {
    // Elements go back to rest first: the start position below is measured from where they stand,
    // so a half-finished slide would shift it.
    entry_.stopAndRestore();
    for (size_t i = 0; i < LeftElements.size(); ++i) {
        bw::SceneObject* e = LeftElements[i].get();
        if (!e) continue;
        entry_.rest(e);
        bw::Vec3 from = e->transform().position();
        from.x += distance;
        // Element 0 starts after 0.02 s and element 3 after 0.32 s, each sliding back from
        // distance units along x.
        entry_.add(bw::Tween::moveFrom(e, bw::TweenArgs()
                                              .position(from)
                                              .time(0.5f)
                                              .delay((static_cast<float>(i) + 0.2f) * 0.1f)
                                              .ease(bw::Ease::spring)));
    }
    for (size_t i = 0; i < Scalebuttons.size(); ++i) {
        bw::SceneObject* b = Scalebuttons[i].get();
        if (!b) continue;
        entry_.rest(b);
        // With startAfter 1, button 2 waits (1 + 2 + 0.2) * 0.1 = 0.32 s, on top of the delay
        // before tweenLeft itself.
        entry_.add(bw::Tween::scaleFrom(b, bw::TweenArgs()
                                               .scale(bw::Vec2{0.0f, 0.0f})
                                               .time(0.5f)
                                               .isLocal()
                                               .delay((startAfter + static_cast<float>(i) + 0.2f) * 0.1f)
                                               .ease(bw::Ease::spring)));
    }
}
