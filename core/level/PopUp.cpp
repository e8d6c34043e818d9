/*
 * Offers to resume a level that was interrupted, through the single popup registered in mee.
 * Opening it hides the driving buttons and stops the clock; either answer first brings both back
 * through resumeControls. Yes then asks for a video, and only a granted reward generates the bus
 * at the save point and closes the popup, while No closes it straight away.
 */
#include "PopUp.h"

#include "core/level/M_GameManager.h"
#include "core/pieces/SoundManager.h"
#include "monetisation/ads/AdManager.h"

namespace {

// The driving buttons, and the images of entries 2 and 3 which are switched separately.
void setControls(bool on) {
    M_GameManager* gm = M_GameManager::max.get();
    if (!gm) return;
    for (auto& b : gm->controlButtons)
        if (b) b->SetActive(on);
    // Bounded by the list size as well: with three buttons only entry 2 is touched.
    for (size_t i = 2; i < 4 && i < gm->controlButtons.size(); ++i)
        if (gm->controlButtons[i])
            if (auto* image = gm->controlButtons[i]->GetComponent<bw::Image>()) image->setEnabled(on);
}

}  // namespace

void PopUp::fields(bw::Fields<PopUp>& f) {
    f("descriptionTxt", &PopUp::descriptionTxt);
    f("YesClick", &PopUp::YesClick);
    f("NoClick", &PopUp::NoClick);
}

void PopUp::methods(bw::Methods<PopUp>& m) {
    m("yesClick", &PopUp::yesClick);
    m("noClick", &PopUp::noClick);
    m("CloseMe", &PopUp::CloseMe);
    m("CloseMeAfterWatch", &PopUp::CloseMeAfterWatch);
    m("delayCloseme", &PopUp::delayCloseme);
}

void PopUp::Awake() {
    // Registers before hiding itself, because ShowPopupFor finds the popup through mee and does
    // nothing while that is null.
    mee = this;
    gameObject()->SetActive(false);
}

void PopUp::ShowPopupFor(PopUpType type) {
    PopUp* p = mee.get();
    if (!p) return;
    if (SoundManager::_instance) SoundManager::_instance->Stop("warningbeep");
    setControls(false);
    if (M_GameManager::max) M_GameManager::max->isGameStarted = false;
    p->gameObject()->SetActive(true);
    currentType = type;
    if (p->descriptionTxt)
        p->descriptionTxt->setText(type == PopUpType::Timer
                                       ? "run out of time.!, \nWatch Video To Increase Time..!"
                                       : "Oh!! you slipped out \nWatch Video To Resume..!");
}

bool PopUp::isOpenedThis(PopUpType typee) {
    // currentType keeps its value after the popup closes, so the type alone does not tell that it
    // is open.
    return currentType == typee && mee && mee->gameObject()->activeInHierarchy();
}

void PopUp::resumeControls() {
    setControls(true);
    if (M_GameManager::max) M_GameManager::max->isGameStarted = true;
}

void PopUp::yesClick() {
    resumeControls();
    // The answer may arrive after the popup is gone, so the callback holds a Ref and tests it
    // before use.
    bw::Ref<PopUp> self(this);
    auto granted = [self](bool rewarded) {
        if (!rewarded || !self) return;
        if (M_GameManager::max) M_GameManager::max->generateCarAtSavePoint();
        self->CloseMeAfterWatch();
    };
    // As with the revive, the play scene opened on its own has no videos: the resume is granted.
    if (AdManager::instance)
        AdManager::instance->ShowRewardVideoWithCallback(granted);
    else
        granted(true);
}

void PopUp::noClick() {
    resumeControls();
    CloseMeAfterWatch();
}

void PopUp::CloseMe() { gameObject()->SetActive(false); }

void PopUp::CloseMeAfterWatch() {
    gameObject()->SetActive(false);
    Invoke("delayCloseme", 0.1f);
}

void PopUp::delayCloseme() { gameObject()->SetActive(false); }
