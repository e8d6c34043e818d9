/*
 * Shows a message on a child label and hides the whole object when the countdown ends.
 */
#include "Toast.h"

void Toast::Awake() {
    toastTxt = gameObject()->GetComponentInChildren<bw::Text>(true);
    count = 0;
    gameObject()->SetActive(false);
}

void Toast::Update() {
    if (count <= 0) return;
    count -= engine().time().deltaTime;
    if (count <= 0) {
        count = 0;
        gameObject()->SetActive(false);
    }
}

void Toast::showToastNow(const std::string& msg) {
    // A new message restarts the full time.
    count = kShownFor;
    if (toastTxt) toastTxt->setText(msg);
    gameObject()->SetActive(true);
}
