// The ease formulas: Robert Penner's families as the familiar tween library writes them (its elastic
// period is 0.3 in the in-out form too), with its spring and punch curves. Each is the normalised
// form f(0, 1, t); a tween maps it onto its own start and end.
#include <cmath>

#include "platform/tween/tween.h"

namespace bw {

namespace {

constexpr float kTwoPi = 2.0f * kPi;
constexpr float kBackS = 1.70158f;  // back overshoot
constexpr float kElasticP = 0.3f;   // elastic period
constexpr float kPunchPeriod = 0.3f;

// Four parabolas that meet at 1, where the ball hits the floor. 7.5625 is 2.75 squared, so the
// first reaches 1 at t = 1/2.75; the second starts there with an offset of 0.5/2.75, giving 0.25 +
// 0.75 = 1.
float outBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The out curve turned around in both time and value, so the small bounces come first.
float inBounce(float t) { return 1.0f - outBounce(1.0f - t); }

// Passes 1 well before the end and settles back: at t = 0.5 it is already about 1.05. Needs t <=
// 1, because pow of a negative base with exponent 2.2 is not a number.
float springCurve(float t) {
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
           (1.0f + 1.2f * (1.0f - t));
}

// Expects t strictly between 0 and 1; easeCurve handles the ends. Several formulas miss them
// slightly, such as easeInExpo, which would give 2^-10, about 0.001, at t = 0.
float formula(Ease e, float t) {
    switch (e) {
        case Ease::linear:
            return t;
        case Ease::spring:
            return springCurve(t);
        case Ease::easeInQuad:
            return t * t;
        case Ease::easeOutQuad:
            return -t * (t - 2.0f);
        case Ease::easeInOutQuad: {
            // The in-out forms stretch t to v = 0..2 and join two half-size curves at 0.5. Here t
            // = 0.75 gives v = 1.5, then 0.5, and a result of 0.875.
            float v = t / 0.5f;
            if (v < 1) return 0.5f * v * v;
            v -= 1;
            return -0.5f * (v * (v - 2.0f) - 1.0f);
        }
        case Ease::easeInCubic:
            return t * t * t;
        case Ease::easeOutCubic: {
            float v = t - 1;
            return v * v * v + 1;
        }
        case Ease::easeInOutCubic: {
            float v = t / 0.5f;
            if (v < 1) return 0.5f * v * v * v;
            // Shifts the second half to v = -1..0, so the odd power is negative and climbs to 0: t
            // = 0.75 gives 0.5 * (-0.125 + 2) = 0.9375.
            v -= 2;
            return 0.5f * (v * v * v + 2);
        }
        case Ease::easeInQuart:
            return t * t * t * t;
        case Ease::easeOutQuart: {
            float v = t - 1;
            return -(v * v * v * v - 1);
        }
        case Ease::easeInOutQuart: {
            float v = t / 0.5f;
            if (v < 1) return 0.5f * v * v * v * v;
            v -= 2;
            // An even power loses the sign of v, so the whole expression is negated instead: t =
            // 0.75 gives -0.5 * (0.0625 - 2) = 0.96875.
            return -0.5f * (v * v * v * v - 2);
        }
        case Ease::easeInQuint:
            return t * t * t * t * t;
        case Ease::easeOutQuint: {
            float v = t - 1;
            return v * v * v * v * v + 1;
        }
        case Ease::easeInOutQuint: {
            float v = t / 0.5f;
            if (v < 1) return 0.5f * v * v * v * v * v;
            v -= 2;
            return 0.5f * (v * v * v * v * v + 2);
        }
        case Ease::easeInSine:
            return 1.0f - std::cos(t * (kPi / 2));
        case Ease::easeOutSine:
            return std::sin(t * (kPi / 2));
        case Ease::easeInOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::easeInExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::easeOutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::easeInOutExpo: {
            float v = t / 0.5f;
            if (v < 1) return 0.5f * std::pow(2.0f, 10.0f * (v - 1.0f));
            v -= 1;
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * v));
        }
        case Ease::easeInCirc:
            return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::easeOutCirc: {
            float v = t - 1;
            return std::sqrt(1.0f - v * v);
        }
        case Ease::easeInOutCirc: {
            float v = t / 0.5f;
            if (v < 1) return -0.5f * (std::sqrt(1.0f - v * v) - 1.0f);
            // Moves v into -1..0, which keeps the value under the root from going negative.
            v -= 2;
            return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
        }
        case Ease::easeInBounce:
            return inBounce(t);
        case Ease::easeOutBounce:
            return outBounce(t);
        case Ease::easeInOutBounce:
            if (t < 0.5f) return inBounce(t * 2) * 0.5f;
            return outBounce(t * 2 - 1) * 0.5f + 0.5f;
        case Ease::easeInBack:
            // Dips to about -0.1 near t = 0.42 before heading for 1, so the eased value goes
            // briefly behind its start.
            return t * t * ((kBackS + 1) * t - kBackS);
        case Ease::easeOutBack: {
            float v = t - 1;
            return v * v * ((kBackS + 1) * v + kBackS) + 1;
        }
        case Ease::easeInOutBack: {
            // Each half is scaled by 0.5, which would halve the overshoot too; the larger s, about
            // 2.59, brings it back to roughly 0.1 of the full distance.
            float s = kBackS * 1.525f;
            float v = t / 0.5f;
            if (v < 1) return 0.5f * (v * v * ((s + 1) * v - s));
            v -= 2;
            return 0.5f * (v * v * ((s + 1) * v + s) + 2);
        }
        case Ease::easeInElastic: {
            float s = kElasticP / 4;
            float v = t - 1;
            return -(std::pow(2.0f, 10.0f * v) * std::sin((v - s) * kTwoPi / kElasticP));
        }
        case Ease::easeOutElastic: {
            // A quarter-period shift: at t = 0 the sine is -1, so the curve starts at 1 - 1 = 0
            // and then swings around 1 as the power of two shrinks.
            float s = kElasticP / 4;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / kElasticP) + 1.0f;
        }
        case Ease::easeInOutElastic: {
            float s = kElasticP / 4;
            float v = t / 0.5f - 1.0f;
            if (v < 0) return -0.5f * (std::pow(2.0f, 10.0f * v) * std::sin((v - s) * kTwoPi / kElasticP));
            return std::pow(2.0f, -10.0f * v) * std::sin((v - s) * kTwoPi / kElasticP) * 0.5f + 1.0f;
        }
        case Ease::punch:
            return punchCurve(1.0f, t);
    }
    // Reached only by a number outside the enum, which then behaves as linear.
    return t;
}

}  // namespace

float punchCurve(float amplitude, float t) {
    // The formula does not quite die out by t = 1: about 0.00085 of the amplitude would remain, so
    // the end is set to 0 outright.
    if (t <= 0 || t >= 1) return 0;
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin(t * kTwoPi / kPunchPeriod);
}

float easeCurve(Ease e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return e == Ease::punch ? 0.0f : 1.0f;
    return formula(e, t);
}

// Curves that leave 0..1 carry the value past its ends: from 100 to 200 with k = 1.1 gives 210.
float easeValue(Ease e, float start, float end, float t) {
    float k = easeCurve(e, t);
    // Exact at both ends: k = 0 gives start, k = 1 gives end.
    return start * (1.0f - k) + end * k;
}

// Entries must stay in enum order with no gaps, because easeName looks them up by position and not
// by their number.
const std::vector<EnumEntry>& easeEntries() {
    static const std::vector<EnumEntry> entries = {
        {"easeInQuad", 0},     {"easeOutQuad", 1},      {"easeInOutQuad", 2},   {"easeInCubic", 3},
        {"easeOutCubic", 4},   {"easeInOutCubic", 5},   {"easeInQuart", 6},     {"easeOutQuart", 7},
        {"easeInOutQuart", 8}, {"easeInQuint", 9},      {"easeOutQuint", 10},   {"easeInOutQuint", 11},
        {"easeInSine", 12},    {"easeOutSine", 13},     {"easeInOutSine", 14},  {"easeInExpo", 15},
        {"easeOutExpo", 16},   {"easeInOutExpo", 17},   {"easeInCirc", 18},     {"easeOutCirc", 19},
        {"easeInOutCirc", 20}, {"linear", 21},          {"spring", 22},         {"easeInBounce", 23},
        {"easeOutBounce", 24}, {"easeInOutBounce", 25}, {"easeInBack", 26},     {"easeOutBack", 27},
        {"easeInOutBack", 28}, {"easeInElastic", 29},   {"easeOutElastic", 30}, {"easeInOutElastic", 31},
        {"punch", 32},
    };
    return entries;
}

const char* easeName(Ease e) {
    const auto& all = easeEntries();
    auto i = static_cast<size_t>(e);
    return i < all.size() ? all[i].name : "?";
}

// The numbers must match the order of LoopType.
const std::vector<EnumEntry>& loopTypeEntries() {
    static const std::vector<EnumEntry> entries = {{"none", 0}, {"loop", 1}, {"pingPong", 2}};
    return entries;
}

}  // namespace bw
