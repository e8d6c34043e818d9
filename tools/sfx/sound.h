// A mono sound being made: float samples at one rate, written out as a 16-bit WAV file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sfx {

constexpr int kRate = 22050;  // Hz, every clip of the game
constexpr double kTwoPi = 6.283185307179586;

class Sound {
public:
    // A sound of the given length. A circular sound is a loop: whatever is written past its end
    // wraps round to its beginning, so tails of notes and echoes cross the seam as they would if
    // the loop played on.
    Sound(double seconds, bool circular);
    static Sound ofFrames(size_t frames, bool circular);

    size_t frames() const { return s_.size(); }
    double seconds() const { return static_cast<double>(s_.size()) / kRate; }
    bool circular() const { return circular_; }
    float* data() { return s_.data(); }
    const float* data() const { return s_.data(); }
    float& operator[](size_t i) { return s_[i]; }
    float operator[](size_t i) const { return s_[i]; }

    // Adds v at frame i; frames past the end wrap on a circular sound and are dropped otherwise.
    void add(long i, float v);
    // Mixes other in from frame `at`, scaled by gain.
    void mix(const Sound& other, long at, float gain = 1.0f);
    void scale(float gain);
    float peak() const;
    double rms() const;  // over the whole sound
    // Scales so that the loudest sample is `level` (0..1).
    void normalize(float level);
    // Linear fades at the ends, s (not for loops).
    void fade(double in, double out);
    // Soft limiter: untouched below knee, approaching `ceiling` smoothly above it.
    void softLimit(float knee, float ceiling);

    // 16-bit PCM mono at kRate. False when the file cannot be written.
    bool writeWav(const std::string& path) const;

private:
    bool writeWavTo(const std::string& path) const;

    std::vector<float> s_;
    bool circular_ = false;
};

}  // namespace sfx
