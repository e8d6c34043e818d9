// The contact page: a button that opens the support chat with the player's progress already written
// in the message (bus, level, levels unlocked). In reward mode it shows its reward picture instead
// and the button does nothing. With onlyInSomeLevels it shows only in the levels listed in
// ThanksInLevels (remote configuration).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class BWKContactUS : public bw::Component {
public:
    static inline std::vector<int> ThanksInLevels;  // level indexes in which the page shows
    static inline std::string whatsappLink;         // the last link opened

    bool onlyInSomeLevels = false;
    bool isInRewardMode = false;
    bw::Ref<bw::Image> writeReview, giveReward;
    // The messaging service's click-to-chat address for the support number, ending in its query key,
    // so that the message becomes the value (configuration).
    std::string chatLink = "https://wa.me/15550100000?text=";

    void OnEnable() override;
    void openContactUs();
    void showNow() { gameObject()->SetActive(true); }
    void hideNow() { gameObject()->SetActive(false); }
    void switchToReward();
    void switchToWriting();

    // The message: product name, then "C<bus>_L<level>_T<unlocked>", then the greeting.
    std::string message() const;

    static void fields(bw::Fields<BWKContactUS>& f) {
        f("onlyInSomeLevels", &BWKContactUS::onlyInSomeLevels);
        f("isInRewardMode", &BWKContactUS::isInRewardMode);
        f("writeReview", &BWKContactUS::writeReview);
        f("giveReward", &BWKContactUS::giveReward);
        f("chatLink", &BWKContactUS::chatLink);
    }
    static void methods(bw::Methods<BWKContactUS>& m) {
        m("openContactUs", &BWKContactUS::openContactUs);
        m("showNow", &BWKContactUS::showNow);
        m("hideNow", &BWKContactUS::hideNow);
        m("switchToReward", &BWKContactUS::switchToReward);
        m("switchToWriting", &BWKContactUS::switchToWriting);
    }
    static void resetStatics() {
        ThanksInLevels.clear();
        whatsappLink.clear();
    }
};
