/*
 * Switches the loading picture's whole object through the component created last.
 */
#include "LoadingScreenAd.h"

void LoadingScreenAd::show(bool on) {
    if (!mee || !mee->loadingImag) return;
    mee->loadingImag->gameObject()->SetActive(on);
}

void LoadingScreenAd::showLoading() { show(true); }

void LoadingScreenAd::HideLoading() { show(false); }
