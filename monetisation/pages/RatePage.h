// The rating page: five stars; fewer than four thank the player, four or five lead to the store page.
// Either way the game counts as rated. RateBtnHandler is the menu's rate button adapter.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class RatePage : public bw::Component {
public:
    static inline bw::Ref<RatePage> instance;  // set when created

    bw::Ref<bw::SceneObject> PopUp, RateBtn, ThankYouBtn;
    std::vector<bw::Ref<bw::SceneObject>> FillStars;  // one filled star per star
    bw::Ref<bw::Text> Desc;

    // Raised when the player leaves through the thank-you or the rate button.
    static inline std::vector<std::pair<int, std::function<void()>>> RateSuccessCallBack;
    static int addRateSuccess(std::function<void()> f);
    static void removeRateSuccess(int id);

    void Awake() override;
    void Open();
    void StarClick(int StarCount);
    void ThankYouClick();
    void RateClick();
    void Close() { gameObject()->SetActive(false); }

    static void fields(bw::Fields<RatePage>& f) {
        f("PopUp", &RatePage::PopUp);
        f("RateBtn", &RatePage::RateBtn);
        f("ThankYouBtn", &RatePage::ThankYouBtn);
        f("FillStars", &RatePage::FillStars);
        f("Desc", &RatePage::Desc);
    }
    static void methods(bw::Methods<RatePage>& m) {
        m("Open", &RatePage::Open);
        m("StarClick", &RatePage::StarClick);
        m("ThankYouClick", &RatePage::ThankYouClick);
        m("RateClick", &RatePage::RateClick);
        m("Close", &RatePage::Close);
    }
    static void resetStatics() {
        instance = nullptr;
        RateSuccessCallBack.clear();
        nextId_ = 1;
    }

private:
    static void raise();
    static inline int nextId_ = 1;
};

// On the menu's rate buttons: opens the rating page; non-interactive once the game is rated.
class RateBtnHandler : public bw::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    int subscription_ = 0;
    bool registered_ = false;
};
