/*
 * Plays the third promotion record's video in its own tile whenever the component is enabled, and
 * blanks the tile when it is disabled or playback fails. The record is a static filled by
 * BWK_VideoAd_bs::onRecord3 and read in OnEnable, so one that arrives while the tile is open shows
 * only at the next enable.
 */
#include "BWKVideoExtra.h"

#include "online/video/BWK_VideoAd_bs.h"

void BWKVideoExtra::fields(bw::Fields<BWKVideoExtra>& f) {
    f("myvideoPlayer", &BWKVideoExtra::myvideoPlayer);
    f("adSymbol", &BWKVideoExtra::adSymbol);
    f("myRawImage", &BWKVideoExtra::myRawImage);
    f("myButton", &BWKVideoExtra::myButton);
    f("myRect", &BWKVideoExtra::myRect);
    f("timeForCountertemp", &BWKVideoExtra::timeForCountertemp);
    f("ylinkdirect2", &BWKVideoExtra::ylinkdirect2);
}

void BWKVideoExtra::methods(bw::Methods<BWKVideoExtra>& m) {
    m("MDclickOnVideoad", &BWKVideoExtra::MDclickOnVideoad);
}

void BWKVideoExtra::resetStatics() {
    VideoAdData_Current = Vlinks{};
    VideoSizeFromYU = {0, 0};
    counterFirstLink = 0;
    counterForError = 0;
}

void BWKVideoExtra::Awake() {
    if (!myRawImage) myRawImage = GetComponent<bw::RawImage>();
    if (!myButton) myButton = GetComponent<bw::Button>();
    if (!myRect) myRect = GetComponent<bw::RectTransform>();
    if (!myvideoPlayer) myvideoPlayer = GetComponent<bw::VideoPlayer>();
    // A playback error just hides the tile; no second link is tried here.
    if (myvideoPlayer)
        myvideoPlayer->addErrorListener([this](bw::VideoPlayer&, const std::string&) { hideTile(); });
    hideTile();
}

void BWKVideoExtra::OnEnable() {
    // Hidden first, so that the early return for a missing player, image or link leaves no older
    // picture on screen.
    hideTile();
    if (!myvideoPlayer || !myRawImage || VideoAdData_Current.vlink.empty()) return;
    myvideoPlayer->source = bw::VideoSource::Url;
    myvideoPlayer->url = BWK_VideoAd_bs::playerAddress(VideoAdData_Current.vlink);
    myRawImage->texture = myvideoPlayer->texture();
    myRawImage->setAlpha(1);
    if (adSymbol) adSymbol->SetActive(true);
    // A width of 0 keeps the size the tile already has.
    if (VideoSizeFromYU.x > 0 && myRect) myRect->setSize(VideoSizeFromYU);
    myvideoPlayer->Play();
    showing_ = true;
}

void BWKVideoExtra::OnDisable() { hideTile(); }

void BWKVideoExtra::hideTile() {
    showing_ = false;
    if (myvideoPlayer) myvideoPlayer->Stop();
    // OnEnable does not turn the button back on.
    if (myButton) myButton->interactable = false;
    if (myRawImage) myRawImage->setAlpha(0);
    if (adSymbol) adSymbol->SetActive(false);
}
