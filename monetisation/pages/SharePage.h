// The sharing page, and the one-button adapters for sharing and the social services.
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

// A single page reached through the static instance. Awake sets that reference and hides the page,
// so callers go through Open() to show it.
class SharePage : public bw::Component {
public:
    static inline bw::Ref<SharePage> instance;  // set when created

    bw::Ref<bw::SceneObject> PopUp, CloseBtn;
    bw::Ref<bw::Text> Desc;

    void Awake() override;
    void Open();
    void ShareClick();
    void Close() { gameObject()->SetActive(false); }

    // These names are the link to the scene data. If PopUp stays unbound, Awake builds the widgets
    // and fills the three references itself.
    static void fields(bw::Fields<SharePage>& f) {
        f("PopUp", &SharePage::PopUp);
        f("CloseBtn", &SharePage::CloseBtn);
        f("Desc", &SharePage::Desc);
    }
    static void methods(bw::Methods<SharePage>& m) {
        m("Open", &SharePage::Open);
        m("ShareClick", &SharePage::ShareClick);
        m("Close", &SharePage::Close);
    }
    // Drops the reference so that a later run does not start with a page from the previous one.
    static void resetStatics() { instance = nullptr; }
};

// A button that calls one of the orchestrator's sharing or social operations with its coins.
class SocialHandlerBase : public bw::Component {
public:
    // Set per button in the scene; with the default of 0 the handlers pass on a request for no
    // coins.
    int RewardCoins = 0;
    void Start() override;
    static void fields(bw::Fields<SocialHandlerBase>& f) {
        f("RewardCoins", &SocialHandlerBase::RewardCoins);
    }

protected:
    // Runs only from the click listener, after AdManager::instance was found set; a call from
    // elsewhere needs the same test first.
    virtual void act() = 0;

private:
    // Keeps a repeated Start() from adding a second listener, which would run act() twice per
    // click.
    bool registered_ = false;
};
class FBShareHandler : public SocialHandlerBase {
protected:
    void act() override;
};
class FBLikeHandler : public SocialHandlerBase {
protected:
    void act() override;
};
class InstagramFollowHandler : public SocialHandlerBase {
protected:
    void act() override;
};
class TwitterFollowHandler : public SocialHandlerBase {
protected:
    void act() override;
};
class YoutubeSubscribeHandler : public SocialHandlerBase {
protected:
    void act() override;
};
// The achievements and leaderboard handlers inherit RewardCoins but do not use it.
class ShowAchHandler : public SocialHandlerBase {
protected:
    void act() override;
};
class ShowLBHandler : public SocialHandlerBase {
protected:
    void act() override;
};
