/*
 * Reduces a sound to a few figures in one pass over its samples, then formats them as a line of
 * text, with no state kept between calls.
 */
#include "tools/sfx/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace sfx {

namespace {
// Zero has no logarithm, so silence reads as -120; an amplitude of 0.5 gives about -6.0.
double db(double v) { return v > 0 ? 20 * std::log10(v) : -120; }
}  // namespace

ClipStats measure(const Sound& s) {
    ClipStats st;
    const size_t n = s.frames();
    st.seconds = s.seconds();
    // An empty sound stops here, before s[n - 1] and the division by its length.
    if (n == 0) return st;
    st.peakDb = db(s.peak());
    st.rmsDb = db(s.rms());
    std::vector<float> steps;
    steps.reserve(n);
    size_t crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        if (std::fabs(s[i]) >= 0.9999f) ++st.clipped;
        if (i > 0) {
            steps.push_back(std::fabs(s[i] - s[i - 1]));
            if ((s[i] < 0) != (s[i - 1] < 0)) ++crossings;
        }
    }
    st.firstSample = std::fabs(s[0]);
    st.lastSample = std::fabs(s[n - 1]);
    st.seamStep = std::fabs(s[0] - s[n - 1]);
    if (!steps.empty()) {
        // The factor below 1 keeps k inside the list: 500 steps give k = 499, a single one gives
        // 0.
        size_t k = static_cast<size_t>(static_cast<double>(steps.size()) * 0.999);
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
        st.typicalStep = steps[k];
    }
    // A sine crosses zero twice a cycle, so 880 crossings in one second read as 440 Hz.
    st.centroidHz = static_cast<double>(crossings) / 2 / st.seconds;
    return st;
}

std::string describe(const char* name, bool loop, const ClipStats& st) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-14s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  clipped %zu  ends %.3f/%.3f  %s %.4f "
                  "(steps %.4f)  ~%.0f Hz",
                  name, st.seconds, st.peakDb, st.rmsDb, st.clipped, st.firstSample, st.lastSample,
                  loop ? "seam" : "    ", st.seamStep, st.typicalStep, st.centroidHz);
    return line;
}

}  // namespace sfx
