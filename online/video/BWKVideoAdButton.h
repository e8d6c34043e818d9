// A cross-promotion video tile on a page (main menu, exit page, level-failed page, revive page): shows
// the player's picture while its page is open, counts its shows and opens the current record's store
// page when tapped.
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class BWKVideoAdButton : public bw::Component {
public:
    bw::Ref<bw::RawImage> myRawImage;  // shows the player's texture (the one on this object when unset)
    bw::Ref<bw::Button> myButton;  // the tile's button, bound to MDclickOnVideoad (this object's when unset)
    bw::Ref<bw::RectTransform> myRect;  // the tile's rectangle (this object's when unset)
    bw::Ref<bw::SceneObject> adSymbol;  // the small advert marker
    float timeForCountertemp = 0;       // s of game time of this tile's last counted show; 0: never
    static inline bw::Vec2 VideoSizeFromYU{
        0, 0};  // tile size from the remote value "YURect"; (0, 0): as laid out

    static void fields(bw::Fields<BWKVideoAdButton>& f);
    static void methods(bw::Methods<BWKVideoAdButton>& m);

    void Awake() override;
    void OnEnable() override;

    void showVideoImage();
    void hideVideoImage();
    void delayAdsymbleshow();
    void MDclickOnVideoad();

    bool isShowing() const { return showing_; }

    static void resetStatics() { VideoSizeFromYU = {0, 0}; }

private:
    void resolveParts();
    bool showing_ = false;
    bool clickBound_ = false;
};
