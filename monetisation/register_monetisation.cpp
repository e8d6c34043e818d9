// Registers the component classes of ads, purchases and offer pages, and resets their statics.
#include "core/GameStatics.h"
#include "monetisation/ads/AdController.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/store/BWK_2020_InappManager.h"
#include "monetisation/ads/CallbacksController.h"
#include "monetisation/store/InAppController.h"
#include "monetisation/ads/HouseAdPage.h"
#include "monetisation/pages/BWKContactUS.h"
#include "monetisation/pages/BuyItem.h"
#include "monetisation/pages/CoinsAddedPopUp.h"
#include "monetisation/pages/ExitPopUp.h"
#include "monetisation/pages/OfferPages.h"
#include "monetisation/pages/RatePage.h"
#include "monetisation/pages/SelfHiding.h"
#include "monetisation/pages/SharePage.h"
#include "monetisation/pages/SocialBtnsController.h"
#include "monetisation/pages/SpinReward.h"
#include "monetisation/pages/Target_Point_ForShare.h"
#include "monetisation/pages/WelcomeGiftPage.h"
#include "monetisation/store/PurchaseSheetPage.h"
#include "platform/engine/engine.h"

// Covers the ad, purchase and page components in one call. The page part repeats
// registerMonetisationPageTypes(), so running both on one registry adds those classes twice.
void registerMonetisationTypes(bw::ComponentRegistry& registry) {
    registry.add<AdManager>();
    registry.add<AdController>();
    registry.add<InAppController>();
    registry.add<CallbacksController>();
    registry.add<HouseAdPage>();
    registry.add<PurchaseSheetPage>();
    // From here to Target_Point_ForShare the entries match the list in register_pages.cpp, and a
    // page added to or removed from one list must be changed in the other too.
    registry.add<CoinsAddedPopUp>();
    registry.add<WelcomeGiftPage>();
    registry.add<LevelsInAppPage>();
    registry.add<UpgradesInAppPage>();
    registry.add<ExitPopUp>();
    registry.add<RatePage>();
    registry.add<RateBtnHandler>();
    registry.add<SharePage>();
    // The social handlers are registered one by one, since their shared base is abstract and only
    // the concrete classes can be created.
    registry.add<FBShareHandler>();
    registry.add<FBLikeHandler>();
    registry.add<InstagramFollowHandler>();
    registry.add<TwitterFollowHandler>();
    registry.add<YoutubeSubscribeHandler>();
    registry.add<ShowAchHandler>();
    registry.add<ShowLBHandler>();
    registry.add<SocialBtnsController>();
    registry.add<BuyItem>();
    registry.add<InAppPopBuyItem>();
    registry.add<SpinReward>();
    registry.add<RewardCar>();
    registry.add<AdForLevel>();
    registry.add<FullScreenController>();
    registry.add<VAdsIndicator>();
    registry.add<BWKContactUS>();
    registry.add<Target_Point_ForShare>();
    registry.add<BWK_2020_InappManager>();
}

// Resets the managers and then the pages. The ten page calls are the same as in
// resetMonetisationPageStatics(), so a page with new static state must be added in both places.
void resetMonetisationStatics() {
    AdManager::resetStatics();
    AdController::resetStatics();
    InAppController::resetStatics();
    CallbacksController::resetStatics();
    CoinsAddedPopUp::resetStatics();
    // Also clears the two static mode flags, so the next claim is treated as the plain gift until
    // an Open method sets another mode.
    WelcomeGiftPage::resetStatics();
    LevelsInAppPage::resetStatics();
    UpgradesInAppPage::resetStatics();
    ExitPopUp::resetStatics();
    // Clears the subscribers along with the instance; listeners that should still hear about a
    // rating have to subscribe again.
    RatePage::resetStatics();
    SharePage::resetStatics();
    SocialBtnsController::resetStatics();
    // Its only static is the clock pointer. The last spin's time lives in PlayerPrefs and is not
    // touched, so a running cooldown outlasts the reset.
    SpinReward::resetStatics();
    BWKContactUS::resetStatics();
    BWK_2020_InappManager::resetStatics();
}
