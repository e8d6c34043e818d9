/*
 * Holds the samples of a sound, changes them in place and writes them as a WAV file. Notes reach
 * the buffer through mix, which hands each sample to add, so wrapping or dropping at the ends is
 * decided in one place. Saving goes through writeWav, which has writeWavTo fill a temporary file
 * and then renames it.
 */
#include "tools/sfx/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace sfx {

Sound::Sound(double seconds, bool circular)
    : s_(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f), circular_(circular) {}

Sound Sound::ofFrames(size_t frames, bool circular) {
    Sound s(0, circular);
    s.s_.assign(frames, 0.0f);
    return s;
}

void Sound::add(long i, float v) {
    const long n = static_cast<long>(s_.size());
    if (n == 0) return;
    if (circular_) {
        // % keeps the sign of i: in 100 frames, -1 stays -1 and becomes 99 below, while 250
        // becomes 50.
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    s_[static_cast<size_t>(i)] += v;
}

void Sound::mix(const Sound& other, long at, float gain) {
    for (size_t i = 0; i < other.s_.size(); ++i) add(at + static_cast<long>(i), other.s_[i] * gain);
}

void Sound::scale(float gain) {
    for (float& v : s_) v *= gain;
}

float Sound::peak() const {
    float p = 0;
    for (float v : s_) p = std::max(p, std::fabs(v));
    return p;
}

double Sound::rms() const {
    if (s_.empty()) return 0;
    double sum = 0;
    for (float v : s_) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s_.size()));
}

void Sound::normalize(float level) {
    float p = peak();
    // A silent sound is left as it is, since there is no peak to divide by.
    if (p > 0) scale(level / p);
}

void Sound::fade(double in, double out) {
    const size_t n = s_.size();
    const size_t fi = std::min(n, static_cast<size_t>(in * kRate));
    const size_t fo = std::min(n, static_cast<size_t>(out * kRate));
    for (size_t i = 0; i < fi; ++i) s_[i] *= static_cast<float>(i) / static_cast<float>(fi);
    for (size_t i = 0; i < fo; ++i) s_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

// tanh starts with slope 1, so the curve leaves the knee without a corner. ceiling must lie above
// knee: with 0.7 and 0.95, a sample of 0.95 becomes 0.7 + 0.25 * tanh(1), about 0.89.
void Sound::softLimit(float knee, float ceiling) {
    const float room = ceiling - knee;
    for (float& v : s_) {
        float a = std::fabs(v);
        if (a > knee) v = std::copysign(knee + room * std::tanh((a - knee) / room), v);
    }
}

namespace {
void put16(std::ofstream& o, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    o.write(b, 2);
}
void put32(std::ofstream& o, uint32_t v) {
    put16(o, static_cast<uint16_t>(v & 0xFFFF));
    put16(o, static_cast<uint16_t>(v >> 16));
}
}  // namespace

// Written beside the old file and renamed over it: a game playing the old clip from its mapped
// file keeps reading it whole while the sounds are rebuilt.
bool Sound::writeWav(const std::string& path) const {
    const std::string tmp = path + ".tmp";
    if (!writeWavTo(tmp)) {
        std::remove(tmp.c_str());
        return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool Sound::writeWavTo(const std::string& path) const {
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    if (!o) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(s_.size() * 2);
    o.write("RIFF", 4);
    // The size field leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk
    // and 8 for the data header make 36.
    put32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    put32(o, kRate);
    put32(o, kRate * 2);
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, dataBytes);
    for (float v : s_) {
        long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(o, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    // Closing flushes the buffer, so a write that fails only then still makes the result false.
    o.close();
    return static_cast<bool>(o);
}

}  // namespace sfx
