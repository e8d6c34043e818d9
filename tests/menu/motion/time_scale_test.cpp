// A stopped clock (the pause page's time scale 0) holds every delayed start of the motion kit and the
// pages; the starts come when the clock runs again.
#include <functional>

#include "motion_fixture.h"

namespace {

struct HeldCase {
    const char* name;
    const char* scene;
    double startsAt;  // s of game time after which the start has happened
    // Has to be false while the component waits and true soon after its start, judged from the
    // state of the scene alone.
    std::function<bool(MotionTest&)> started;
};

class TimeScaleZeroTest : public MotionTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(TimeScaleZeroTest, NothingStartsWhileTheClockIsStopped) {
    const HeldCase& c = GetParam();
    scene(c.scene);
    // The clock stops before the first frame, so the components also begin their waits on a
    // stopped clock.
    engine.time().timeScale = 0;
    // The count takes 60 frames to a second, so a startsAt of 0.25 gives 15 + 120 = 135 frames.
    // They are stepped directly because at() counts game time, which does not move now.
    engine.stepFrames(static_cast<int>(c.startsAt * 60) + 120);
    EXPECT_FALSE(c.started(*this)) << "two seconds of frames past the start, on a stopped clock";
    engine.time().timeScale = 1;
    // The stopped frames added no game time, so the whole wait still lies ahead and startsAt
    // counts from the beginning.
    at(c.startsAt + 0.05);
    EXPECT_TRUE(c.started(*this));
}

bw::Vec3 scaleOf(MotionTest& t, const char* path) { return t.find(path)->transform().localScale(); }

// Each check compares with the look at rest. The scaled objects rest at 1, so a value below 1
// means that a scale-in has begun, and one above 1 that PingPong has. FadeImage shows its end by
// switching its object off, after 3 s. fadeanim waits at y = -1 and is higher once its 0.8 s are
// over.
INSTANTIATE_TEST_SUITE_P(
    Components, TimeScaleZeroTest,
    ::testing::Values(
        HeldCase{"FadeImage", R"({"objects": [{"name": "F", "components": [{"type": "FadeImage"}]}]})", 3.0,
                 [](MotionTest& world) { return !world.find("F")->activeSelf(); }},
        HeldCase{"PingPong", R"({"objects": [{"name": "P", "components": [{"type": "PingPong"}]}]})", 0.55,
                 [](MotionTest& world) { return scaleOf(world, "P").x > 1.0f; }},
        HeldCase{"Indication_arrows",
                 R"({"objects": [{"name": "H", "components": [{"type": "Indication_arrows", "startAfter": 0.5,
                     "arrows": ["H/A"]}], "children": [{"name": "A"}]}]})",
                 0.5, [](MotionTest& world) { return scaleOf(world, "H/A").x < 1.0f; }},
        HeldCase{
            "MenuUI",
            R"({"objects": [{"name": "M", "components": [{"type": "MenuUI", "StartAfter": 1, "buttons": ["M/B"]}],
                     "children": [{"name": "B"}]}]})",
            1.0, [](MotionTest& world) { return scaleOf(world, "M/B").x < 1.0f; }},
        HeldCase{
            "StoreUi",
            R"({"objects": [{"name": "S", "components": [{"type": "StoreUi", "StartAfter": 1, "buttons": ["S/B"]}],
                     "children": [{"name": "B"}]}]})",
            1.0, [](MotionTest& world) { return scaleOf(world, "S/B").x < 1.0f; }},
        HeldCase{"SettingsUI",
                 R"({"objects": [{"name": "S", "components": [{"type": "SettingsUI", "startAfter": 1,
                     "Scalebuttons": ["S/B"]}], "children": [{"name": "B"}]}]})",
                 1.0, [](MotionTest& world) { return scaleOf(world, "S/B").x < 1.0f; }},
        HeldCase{"ButtonAnims",
                 R"({"objects": [{"name": "G", "components": [{"type": "ButtonAnims", "mb_IsOnStart": true}],
                     "children": [{"name": "E", "components": [{"type": "Image"},
                         {"type": "MoveUIBase", "ScaleFromZero": true}]}]}]})",
                 0.25, [](MotionTest& world) { return scaleOf(world, "G/E").x < 1.0f; }},
        HeldCase{"fadeanim",
                 R"({"objects": [{"name": "H", "components": [{"type": "Image"},
                     {"type": "fadeanim", "DestinationPos": [0, -1, 0]}]}]})",
                 0.8, [](MotionTest& world) { return world.find("H")->transform().position().y > -1.0f; }}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
