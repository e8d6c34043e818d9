// Every ease against its formula at 0, 1/4, 1/2 and 1; the punch curve; exact ends of easeValue.
#include <gtest/gtest.h>

#include <string>

#include "platform/tween/tween.h"

using namespace bw;

namespace {

// Checks the ease curves against a table of known values, then the mapping onto a start and an
// end, the punch curve and the name tables. The first two tests walk the same table, so a new row
// is checked both as a bare curve and as a mapped value. Punch is the odd one: it ends at 0 where
// the others end at 1, and both loops treat it apart. The tests share no state beyond that
// constant table and need no engine or frames.
struct EaseCase {
    Ease ease;
    float atHalf;     // formula value at t = 1/2
    float atQuarter;  // at t = 1/4
};

// Values worked out from the formulas separately (double precision), not by this code.
const EaseCase kEases[] = {
    {Ease::linear, 0.5f, 0.25f},
    {Ease::spring, 1.0510158f, 0.663336709f},
    {Ease::easeInQuad, 0.25f, 0.0625f},
    {Ease::easeOutQuad, 0.75f, 0.4375f},
    {Ease::easeInOutQuad, 0.5f, 0.125f},
    {Ease::easeInCubic, 0.125f, 0.015625f},
    {Ease::easeOutCubic, 0.875f, 0.578125f},
    {Ease::easeInOutCubic, 0.5f, 0.0625f},
    {Ease::easeInQuart, 0.0625f, 0.00390625f},
    {Ease::easeOutQuart, 0.9375f, 0.68359375f},
    {Ease::easeInOutQuart, 0.5f, 0.03125f},
    {Ease::easeInQuint, 0.03125f, 0.0009765625f},
    {Ease::easeOutQuint, 0.96875f, 0.762695312f},
    {Ease::easeInOutQuint, 0.5f, 0.015625f},
    {Ease::easeInSine, 0.292893219f, 0.0761204675f},
    {Ease::easeOutSine, 0.707106781f, 0.382683432f},
    {Ease::easeInOutSine, 0.5f, 0.146446609f},
    {Ease::easeInExpo, 0.03125f, 0.00552427173f},
    {Ease::easeOutExpo, 0.96875f, 0.823223305f},
    {Ease::easeInOutExpo, 0.5f, 0.015625f},
    {Ease::easeInCirc, 0.133974596f, 0.0317541634f},
    {Ease::easeOutCirc, 0.866025404f, 0.661437828f},
    {Ease::easeInOutCirc, 0.5f, 0.0669872981f},
    {Ease::easeInBounce, 0.234375f, 0.02734375f},
    {Ease::easeOutBounce, 0.765625f, 0.47265625f},
    {Ease::easeInOutBounce, 0.5f, 0.1171875f},
    {Ease::easeInBack, -0.0876975f, -0.0641365625f},
    {Ease::easeOutBack, 1.0876975f, 0.817409688f},
    {Ease::easeInOutBack, 0.5f, -0.0996818437f},
    {Ease::easeInElastic, -0.015625f, -0.00552427173f},
    {Ease::easeOutElastic, 1.015625f, 0.911611652f},
    {Ease::easeInOutElastic, 0.5f, -0.0078125f},
    {Ease::punch, -0.0270632939f, -0.153093109f},
};

TEST(EaseTest, EveryEaseMatchesItsFormula) {
    // An ease added to the entries without a row here stops the test before the loop runs.
    ASSERT_EQ(std::size(kEases), easeEntries().size()) << "an ease without a row";
    for (const EaseCase& c : kEases) {
        SCOPED_TRACE(easeName(c.ease));
        // Punch swings around zero and comes back to rest, so t = 1 gives 0 for it.
        float end = c.ease == Ease::punch ? 0.0f : 1.0f;
        EXPECT_EQ(easeCurve(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(easeCurve(c.ease, 0.25f), c.atQuarter, 2e-6f);
        EXPECT_NEAR(easeCurve(c.ease, 0.5f), c.atHalf, 2e-6f);
        EXPECT_EQ(easeCurve(c.ease, 1.0f), end);
        // Outside 0..1 the ends hold.
        EXPECT_EQ(easeCurve(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(easeCurve(c.ease, 1.5f), end);
    }
}

TEST(EaseTest, EaseValueMapsOntoStartAndEndExactly) {
    // 0.7 + (0.1 - 0.7) * 1 is not 0.1 in floats; the tween's last frame must be.
    for (const EaseCase& c : kEases) {
        // With punch the value at t = 1 would be the start again, so the checks below don't hold
        // for it.
        if (c.ease == Ease::punch) continue;
        SCOPED_TRACE(easeName(c.ease));
        EXPECT_EQ(easeValue(c.ease, 0.7f, 0.1f, 0.0f), 0.7f);
        EXPECT_EQ(easeValue(c.ease, 0.7f, 0.1f, 1.0f), 0.1f);
        EXPECT_EQ(easeValue(c.ease, -0.3f, 0.9f, 1.0f), 0.9f);
        // easeInQuad gives 2 - 4 * 0.25 = 1. easeOutBack gives about -2.351, beyond the end of -2,
        // so overshoot must not be clamped.
        EXPECT_NEAR(easeValue(c.ease, 2.0f, -2.0f, 0.5f), 2.0f - 4.0f * c.atHalf, 1e-5f);
    }
}

TEST(EaseTest, PunchCurveScalesWithItsAmplitudeAndSettles) {
    EXPECT_EQ(punchCurve(2.0f, 0.0f), 0.0f);
    EXPECT_EQ(punchCurve(2.0f, 1.0f), 0.0f);
    EXPECT_NEAR(punchCurve(2.0f, 0.075f), 2.0f * 0.594603558f, 1e-5f);  // first peak: 2^-0.75
    // The table has -0.153093109 for punch at 1/4; a negative amplitude mirrors the curve and
    // turns that positive.
    EXPECT_NEAR(punchCurve(-1.0f, 0.25f), 0.153093109f, 1e-6f);
}

TEST(EaseTest, ContentNamesFollowTheEnumNumbers) {
    const auto& all = easeEntries();
    for (size_t i = 0; i < all.size(); ++i) {
        // The entries must stand in enum order without gaps, because the index is cast straight to
        // an Ease on the next line.
        EXPECT_EQ(all[i].value, static_cast<int>(i));
        EXPECT_EQ(std::string(easeName(static_cast<Ease>(i))), all[i].name);
    }
    // Reordering the enum and its entries together would still pass the loop above; these fixed
    // numbers catch it.
    EXPECT_EQ(static_cast<int>(Ease::linear), 21);
    EXPECT_EQ(static_cast<int>(Ease::spring), 22);
    EXPECT_EQ(std::string(easeName(Ease::easeInOutElastic)), "easeInOutElastic");
    // Stops here if the count is wrong, as index 2 is read next.
    ASSERT_EQ(loopTypeEntries().size(), 3u);
    EXPECT_EQ(std::string(loopTypeEntries()[2].name), "pingPong");
}

}  // namespace
