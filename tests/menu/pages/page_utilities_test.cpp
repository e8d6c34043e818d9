// The toast label, the loading picture, the click relay for 3D objects and the development
// components.
#include "menu/pages/LoadingScreenAd.h"
#include "menu/pages/OnMouseButtonClick_bs.h"
#include "menu/pages/Toast.h"
#include "menu/pages/sample.h"
#include "tests/menu/motion/motion_fixture.h"

namespace {

// The toast has two children, and the one with the Text comes second, so the component must get
// past the picture to find its label. Both pointers are kept for the whole test because the object
// is hidden, not destroyed, between messages.
struct ToastTest : MotionTest {
    bw::SceneObject* toast = nullptr;
    Toast* label = nullptr;
    void SetUp() override {
        MotionTest::SetUp();
        scene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Toast", "components": [{"type": "Toast"}],
                          "children": [{"name": "Back", "components": [{"type": "Image"}]},
                                       {"name": "Label", "components": [{"type": "Text"}]}]}]}]})");
        toast = find("Canvas/Toast");
        label = toast->GetComponent<Toast>();
    }
    const std::string& text() { return find("Canvas/Toast/Label")->GetComponent<bw::Text>()->text(); }
};

TEST_F(ToastTest, HidesItselfWhenCreatedAndShowsAMessageForFourSeconds) {
    EXPECT_FALSE(toast->activeSelf());
    EXPECT_EQ(label->toastTxt.get(), find("Canvas/Toast/Label")->GetComponent<bw::Text>());
    EXPECT_EQ(label->count, 0.0f);
    at(1);
    label->showToastNow("Saved");
    double shown = now();
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_EQ(text(), "Saved");
    // The counter runs down from 4, so 3.95 s after the call about 0.05 is left. The tolerance of
    // 0.02 is a little more than one frame of 1/60 s.
    at(shown + 3.95);
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_NEAR(label->count, 0.05f, 0.02f);
    // One frame beyond the four seconds, since the timer can only reach its end on a frame.
    at(shown + 4.0 + 1.0 / 60);
    EXPECT_FALSE(toast->activeSelf());
    EXPECT_EQ(label->count, 0.0f) << "never left below 0";
}

TEST_F(ToastTest, ASecondMessageWithinFourSecondsStaysFourSecondsWithTheSecondText) {
    label->showToastNow("first");
    at(2);
    label->showToastNow("second");
    double second = now();
    EXPECT_EQ(text(), "second");
    // With the second call at about 2 s this is about 5.9 s, well past the moment the first
    // message alone would have ended.
    at(second + 3.9);
    EXPECT_TRUE(toast->activeSelf()) << "4 s from the second call, not the first";
    EXPECT_EQ(text(), "second");
    at(second + 4.05);
    EXPECT_FALSE(toast->activeSelf());
}

TEST_F(ToastTest, TheTimerRunsOnGameTime) {
    label->showToastNow("paused");
    at(1);
    engine.time().timeScale = 0;
    // 600 frames of 1/60 s are the ten seconds named below; with a time scale of 0 none of them
    // may count towards the four.
    engine.stepFrames(600);
    EXPECT_TRUE(toast->activeSelf()) << "ten seconds of a stopped clock leave it on screen";
    engine.time().timeScale = 1;
    // One second before the stop and 3.1 s after it make 4.1 s of game time, just over the limit.
    engine.stepSeconds(3.1);
    EXPECT_FALSE(toast->activeSelf());
}

// The object has no child and no Text, so the message has nowhere to go, yet showing and timing
// must work as usual.
TEST_F(MotionTest, ToastWithoutALabelShowsAndHidesAllTheSame) {
    scene(R"({"objects": [{"name": "Bare", "components": [{"type": "Toast"}]}]})");
    bw::SceneObject* bare = find("Bare");
    bare->GetComponent<Toast>()->showToastNow("x");
    EXPECT_TRUE(bare->activeSelf());
    at(4.1);
    EXPECT_FALSE(bare->activeSelf());
}

// The static calls reach the component through mee, which is empty before the scene is built and
// again after the component is destroyed. In both states a call must do nothing.
TEST_F(MotionTest, LoadingPictureShowsAndHidesOnlyWhileTheComponentExists) {
    LoadingScreenAd::showLoading();  // none yet: nothing happens
    LoadingScreenAd::HideLoading();
    scene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Loading", "components": [{"type": "LoadingScreenAd", "loadingImag": "Canvas/Loading/Picture"}],
                      "children": [{"name": "Picture", "active": false, "components": [{"type": "Image"}]}]}]}]})");
    bw::SceneObject* picture = find("Canvas/Loading/Picture");
    EXPECT_EQ(LoadingScreenAd::mee.get(), get<LoadingScreenAd>("Canvas/Loading"));
    LoadingScreenAd::showLoading();
    EXPECT_TRUE(picture->activeSelf());
    LoadingScreenAd::HideLoading();
    EXPECT_FALSE(picture->activeSelf());
    engine.Destroy(find("Canvas/Loading"));
    // The destruction is given a frame to take effect before mee is checked.
    engine.stepFrames(1);
    EXPECT_EQ(LoadingScreenAd::mee.get(), nullptr);
    LoadingScreenAd::showLoading();
}

// Counts the clicks relayed to it.
struct ClickCounter : bw::Component {
    int clicks = 0;
    void Clicked() { ++clicks; }
    // Ties the name used in the scene's call string, "Counter:Clicked", to the member function.
    static void methods(bw::Methods<ClickCounter>& m) { m("Clicked", &ClickCounter::Clicked); }
};

TEST_F(MotionTest, ClickRelayInvokesItsEventListOnPointerDownOnly) {
    // The type must be registered before the scene is built, because the JSON creates the
    // component by its name.
    registry.add<ClickCounter>();
    scene(R"({"objects": [{"name": "Counter", "components": [{"type": "ClickCounter"}]},
        {"name": "Bus", "components": [{"type": "OnMouseButtonClick_bs", "m_OnMouseClicked": ["Counter:Clicked", "Counter:Clicked"]}]},
        {"name": "Empty", "components": [{"type": "OnMouseButtonClick_bs"}]}]})");
    auto* counter = get<ClickCounter>("Counter");
    bw::PointerEvent e;
    e.target = find("Bus");
    // The event list holds the same call twice, so a count of 2 shows that the relay does not stop
    // after the first entry. Pointer up then has to leave the count unchanged.
    get<OnMouseButtonClick_bs>("Bus")->OnPointerDown(e);
    EXPECT_EQ(counter->clicks, 2) << "every call of the list";
    get<OnMouseButtonClick_bs>("Bus")->OnPointerUp(e);
    EXPECT_EQ(counter->clicks, 2);
    get<OnMouseButtonClick_bs>("Empty")->OnPointerDown(e);  // nothing set: nothing happens
    EXPECT_EQ(errors(), 0u);
}

// Stores one integer and one string, so both kinds of value are seen to go. Building the scene
// must leave them alone; the first frame stepped afterwards clears them.
TEST_F(MotionTest, PrefsDeletorClearsTheStoredSettingsBeforeItsFirstFrame) {
    PlayerPrefs::SetInt("TotalCoins", 900);
    PlayerPrefs::SetString("NoAds", "true");
    scene(R"({"objects": [{"name": "Dev", "components": [{"type": "playerPrefDeletor"}]}]})");
    EXPECT_TRUE(PlayerPrefs::HasKey("TotalCoins")) << "not before its first frame";
    engine.stepFrames(1);
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalCoins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("NoAds"));
}

TEST_F(MotionTest, SampleLogsTheEscapedStorageLink) {
    scene(R"({"objects": [{"name": "Dev", "components": [{"type": "sample"}]}]})");
    engine.stepFrames(1);
    // The ampersand in the logged link stays in its escaped form: that form is found exactly once
    // among the errors and the bare one not at all.
    EXPECT_EQ(errors("aicardata0c1.xml?alt=media&amp;token=5c1e7a52"), 1u);
    EXPECT_EQ(errors("media&token"), 0u);
}

}  // namespace
