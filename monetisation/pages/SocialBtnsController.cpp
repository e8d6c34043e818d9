/*
 * Offers one social button at a time and moves on through four services, skipping those already
 * marked as visited. Open() fills in the coin captions and calls GetBtnDisplay(), which picks the
 * button from a position kept in PlayerPrefs; each click handler passes its coins to AdManager and
 * then picks again. The position therefore survives restarts, and it moves on whenever a button is
 * shown, not just when one is clicked.
 */
#include "SocialBtnsController.h"

#include "core/progress/PlayerPrefs.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/pages/PageKit.h"

namespace {
// The order must match the BtnType numbers and the btns array in GetBtnDisplay(), since one index
// serves all three.
const char* const kUsed[4] = {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"};
// A missing key reads as "false"; whatever else is stored counts as visited. The keys are only
// read here.
bool visited(int i) { return PlayerPrefs::GetString(kUsed[i], "false") != "false"; }
}  // namespace

void SocialBtnsController::Awake() {
    instance = this;
    if (!FacebookBtn) {
        using namespace pagekit;
        bw::SceneObject* pop = panel(&transform(), "Panel", {500, -250}, {240, 130});
        bw::Ref<SocialBtnsController> self(this);
        // Creates one service button with its coin label and stores both in the members passed by
        // reference. The click handler comes as a member pointer and is called through the
        // captured Ref, after checking it.
        auto make = [&](const char* name, const char* caption, bw::Color c, void (SocialBtnsController::*f)(),
                        bw::Ref<bw::SceneObject>& obj, bw::Ref<bw::Text>& coins) {
            bw::Button* b = button(
                &pop->transform(), name, caption, {0, 14}, {200, 64}, c,
                [self, f] {
                    if (self) ((*self).*f)();
                },
                24);
            obj = b->gameObject();
            coins = label(&b->gameObject()->transform(), "Coins", "", {0, -48}, {200, 30}, 22, kGold, true);
        };
        make("Facebook", "FACEBOOK", bw::Color::rgb8(0x3B, 0x59, 0x98),
             &SocialBtnsController::FacebookBtnClick, FacebookBtn, FBCoinsTxt);
        make("Youtube", "YOUTUBE", kRed, &SocialBtnsController::YoutubeBtnClick, YoutubeBtn, YoutubeCoinsTxt);
        make("Twitter", "TWITTER", bw::Color::rgb8(0x1D, 0xA1, 0xF2), &SocialBtnsController::TwitterBtnClick,
             TwitterBtn, TwitterCoinsTxt);
        make("Instagram", "INSTAGRAM", bw::Color::rgb8(0xC1, 0x35, 0x84),
             &SocialBtnsController::InstagramBtnClick, InstagramBtn, InstagramCoinsTxt);
        gameObject()->SetActive(false);
    }
}

void SocialBtnsController::OnEnable() {
    // SetActive(true) inside Open() can bring control back here; opening_ stops that from running
    // Open() a second time. When something else enables the panel, the flag is false and the full
    // refresh runs.
    if (!opening_) Open();
}

void SocialBtnsController::Open() {
    opening_ = true;
    gameObject()->SetActive(true);
    opening_ = false;
    if (FBCoinsTxt) FBCoinsTxt->setNumber(FBRewardCoins);
    if (YoutubeCoinsTxt) YoutubeCoinsTxt->setNumber(YoutubeRewardCoins);
    if (TwitterCoinsTxt) TwitterCoinsTxt->setNumber(TwitterRewardCoins);
    if (InstagramCoinsTxt) InstagramCoinsTxt->setNumber(InstagramRewardCoins);
    BtnType = PlayerPrefs::GetInt("ScocialBtnType", 0);
    hideAllBtns();
    GetBtnDisplay();
}

void SocialBtnsController::hideAllBtns() {
    for (auto* b : {FacebookBtn.get(), YoutubeBtn.get(), TwitterBtn.get(), InstagramBtn.get()})
        if (b) b->SetActive(false);
}

void SocialBtnsController::GetBtnDisplay() {
    bw::SceneObject* btns[4] = {FacebookBtn.get(), YoutubeBtn.get(), TwitterBtn.get(), InstagramBtn.get()};
    // Five passes are the most a search needs: from a stored 4 with just Instagram unvisited, the
    // position goes 4, 0, 1, 2, 3 and the fifth pass shows the button. The bound of 6 covers that
    // and rules out an endless loop.
    for (int guard = 0; guard < 6; ++guard) {
        hideAllBtns();
        IsFoundPossibility = false;
        // With all four visited, the panel stays active without buttons and the stored position is
        // left alone.
        if (visited(0) && visited(1) && visited(2) && visited(3)) return;
        BtnType = PlayerPrefs::GetInt("ScocialBtnType", 0);
        if (BtnType >= 0 && BtnType <= 3 && !visited(BtnType)) {
            if (btns[BtnType]) btns[BtnType]->SetActive(true);
            IsFoundPossibility = true;
            // Stores the position after the one shown. After Instagram that is 4, which is out of
            // range on purpose of the test above and wraps to 0 on the next call.
            PlayerPrefs::SetInt("ScocialBtnType", BtnType + 1);
            return;
        }
        // Example: with 1 stored and YouTube visited, this pass saves 2, and the next one shows
        // Twitter if it is unvisited and saves 3.
        BtnType = BtnType + 1 > 3 || BtnType < 0 ? 0 : BtnType + 1;
        PlayerPrefs::SetInt("ScocialBtnType", BtnType);
    }
}

void SocialBtnsController::FacebookBtnClick() {
    if (AdManager::instance) AdManager::instance->FBLike(FBRewardCoins);
    // The stored position already points past Facebook, so the search resumes at YouTube and
    // returns to Facebook only if the other three are visited.
    GetBtnDisplay();
}
void SocialBtnsController::YoutubeBtnClick() {
    if (AdManager::instance) AdManager::instance->YoutubeSubscribe(YoutubeRewardCoins);
    GetBtnDisplay();
}
void SocialBtnsController::TwitterBtnClick() {
    if (AdManager::instance) AdManager::instance->TwitterFollow(TwitterRewardCoins);
    GetBtnDisplay();
}
void SocialBtnsController::InstagramBtnClick() {
    if (AdManager::instance) AdManager::instance->InstagramFollow(InstagramRewardCoins);
    GetBtnDisplay();
}
