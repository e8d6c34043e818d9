// A state-variable filter (the trapezoidal form): low, band and high pass at once, stable while its
// cutoff moves every sample.
#pragma once

namespace sfx {

class Svf {
public:
    Svf(double cutoffHz, double q) { set(cutoffHz, q); }
    void set(double cutoffHz, double q);
    // Feeds one sample; the outputs are read after.
    void process(float in);
    float low() const { return low_; }
    float band() const { return band_; }
    float high() const { return high_; }

private:
    double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
    float low_ = 0, band_ = 0, high_ = 0;
};

}  // namespace sfx
