/*
 * Builds the support message from saved progress and opens it as a chat link, unless the page is
 * in reward mode. The two switch methods set that mode together with the matching picture, so flag
 * and picture stay in step.
 */
#include "BWKContactUS.h"

#include <algorithm>

#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/Level_selection_UI.h"
#include "monetisation/pages/ExitPopUp.h"
#include "platform/net/net.h"

void BWKContactUS::OnEnable() {
    if (!onlyInSomeLevels) return;
    int level = Level_selection_UI::SelectedLevelTemp;
    // With an empty list the page hides in every level. The test runs at each enable, so showNow
    // does not get round it.
    if (std::find(ThanksInLevels.begin(), ThanksInLevels.end(), level) == ThanksInLevels.end())
        gameObject()->SetActive(false);
}

// Bus 2, level 5 and 7 unlocked levels give the middle line "C2_L5_T7"; values not yet stored
// appear as 0.
std::string BWKContactUS::message() const {
    return engine().application().productName + "\nC" +
           std::to_string(PlayerPrefs::GetInt(GameEnum::selectedCar, 0)) + "_L" +
           std::to_string(PlayerPrefs::GetInt(GameEnum::SelectedLevel, 0)) + "_T" +
           std::to_string(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0)) + "\nHello Brindlewick..!\n";
}

void BWKContactUS::openContactUs() {
    if (isInRewardMode) return;
    // The message has spaces and line breaks, which must be encoded to survive inside a link's
    // query.
    whatsappLink = chatLink + bw::percentEncode(message());
    // The chat app takes the player to another screen: that is not the player leaving the game.
    ExitPopUp::setExpectedFocus();
    engine().application().OpenURL(whatsappLink);
}

void BWKContactUS::switchToReward() {
    if (writeReview) writeReview->gameObject()->SetActive(false);
    if (giveReward) giveReward->gameObject()->SetActive(true);
    isInRewardMode = true;
}

void BWKContactUS::switchToWriting() {
    if (writeReview) writeReview->gameObject()->SetActive(true);
    if (giveReward) giveReward->gameObject()->SetActive(false);
    isInRewardMode = false;
}
