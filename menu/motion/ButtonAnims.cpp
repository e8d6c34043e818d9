/*
 * Start replaces _buttons with the MoveUIBase elements found from the page's object downwards;
 * ForwardAll and ReverseAll then run through that list, skipping references that have become
 * empty.
 */
#include "ButtonAnims.h"

void ButtonAnims::Start() {
    found_.clear();
    gameObject()->GetComponentsInChildren<MoveUIBase>(found_);
    _buttons.clear();
    _buttons.reserve(found_.size());
    for (MoveUIBase* b : found_) _buttons.emplace_back(b);
    found_.clear();
    if (mb_IsOnStart) CallAllAnims();
}

void ButtonAnims::CallAllAnims() {
    gameObject()->SetActive(true);
    Invoke("ForwardAll", kForwardAfter);
}

void ButtonAnims::showBlack(bool on) {
    if (!blackScreen || !_blackTexture) return;
    if (auto* img = _blackTexture->GetComponent<bw::Image>()) img->setEnabled(on);
}

void ButtonAnims::ForwardAll() {
    showBlack(true);
    for (auto& b : _buttons)
        if (b) b->CallStart();
}

void ButtonAnims::ReverseAll() {
    showBlack(false);
    for (auto& b : _buttons)
        if (b) b->Reverse();
    // The time is counted from this call, not from the end of the exits: an element with revdelay
    // 0.3 and time 0.6 is done at 0.9 s, just before the page goes.
    Invoke("DisableIt", kHideAfter);
}

void ButtonAnims::DisableIt() { gameObject()->SetActive(false); }
