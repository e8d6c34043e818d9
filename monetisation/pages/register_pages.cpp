// Registers the component classes of the offer, reward, rating, sharing, contact, social and exit pages, and
// resets their statics.
#include "core/GameStatics.h"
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
#include "platform/engine/engine.h"

// Makes the page classes known to the registry by type. A new page component needs a line here and
// another in registerMonetisationTypes(), which repeats these entries in the same order.
void registerMonetisationPageTypes(bw::ComponentRegistry& registry) {
    registry.add<CoinsAddedPopUp>();
    registry.add<WelcomeGiftPage>();
    registry.add<LevelsInAppPage>();
    registry.add<UpgradesInAppPage>();
    registry.add<ExitPopUp>();
    registry.add<RatePage>();
    registry.add<RateBtnHandler>();
    registry.add<SharePage>();
    // SocialHandlerBase is left out because its pure virtual act() makes it impossible to
    // instantiate; its seven concrete handlers are listed instead.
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
}

// Returns the pages' static state to its starting values, so that references and modes from one
// run do not reach the next. A page that gains static members needs its own resetStatics() and a
// call here.
void resetMonetisationPageStatics() {
    CoinsAddedPopUp::resetStatics();
    WelcomeGiftPage::resetStatics();
    LevelsInAppPage::resetStatics();
    UpgradesInAppPage::resetStatics();
    ExitPopUp::resetStatics();
    // Besides the instance, this drops the rating callbacks and restarts their ids at 1, so ids
    // handed out earlier must not be used afterwards.
    RatePage::resetStatics();
    SharePage::resetStatics();
    SocialBtnsController::resetStatics();
    // Puts the real clock back if ticksNow was replaced.
    SpinReward::resetStatics();
    BWKContactUS::resetStatics();
}
