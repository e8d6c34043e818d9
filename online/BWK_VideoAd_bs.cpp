/*
 * Keeps one video component alive across scene changes and remembers the tile last chosen for it.
 */
#include "BWK_VideoAd_bs.h"

void BWK_VideoAd_bs::Awake() {
    mee = this;
    engine().DontDestroyOnLoad(gameObject());
}

void BWK_VideoAd_bs::showVideoAdHere(BWKVideoAdButton* slot) {
    if (!mee || !slot) return;
    foundVideoImage = slot;
}

void BWK_VideoAd_bs::hide() {
    if (!mee) return;
    foundVideoImage = nullptr;
}
