#include "BWKVideoAdButton.h"

#include <algorithm>
#include <string>

#include "core/level/EngineSlot.h"
#include "core/progress/PlayerPrefs.h"
#include "monetisation/pages/ExitPopUp.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "online/firebase/Firebase_Manager_bs.h"

void BWKVideoAdButton::fields(bw::Fields<BWKVideoAdButton>& f) {
    f("myRawImage", &BWKVideoAdButton::myRawImage);
    f("myButton", &BWKVideoAdButton::myButton);
    f("myRect", &BWKVideoAdButton::myRect);
    f("adSymbol", &BWKVideoAdButton::adSymbol);
    f("timeForCountertemp", &BWKVideoAdButton::timeForCountertemp);
}

void BWKVideoAdButton::methods(bw::Methods<BWKVideoAdButton>& m) {
    m("MDclickOnVideoad", &BWKVideoAdButton::MDclickOnVideoad);
    m("delayAdsymbleshow", &BWKVideoAdButton::delayAdsymbleshow);
    m("showVideoImage", &BWKVideoAdButton::showVideoImage);
    m("hideVideoImage", &BWKVideoAdButton::hideVideoImage);
}

void BWKVideoAdButton::resolveParts() {
    if (!myRawImage) myRawImage = GetComponent<bw::RawImage>();
    if (!myButton) myButton = GetComponent<bw::Button>();
    if (!myRect) myRect = GetComponent<bw::RectTransform>();
}

void BWKVideoAdButton::Awake() {
    resolveParts();
    // A tile whose button the scene left unbound opens the store page itself.
    if (myButton && myButton->onClick.count() == 0 && !clickBound_) {
        myButton->onClick.AddListener([this] { MDclickOnVideoad(); });
        clickBound_ = true;
    }
    // A page that shows its tile as it opens reaches it before the tile itself wakes (a parent's hooks run
    // first): that show stands.
    if (!showing_) hideVideoImage();
}

void BWKVideoAdButton::OnEnable() {
    if (!BWK_VideoAd_bs::mee) hideVideoImage();
    // The level list is a remote value: until the remote values have been fetched (about two seconds
    // after launch, after the first main menu opened) no list has been decided and nothing is hidden
    // for it. From then on an empty list shows the video in no level.
    if (!Firebase_Manager_bs::firebaseInitialized) return;
    const std::string level = std::to_string(PlayerPrefs::GetInt("CurrentLevel"));
    const auto& levels = Firebase_Manager_bs::bwkVinThisLevels;
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) BWK_VideoAd_bs::hide();
}

void BWKVideoAdButton::hideVideoImage() {
    const bool wasShowing = showing_;
    showing_ = false;
    if (myButton) myButton->interactable = false;
    if (myRawImage) myRawImage->setAlpha(0);
    if (adSymbol) adSymbol->SetActive(false);
    CancelInvoke("delayAdsymbleshow");
    // The player plays only while a tile shows it.
    if (wasShowing && BWK_VideoAd_bs::foundVideoImage.get() == this) BWK_VideoAd_bs::stopForTile();
}

void BWKVideoAdButton::delayAdsymbleshow() {
    if (adSymbol) adSymbol->SetActive(true);
}

void BWKVideoAdButton::showVideoImage() {
    if (!BWK_VideoAd_bs::mee || !BWK_VideoAd_bs::player()) {
        EngineSlot::trace("Can't show BWK Video Ad in UI");
        return;
    }
    int& counter = BWK_VideoAd_bs::counterFirstLink;
    const Vlinks& second = BWK_VideoAd_bs::VideoAdData2;
    if (counter == 4 && !second.vlink.empty() && !second.goTo.empty()) {
        // Seen or tapped often enough: the second game is promoted from now on; not shown this time.
        BWK_VideoAd_bs::VideoAdData_Current = second;
        BWK_VideoAd_bs::SetBWKvideoLink(second.vlink);
        EngineSlot::trace("changed video..!" + second.vlink);
    } else {
        resolveParts();
        if (myButton) myButton->interactable = true;
        if (myRawImage) {
            myRawImage->setAlpha(1);
            myRawImage->texture = BWK_VideoAd_bs::texture();
        }
        Invoke("delayAdsymbleshow", 0.5f);
        if (VideoSizeFromYU.x > 0 && myRect) {
            myRect->setSize(VideoSizeFromYU);
            EngineSlot::trace("VideoSizeFromYU=" + std::to_string(VideoSizeFromYU.x) + "_" +
                              std::to_string(VideoSizeFromYU.y));
        }
        showing_ = true;
        BWK_VideoAd_bs::playForTile();
    }
    // The show is counted either way (the switch above counts too, so the next tile shows).
    const float now = static_cast<float>(engine().time().time);
    if (timeForCountertemp == 0) {
        timeForCountertemp = now;
        ++counter;
    } else if (now - timeForCountertemp > 4.0f) {
        timeForCountertemp = now;
        ++counter;
    }
    EngineSlot::trace("counterFirstLink=" + std::to_string(counter));
}

void BWKVideoAdButton::MDclickOnVideoad() {
    const std::string goTo = BWK_VideoAd_bs::VideoAdData_Current.goTo;
    if (goTo.empty()) {
        hideVideoImage();
        return;
    }
    ExitPopUp::setExpectedFocus();
    EngineSlot::trace("openUrl=" + goTo);
    engine().application().OpenURL(goTo);
    int& counter = BWK_VideoAd_bs::counterFirstLink;
    counter = counter < 4 ? 4 : 0;
}
