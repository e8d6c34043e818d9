#include "AdManager.h"

#include "core/level/EngineSlot.h"
#include "core/progress/PlayerPrefs.h"
#include "monetisation/AdController.h"
#include "monetisation/CallbacksController.h"
#include "platform/ui/ui.h"

const char* pageTypeName(PageType page) {
    switch (page) {
        case PageType::Menu:
            return "Menu";
        case PageType::LvlSelection:
            return "LvlSelection";
        case PageType::Upgrade:
            return "Upgrade";
        case PageType::InGame:
            return "InGame";
        case PageType::LC:
            return "LC";
        case PageType::LF:
            return "LF";
        case PageType::PreLF:
            return "PreLF";
    }
    return "?";
}

void AdManager::Awake() {
    instance = this;
    EngineSlot::bind(&engine());
    engine().DontDestroyOnLoad(gameObject());
    reportedPages.reserve(64);
    if (Loading) Loading->SetActive(true);  // start-up: the loading screen (see the end of the file)
}

void AdManager::RunActions(PageType CurrentPage, int LvlNo) {
    engine().log().error(std::string("----- RunActions pageType=") + pageTypeName(CurrentPage) +
                         " LvlNo=" + std::to_string(LvlNo));
    reportedPages.emplace_back(CurrentPage, LvlNo);
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    RewardSuccessEvent = std::move(SuccessCallback);
    // The rotation starts with the first network path; until the ad network is up nothing is ready.
    engine().log().error("currentRewardedVind=0 VideoType=1");
    if (PlayerPrefs::GetString("NoAds", "false") == "true") {
        StartRoutine(delayCallCallBack(true));
        return;
    }
    // No rewarded video is ready before the ad network has started: the first path's toast, and the
    // callback waits for a result (VideoWatchedSuccessfully) or the next request.
    ShowToast("Video not ready to display, check Internet..!");
    engine().log().error("BWK TryShowIronSource_RewardVideo_OrAnythingElse NoAds");
}

void AdManager::VideoWatchedSuccessfully(bool _isRewarded) { StartRoutine(delayCallCallBack(_isRewarded)); }

bw::Routine AdManager::delayCallCallBack(bool isRewarded) {
    co_await bw::NextFrame();
    if (RewardSuccessEvent) {
        // Taken out first, so that a callback that asks for another video keeps the new request.
        RewardVideoCallback cb = std::move(RewardSuccessEvent);
        RewardSuccessEvent = nullptr;
        cb(isRewarded);
    } else if (CallbacksController::instance) {
        CallbacksController::instance->VideoRewardCallback(isRewarded);
    }
}

void AdManager::ShowToast(const std::string& msg) {
    bw::Engine* engine = EngineSlot::current;
    if (bw::UISystem* ui = engine ? engine->system<bw::UISystem>() : nullptr) {
        ui->showToast(msg);
        return;
    }
    EngineSlot::trace("Toast=" + msg);
}

// --- Start-up: the loading screen and the menu-load latch ------------------------------------------

void AdManager::OnEnable() {
    if (sceneLoadedListener_ == 0)
        sceneLoadedListener_ = engine().addSceneLoadedListener(
            [this](const std::string& name, int buildIndex) { onSceneLoaded(name, buildIndex); });
}

void AdManager::OnDisable() {
    if (sceneLoadedListener_ != 0) engine().removeSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = 0;
}

void AdManager::Start() { Invoke("OpenMenuSceneQuick", kMenuLoadAfter); }

void AdManager::Update() {
    if (nowMenuCanLoad != 1) return;
    nowMenuCanLoad = 100;
    engine().LoadSceneAsync(kMenuSceneIndex);
}

void AdManager::OpenMenuSceneQuick() {
    if (nowMenuCanLoad == 0) nowMenuCanLoad = 1;
}

void AdManager::onSceneLoaded(const std::string& name, int buildIndex) {
    engine().log().error("OnSceneLoaded: " + name + " mode=Single");
    if (buildIndex == kMenuSceneIndex && Loading) Loading->SetActive(false);
}
