// The spin cooldown and the small self-hiding objects, on the start scene.
#include "core/level/CurrentSelection.h"
#include "core/progress/PlayerPrefs.h"
#include "monetisation/pages/SelfHiding.h"
#include "monetisation/pages/SpinReward.h"
#include "tests/monetisation/monetisation_fixture.h"

namespace monetisation_test {
namespace {

using SmallPieces = MonetisationFixture;

// Moved by hand, so the countdown depends on this value and not on the frames run; ticksNow must
// point to testTicks before makeSpin.
uint64_t clockTicks = 0;  // the spin's clock in these tests, 100 ns units
uint64_t testTicks() { return clockTicks; }
constexpr uint64_t kSecond = 10000000;

struct Spin {
    bw::Button* button = nullptr;
    bw::Text* label = nullptr;
    SpinReward* spin = nullptr;
};

// Button and label are in place before SpinReward joins them, and the one frame lets its Start
// run. That Start reads the clock and LastSpin, so tests set both first.
Spin makeSpin(SmallPieces& t) {
    Spin s;
    bw::SceneObject* o = t.e().CreateObject("Spin", &t.find("AdManager/Pages")->transform());
    o->AddComponent<bw::RectTransform>();
    s.button = o->AddComponent<bw::Button>();
    bw::SceneObject* l = t.e().CreateObject("Label", &o->transform());
    l->AddComponent<bw::RectTransform>();
    s.label = l->AddComponent<bw::Text>();
    s.spin = o->AddComponent<SpinReward>();
    t.frames(1);  // Start
    return s;
}

TEST_F(SmallPieces, TheSpinCountsDownFromItsCooldownAndThenIsReady) {
    launch();
    SpinReward::ticksNow = &testTicks;  // a launch starts with the game's own statics
    clockTicks = 1000 * kSecond;
    Spin s = makeSpin(*this);
    EXPECT_TRUE(s.button->interactable) << "no LastSpin stored: ready at once";
    EXPECT_TRUE(s.spin->IsChestReady());
    EXPECT_EQ(s.label->text(), "SPIN!");

    s.spin->SpinClick();
    EXPECT_FALSE(s.button->interactable);
    EXPECT_EQ(PlayerPrefs::GetString("LastSpin", ""), std::to_string(1000 * kSecond));
    // The cooldown is 5 s and the label cuts fractions off: at 0.5 s, 4.5 s are left and it reads
    // 04. At 4.2 s it reads 00 with 0.8 s to go, and the button still rests; at 5.1 s it is ready.
    struct Step {
        double after;  // s since the spin
        const char* label;
        bool interactable;
    };
    for (Step st : {Step{0.0, "0h 00m 05s ", false}, Step{0.5, "0h 00m 04s ", false},
                    Step{4.2, "0h 00m 00s ", false}, Step{5.1, "SPIN!", true}}) {
        SCOPED_TRACE(st.after);
        // Counted from the spin itself and not from the previous step, so steps can be added or
        // reordered freely: 0.5 s is 5000000 ticks after it.
        clockTicks = 1000 * kSecond + static_cast<uint64_t>(st.after * kSecond);
        frames(1);
        EXPECT_EQ(s.label->text(), st.label);
        EXPECT_EQ(s.button->interactable, st.interactable);
    }
}

TEST_F(SmallPieces, AStoredSpinKeepsTheButtonRestingAtTheNextLaunch) {
    launch();
    SpinReward::ticksNow = &testTicks;  // a launch starts with the game's own statics
    clockTicks = 2000 * kSecond;
    // The spin lies 2 s back, so 3 of the 5 s remain when the button is built.
    PlayerPrefs::SetString("LastSpin", std::to_string(2000 * kSecond - 2 * kSecond));
    Spin s = makeSpin(*this);
    EXPECT_FALSE(s.button->interactable);
    EXPECT_EQ(s.label->text(), "0h 00m 03s ");
}

TEST_F(SmallPieces, AdForLevelIsVisibleOnlyInItsLevel) {
    launch();
    // With LevelNumber 4, the object made for level 3 switches itself off and the one for level 4
    // stays active.
    for (int selected : {3, 4}) {
        CurrentSelection::SelectedLevelTemp = selected;
        bw::SceneObject* o = e().CreateObject("AdForLevel");
        o->SetActive(false);  // as the scene loads it: fields first, then Awake
        o->AddComponent<AdForLevel>()->LevelNumber = 4;
        o->SetActive(true);
        frames(1);
        EXPECT_EQ(o->activeSelf(), selected == 4) << selected;
    }
}

TEST_F(SmallPieces, FullScreenLeavesForASecondOnTheFirstLaunchOnly) {
    launch();
    std::vector<bool> switched;
    // Records the requests in order, so the check covers the sequence as well: off first, then on
    // again within 1.1 s.
    e().application().fullScreenHandler = [&switched](bool on) { switched.push_back(on); };
    bw::SceneObject* o = e().CreateObject("FullScreen");
    o->AddComponent<FullScreenController>();
    seconds(1.1);
    EXPECT_EQ(switched, (std::vector<bool>{false, true}));
    EXPECT_EQ(PlayerPrefs::GetInt("EnableFullScreen", 0), 1);
    switched.clear();
    // EnableFullScreen is now 1, so a second controller must ask for nothing. It gets the same 1.1
    // s as the first, enough for a late switch to be noticed.
    e().CreateObject("FullScreen2")->AddComponent<FullScreenController>();
    seconds(1.1);
    EXPECT_TRUE(switched.empty());
}

}  // namespace
}  // namespace monetisation_test
