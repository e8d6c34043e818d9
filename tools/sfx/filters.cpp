/*
 * Implements the filter's coefficients and per-sample update. Changing the cutoff leaves the
 * stored state alone, so a sweep carries on without restarting.
 */
#include "tools/sfx/filters.h"

#include <algorithm>
#include <cmath>

#include "tools/sfx/sound.h"

namespace sfx {

void Svf::set(double cutoffHz, double q) {
    // Kept below half the sample rate, where the tangent would blow up.
    const double fc = std::clamp(cutoffHz, 10.0, kRate * 0.49);
    const double g = std::tan(kTwoPi * 0.5 * fc / kRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void Svf::process(float in) {
    const double v3 = in - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    low_ = static_cast<float>(v2);
    band_ = static_cast<float>(v1);
    high_ = static_cast<float>(in - k_ * v1 - v2);
}

}  // namespace sfx
