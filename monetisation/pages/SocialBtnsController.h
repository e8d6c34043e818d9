// The social panel: coins for visiting one of the maker's four pages, one service button at a time,
// the next unvisited one in a fixed rotation.
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class SocialBtnsController : public bw::Component {
public:
    static inline bw::Ref<SocialBtnsController> instance;  // the live panel

    bw::Ref<bw::SceneObject> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
    bw::Ref<bw::Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
    int FBRewardCoins = 100, YoutubeRewardCoins = 100, TwitterRewardCoins = 100, InstagramRewardCoins = 100;
    int BtnType = 0;  // rotation position: 0 Facebook, 1 YouTube, 2 Twitter, 3 Instagram
    bool IsFoundPossibility = false;
    int currentBtn = 0;  // declared; unused

    void Awake() override;
    void OnEnable() override;
    void Open();
    void Close() { gameObject()->SetActive(false); }
    void FacebookBtnClick();
    void YoutubeBtnClick();
    void TwitterBtnClick();
    void InstagramBtnClick();
    void hideAllBtns();
    void GetBtnDisplay();

    static void fields(bw::Fields<SocialBtnsController>& f) {
        f("FBRewardCoins", &SocialBtnsController::FBRewardCoins);
        f("YoutubeRewardCoins", &SocialBtnsController::YoutubeRewardCoins);
        f("TwitterRewardCoins", &SocialBtnsController::TwitterRewardCoins);
        f("InstagramRewardCoins", &SocialBtnsController::InstagramRewardCoins);
    }
    static void methods(bw::Methods<SocialBtnsController>& m) {
        m("Open", &SocialBtnsController::Open);
        m("Close", &SocialBtnsController::Close);
        m("FacebookBtnClick", &SocialBtnsController::FacebookBtnClick);
        m("YoutubeBtnClick", &SocialBtnsController::YoutubeBtnClick);
        m("TwitterBtnClick", &SocialBtnsController::TwitterBtnClick);
        m("InstagramBtnClick", &SocialBtnsController::InstagramBtnClick);
    }
    static void resetStatics() { instance = nullptr; }

private:
    bool opening_ = false;
};
