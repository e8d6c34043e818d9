// The house-ad network: readiness after the delay, fill and failure rates, the show's length, the
// close button, focus, and notifications that arrive only at the start of a frame.
#include <gtest/gtest.h>

#include "platform/services/services.h"
#include "tests/support/test_support.h"

namespace {

// Turns each notification into one line of text, so tests can check order and content together.
// The last number of a finish line is the ShowResult: in these tests 2 follows a completed show, 1
// a rewarded video closed early and 0 a show that failed.
struct Recorder : bw::AdNetworkListener {
    std::vector<std::string> notes;
    void onAdReady(const std::string& p) override { notes.push_back("ready " + p); }
    void onAdError(const std::string& m) override { notes.push_back("error " + m); }
    void onAdStart(const std::string& p) override { notes.push_back("start " + p); }
    void onAdFinish(const std::string& p, bw::ShowResult r) override {
        notes.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)));
    }
    bool has(const std::string& s) const { return std::find(notes.begin(), notes.end(), s) != notes.end(); }
};

// Keeps the sequence of focus changes, false for lost and true for regained, so a missing or
// doubled change shows up.
struct FocusWatch : bw::Component {
    std::vector<bool> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f); }
};

class HouseAds : public ::testing::Test {
protected:
    // Installs the network but does not initialise it, so a test can still alter config() before
    // calling initialize.
    void SetUp() override {
        bw::AdNetworkConfig c;
        c.readyDelay = 1;
        net = &bw::HouseAdNetwork::install(e, c);
        net->setListener(&rec);
        focus = e.CreateObject("Watch")->AddComponent<FocusWatch>();
    }
    bw::Engine e;
    bw::HouseAdNetwork* net = nullptr;
    Recorder rec;
    FocusWatch* focus = nullptr;
};

TEST_F(HouseAds, BothPlacementsAreReadyAfterTheDelayAndNotBefore) {
    // Time before initialize does not count towards the delay of one second. Afterwards 0.9 s is
    // too early and 0.9 + 0.2 = 1.1 s is enough.
    e.stepSeconds(2);
    EXPECT_TRUE(rec.notes.empty()) << "nothing before initialisation";
    net->initialize("1234", false);
    e.stepSeconds(0.9);
    EXPECT_FALSE(net->isReady("rewardedVideo"));
    e.stepSeconds(0.2);
    EXPECT_TRUE(net->isReady("video"));
    EXPECT_TRUE(net->isReady("rewardedVideo"));
    EXPECT_TRUE(rec.has("ready video"));
    EXPECT_TRUE(rec.has("ready rewardedVideo"));
}

TEST_F(HouseAds, RewardedFinishesAfterItsLengthAndSkipsWhenClosedBefore) {
    struct Case {
        float closeAt;  // s after the start; < 0: never closed
        std::string result;
    };
    // Left alone for 15.1 s the video completes and gives 2; closing it after 5 s or 0.1 s gives
    // 1. The close works even at 0.1 s, unlike for an interstitial.
    for (const Case& c : {Case{-1, "2"}, Case{5, "1"}, Case{0.1f, "1"}}) {
        // Each case has its own engine, network and recorder, so notes and elapsed time do not
        // carry over.
        bw::Engine en;
        Recorder r;
        bw::AdNetworkConfig cfg;
        cfg.readyDelay = 0;
        auto& n = bw::HouseAdNetwork::install(en, cfg);
        n.setListener(&r);
        n.initialize("g", false);
        // Even with no delay, readiness is announced in a frame. Those notes also make sure that
        // notes.back() below has something to return.
        en.stepFrames(1);
        n.show("rewardedVideo");
        EXPECT_TRUE(r.notes.back() != "start rewardedVideo") << "notifications wait for the next frame";
        en.stepFrames(1);
        EXPECT_TRUE(r.has("start rewardedVideo"));
        if (c.closeAt >= 0) {
            en.stepSeconds(c.closeAt);
            EXPECT_TRUE(n.close());
        } else {
            en.stepSeconds(15.1);
        }
        // The show may already be over, but its finish note is delivered with a further frame.
        en.stepFrames(1);
        EXPECT_EQ(n.showing(), nullptr);
        EXPECT_TRUE(r.has("finish rewardedVideo " + c.result)) << c.closeAt;
    }
}

TEST_F(HouseAds, AnInterstitialCanBeClosedOnlyAfterFiveSecondsAndTakesTheFocus) {
    net->config().readyDelay = 0;
    net->initialize("g", false);
    e.stepFrames(1);
    net->show("video");
    ASSERT_NE(net->showing(), nullptr);
    // No frame was stepped since show(), so the focus is lost during the call itself and not with
    // the later start note.
    EXPECT_EQ(focus->seen, std::vector<bool>{false});
    e.stepSeconds(4.5);
    EXPECT_FALSE(net->close()) << "the close button is not there yet";
    EXPECT_EQ(net->showing()->secondsLeft(), 11);
    // 4.5 + 0.6 = 5.1 s, just past the five seconds after which closing is allowed.
    e.stepSeconds(0.6);
    EXPECT_TRUE(net->close());
    // Focus is back as soon as close() returns, one frame before the finish note.
    EXPECT_EQ((focus->seen), (std::vector<bool>{false, true}));
    e.stepFrames(1);
    // An interstitial closed by its button counts as finished (2), not as skipped.
    EXPECT_TRUE(rec.has("finish video 2"));
}

TEST_F(HouseAds, FailuresAndMissingFillReportAsTheNetworkDoes) {
    net->config().readyDelay = 0;
    net->config().fill = 0;
    net->initialize("g", false);
    e.stepFrames(2);
    EXPECT_FALSE(net->isReady("rewardedVideo"));
    EXPECT_TRUE(rec.has("error no fill for rewardedVideo"));
    // Showing a placement that is not ready still ends with a finish note, so a game waiting for
    // the result is not left hanging.
    net->show("rewardedVideo");  // not ready
    e.stepFrames(1);
    EXPECT_TRUE(rec.has("finish rewardedVideo 0"));
    EXPECT_TRUE(focus->seen.empty()) << "a show that never opened takes no focus";

    net->config().fill = 1;
    net->config().fail = 1;
    // Initialize is not called again: the network asks for ads anew by itself and picks up the
    // changed fill rate.
    e.stepSeconds(1);
    ASSERT_TRUE(net->isReady("video"));
    // Emptied so that notes[0] is the first note caused by this show.
    rec.notes.clear();
    net->show("video");
    e.stepFrames(1);
    ASSERT_FALSE(rec.notes.empty());
    EXPECT_EQ(rec.notes[0], "finish video 0") << "no start: the show failed";
    EXPECT_EQ(net->showing(), nullptr);
}

TEST(AdNetworkConfig, ParsesTheCommandLineFormAndReportsBadValues) {
    std::string err;
    auto c = bw::AdNetworkConfig::parse("fill=0.5,fail=0.1,ready=2,interstitial=10,close=3,rewarded=12", err);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_FLOAT_EQ(c.fill, 0.5f);
    EXPECT_FLOAT_EQ(c.fail, 0.1f);
    EXPECT_FLOAT_EQ(c.readyDelay, 2);
    EXPECT_FLOAT_EQ(c.interstitialSeconds, 10);
    EXPECT_FLOAT_EQ(c.interstitialCloseAfter, 3);
    EXPECT_FLOAT_EQ(c.rewardedSeconds, 12);
    // One value for each kind of mistake: above the range, below it, not a number, an unknown key
    // and an empty value. Each must set the error text.
    for (const char* bad : {"fill=2", "fail=-1", "ready=abc", "colour=3", "rewarded="}) {
        std::string e2;
        auto d = bw::AdNetworkConfig::parse(bad, e2);
        EXPECT_FALSE(e2.empty()) << bad;
        EXPECT_FLOAT_EQ(d.fill, 1.0f) << "a bad value leaves the default";
    }
}

}  // namespace
