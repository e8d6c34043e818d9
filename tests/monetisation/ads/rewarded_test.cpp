// The rewarded-video contract every requester relies on, over the house-ad network.
#include "core/progress/GameEnum.h"
#include "tests/monetisation/monetisation_fixture.h"

namespace monetisation_test {
namespace {

using Rewarded = MonetisationFixture;

// Counts the deliveries of one request and keeps the last result. The callback holds a pointer to
// this object, so an Answer must stay in place and outlive the game that may still call it.
struct Answer {
    int calls = 0;
    bool value = false;
    RewardVideoCallback cb() {
        return [this](bool r) {
            ++calls;
            value = r;
        };
    }
};

TEST_F(Rewarded, TheContractTable) {
    struct Case {
        const char* situation;
        std::function<void(Rewarded&)> before;  // after launch, before the request
        std::function<void(Rewarded&)> after;   // after the request
        // 0 with a toast means the requester is never answered. That differs from a skip, which
        // answers once with false.
        int calls;
        bool value;
        std::string toast;  // "" when none is expected
    };
    // "Nothing ready" sends its request right after launch, before the network has started. The
    // rows that need a video first wait 2 s, more than the 1 s start plus the 0.5 s readyDelay.
    std::vector<Case> cases = {
        {"ad removal bought", [](Rewarded&) { PlayerPrefs::SetString("NoAds", "true"); },
         [](Rewarded& t) { t.frames(2); }, 1, true, ""},
        {"nothing ready", [](Rewarded&) {}, [](Rewarded& t) { t.frames(2); }, 0, false,
         "Video not ready to display, check Internet..!"},
        {"watched to the end", [](Rewarded& t) { t.seconds(2); }, [](Rewarded& t) { t.watchToTheEnd(); }, 1,
         true, ""},
        {"skipped", [](Rewarded& t) { t.seconds(2); },
         [](Rewarded& t) {
             t.seconds(3);
             t.tap("AdManager/AdPage/Page/Close");
             t.frames(3);
         },
         1, false, ""},
        {"failed to play",
         [](Rewarded& t) {
             t.network().config().fail = 1;
             t.seconds(2);
         },
         [](Rewarded& t) { t.frames(3); }, 0, false, "Video not ready to display, check Internet..!"},
    };
    for (auto& c : cases) {
        fresh();
        launch();
        c.before(*this);
        Answer a;
        ads().ShowRewardVideoWithCallback(a.cb());
        // This holds even with ad removal bought, where there is no video to wait for: the answer
        // comes in a later frame, so requesters need not cope with a callback during their own
        // call.
        EXPECT_EQ(a.calls, 0) << c.situation << ": never inside the request";
        c.after(*this);
        EXPECT_EQ(a.calls, c.calls) << c.situation;
        // Without a delivery, value is still its initial false and says nothing.
        if (c.calls) {
            EXPECT_EQ(a.value, c.value) << c.situation;
        }
        if (!c.toast.empty()) {
            EXPECT_EQ(toast(), c.toast) << c.situation;
        }
        // Extra frames give a repeated delivery the chance to show up in the count.
        frames(5);
        EXPECT_EQ(a.calls, c.calls) << c.situation << ": at most once";
        // The game is shut down while the Answer of this pass still exists, so no callback can
        // reach a dead object.
        shutDown();
    }
}

TEST_F(Rewarded, NothingReadyKeepsTheRotationPlaceAndEachEntryPointHasItsToast) {
    launch({}, false);
    ads().RewardedVRotationType = {2, 3};
    Answer a;
    ads().ShowRewardVideoWithCallback(a.cb());
    EXPECT_EQ(toast(), "Video Ad not ready.., check Internet..!");
    // The position moves only when a video starts: it is still 0 after this failed request and
    // becomes 1 after the successful one below.
    EXPECT_EQ(ads().currentRewardedVind, 0) << "the next request uses the same entry";
    EXPECT_EQ(AdController::instance->TryShowUnity_RewardedVideoAd_OrAnythingElse(), -1);
    EXPECT_TRUE(log().contains("BWK TryShowUnity_RewardedVideoAd_OrAnythingElse NoAdsAvailble"));
    seconds(2);
    EXPECT_EQ(AdController::instance->getAllAvailbleRewardedVideos(), "3");
    ads().ShowRewardVideoWithCallback(a.cb());
    EXPECT_EQ(ads().currentRewardedVind, 1) << "a started video moves the rotation on";
    EXPECT_TRUE(network().showing());
}

TEST_F(Rewarded, ASecondRequestBeforeTheFirstEndsTakesTheResult) {
    launch();
    seconds(2);
    Answer first, second;
    ads().ShowRewardVideoWithCallback(first.cb());
    seconds(2);
    // The new callback replaces the first one although no second video starts. When the running
    // video ends, its result goes to the second requester and the first hears nothing.
    ads().ShowRewardVideoWithCallback(second.cb());  // while the first video runs: nothing else to show
    watchToTheEnd();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.value);
}

TEST_F(Rewarded, AFinishedVideoNobodyWaitsForPaysTheDefaultRewardWithThePopup) {
    launch();
    ads().VideoRewardType = RewardType::Coins;
    ads().VideoRewardCoins = 70;
    seconds(2);
    PlayerPrefs::SetString("IsRated", "true");
    // The clock goes well past the 10 s spacing, which would otherwise refuse the interstitial.
    e().time().time += 20;  // past the first 10 s of play
    ads().ShowAd();
    ASSERT_TRUE(network().showing()) << "an interstitial";
    seconds(5.2);
    tap("AdManager/AdPage/Page/Close");
    // No callback is waiting, so closing the interstitial counts as a finished video and pays the
    // configured 70 coins.
    frames(3);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), 70);
    EXPECT_EQ(toast(), "70 Coins added..!");
    EXPECT_TRUE(shown("AdManager/Pages/CoinsAdded"));
    EXPECT_EQ(text("AdManager/Pages/CoinsAdded/PopUp/RewardDesc"), "Your reward 70 Coins");
}

// Thousands of random sequences of requests, finishes, skips, failures and requester changes: every
// callback is called at most once, and never once another request replaced it.
TEST_F(Rewarded, RandomSequencesDeliverEachCallbackAtMostOnceAndOnlyToTheLatestRequester) {
    Launch l;
    // Short waits and 1 s ads let many of them load, run and end within the 4000 steps.
    l.ads.readyDelay = 0.2f;
    l.ads.rewardedSeconds = 1;
    l.ads.interstitialSeconds = 1;
    l.ads.interstitialCloseAfter = 0.5f;
    launch(l);
    PlayerPrefs::SetString("IsRated", "true");
    // The fixed seed repeats the same sequence, so a failure can be reproduced.
    bw::Random rnd(7);
    struct Req {
        int calls = 0;
        bool replaced = false;
        int callsAfterReplaced = 0;
    };
    std::vector<std::unique_ptr<Req>> reqs;
    Req* latest = nullptr;
    for (int step = 0; step < 4000; ++step) {
        switch (rnd.Range(0, 7)) {
            case 0:
            case 1: {
                // The mark is set before the new request goes out, so a delivery to the old
                // requester during that call already counts as late.
                if (latest) latest->replaced = true;
                reqs.push_back(std::make_unique<Req>());
                // The vector may reallocate as it grows, but each Req has its own heap allocation,
                // so the pointer held by the callback stays valid.
                Req* r = reqs.back().get();
                latest = r;
                ads().ShowRewardVideoWithCallback([r](bool) {
                    ++r->calls;
                    if (r->replaced) ++r->callsAfterReplaced;
                });
                break;
            }
            case 2:
                network().close();  // a skip, or a finish past the length
                break;
            case 3:
                network().config().fail = rnd.value() < 0.5f ? 0.0f : 1.0f;
                break;
            case 4:
                // 11 s is just over the 10 s spacing, so that rule does not hold the interstitial
                // back.
                e().time().time += 11;
                ads().ShowAd();  // interstitials deliver to a waiting callback too
                break;
            case 5:
                // Reports a result directly, whether or not an ad is running, to cover results
                // that arrive at odd moments.
                ads().VideoWatchedSuccessfully(rnd.value() < 0.5f);
                break;
            default:
                frames(rnd.Range(1, 40));
                break;
        }
        frames(1);
    }
    watchToTheEnd();
    frames(5);
    int delivered = 0;
    for (auto& r : reqs) {
        EXPECT_LE(r->calls, 1);
        EXPECT_EQ(r->callsAfterReplaced, 0);
        delivered += r->calls;
    }
    // The checks above would also pass if nothing were ever delivered; this lower bound rules that
    // out.
    EXPECT_GT(delivered, 50) << "the sequences did deliver results";
}

}  // namespace
}  // namespace monetisation_test
