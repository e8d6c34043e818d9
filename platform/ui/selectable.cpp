/*
 * Holds what interactive controls share: whether they accept input and which tint they show.
 * IsInteractable joins the control's own flag with the CanvasGroups above it, while tint is handed
 * the groups' answer and fades from the last shown color. The pointer handlers do nothing here, so
 * a subclass overrides just those it needs.
 */
#include "platform/ui/ui.h"

namespace bw {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() {
    if (!interactable) return false;
    for (Transform* t = &transform(); t; t = t->parent()) {
        auto* g = t->gameObject().GetComponent<CanvasGroup>();
        // Disabled groups are passed over, so they neither block the control nor end the walk.
        if (!g || !g->isActiveAndEnabled()) continue;
        if (!g->interactable) return false;
        // Comes after the group's own flag: ignoring parents does not lift its own block.
        if (g->ignoreParentGroups) break;
    }
    return true;
}

Color Selectable::tint(float dt, bool groupsAllow) {
    const ColorBlock& c = colors;
    // Disabled outranks pressed, and pressed outranks hovered.
    Color target = !interactable || !groupsAllow ? c.disabledColor
                   : pressCount_ > 0             ? c.pressedColor
                   : hovered_                    ? c.highlightedColor
                                                 : c.normalColor;
    target = target * c.colorMultiplier;
    // The first call shows the target at once rather than fading in from an unset color; a zero
    // duration must not reach the division below.
    if (!tintStarted_ || c.fadeDuration <= 0) {
        shownTint_ = target;
        tintStarted_ = true;
    } else {
        // The most a channel may change per call: 0.02 s of a 0.1 s fade allows 0.2, so smaller
        // differences finish sooner.
        float step = dt / c.fadeDuration;
        shownTint_ =
            Color{moveTowards(shownTint_.r, target.r, step), moveTowards(shownTint_.g, target.g, step),
                  moveTowards(shownTint_.b, target.b, step), moveTowards(shownTint_.a, target.a, step)};
    }
    return shownTint_;
}

void Selectable::pointerDown(Vec2, const RectTransform&) {}
void Selectable::pointerDrag(Vec2, const RectTransform&) {}
void Selectable::pointerUp(bool) {}

void ColorBlock::fields(Fields<ColorBlock>& f) {
    f("normalColor", &ColorBlock::normalColor);
    f("highlightedColor", &ColorBlock::highlightedColor);
    f("pressedColor", &ColorBlock::pressedColor);
    f("disabledColor", &ColorBlock::disabledColor);
    f("colorMultiplier", &ColorBlock::colorMultiplier);
    f("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::fields(Fields<Selectable>& f) {
    f("interactable", &Selectable::interactable);
    f("transition", &Selectable::transition,
      {{"None", static_cast<int>(Transition::None)},
       {"ColorTint", static_cast<int>(Transition::ColorTint)},
       {"Scale", static_cast<int>(Transition::Scale)}});
    f("colors", &Selectable::colors);
    f("pressedScale", &Selectable::pressedScale);
    f("targetGraphic", &Selectable::targetGraphic);
}

}  // namespace bw
