/*
 * Shows a sharing pop-up and wires single buttons to the sharing and social calls of AdManager.
 * SharePage builds its own widgets when the scene supplies none, stays hidden until Open, and on a
 * share click passes the request on, starts the coin routine and closes. The handlers share one
 * Start, which adds a click listener that ends in the subclass's act().
 */
#include "SharePage.h"

#include "core/progress/PlayerPrefs.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/pages/PageKit.h"

void SharePage::Awake() {
    instance = this;
    // A PopUp bound by the scene skips the whole build, so Desc and CloseBtn must then be bound as
    // well if they are to be used.
    if (!PopUp) {
        using namespace pagekit;
        shade(&transform());
        bw::SceneObject* pop = panel(&transform(), "PopUp", {0, 0}, {620, 380});
        PopUp = pop;
        bw::Transform* p = &pop->transform();
        label(p, "Title", "SHARE WITH FRIENDS", {0, 130}, {580, 50}, 36, bw::Color::white(), true);
        Desc = label(p, "Desc", "Invite your friends to drive with you!", {0, 50}, {560, 90}, 26, kMuted);
        bw::Ref<SharePage> self(this);
        button(p, "Share", "SHARE", {0, -90}, {300, 80}, kGreen, [self] {
            if (self) self->ShareClick();
        });
        CloseBtn = iconButton(p, "Close", "cross", {280, 160}, 64, kGrey, [self] {
                       if (self) self->Close();
                   })->gameObject();
    }
    gameObject()->SetActive(false);
}

void SharePage::Open() {
    gameObject()->SetActive(true);
    // An empty ShareDesc keeps the text already on the label.
    if (AdManager::instance && !AdManager::instance->ShareDesc.empty() && Desc)
        Desc->setText(AdManager::instance->ShareDesc);
    pagekit::slideIn(PopUp.get(), 0.4f);
    pagekit::popIn(CloseBtn.get(), 0.5f, 2.5f);
}

void SharePage::ShareClick() {
    PlayerPrefs::SetString("IsFBShared", "true");
    if (AdManager* ads = AdManager::instance.get()) {
        // Passes 0 coins because the page pays ShareCoins itself, through the routine with the 2 s
        // delay. That routine is started on the ad manager, not on this page, which Close()
        // deactivates straight after.
        ads->FacebookShare(0);
        if (ads->ShareCoins > 0)
            ads->StartRoutine(ads->AddCoinsWithDelay(2.0f, ads->ShareCoins, RewardDescType::Sharing));
    }
    Close();
}

void SocialHandlerBase::Start() {
    if (registered_) return;
    registered_ = true;
    if (auto* b = GetComponent<bw::Button>()) {
        bw::Ref<SocialHandlerBase> self(this);
        b->onClick.AddListener([self] {
            // The manager is looked up at click time, not in Start, so it may be created after the
            // button. This test is also what lets the act() bodies use the instance unchecked.
            if (self && AdManager::instance) self->act();
        });
    }
}

void FBShareHandler::act() { AdManager::instance->FacebookShare(RewardCoins); }
void FBLikeHandler::act() { AdManager::instance->FBLike(RewardCoins); }
void InstagramFollowHandler::act() { AdManager::instance->InstagramFollow(RewardCoins); }
void TwitterFollowHandler::act() { AdManager::instance->TwitterFollow(RewardCoins); }
void YoutubeSubscribeHandler::act() { AdManager::instance->YoutubeSubscribe(RewardCoins); }
void ShowAchHandler::act() { AdManager::instance->ShowAchievements(); }
void ShowLBHandler::act() { AdManager::instance->ShowLeaderBoards(); }
