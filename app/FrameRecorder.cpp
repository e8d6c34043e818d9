/*
 * Shrinks frames to one size and appends them to a file with no header, so the reader must be told
 * the size. A successful open() fixes that size and allocates the one output buffer that each
 * add() overwrites and writes out.
 */
#include "FrameRecorder.h"

#include <algorithm>
#include <charconv>

FrameRecorder::~FrameRecorder() {
    if (file_) std::fclose(file_);
}

// The size is checked before the file is opened, as "wb" would already have emptied an existing
// one.
bool FrameRecorder::open(const std::string& file, int width, int height, std::string& why) {
    if (width < 16 || height < 16 || width > 4096 || height > 4096) {
        why = "the frame size must be from 16x16 to 4096x4096";
        return false;
    }
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) {
        why = "cannot write " + file;
        return false;
    }
    width_ = width;
    height_ = height;
    out_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return true;
}

bool FrameRecorder::add(const std::vector<uint8_t>& rgba, int width, int height) {
    if (!file_ || width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    // Each output pixel averages the block of source pixels it covers (at least one).
    for (int oy = 0; oy < height_; ++oy) {
        // Output rows go top to bottom; the source's rows go bottom to top.
        int y0 = (height_ - 1 - oy) * height / height_;
        // Halving 360 rows to 180, output row 0 covers source rows 358 and 359. When enlarging,
        // the span can round to nothing; max keeps one row, so n is never 0 in the division below.
        int y1 = std::max(y0 + 1, (height_ - oy) * height / height_);
        for (int ox = 0; ox < width_; ++ox) {
            int x0 = ox * width / width_;
            int x1 = std::max(x0 + 1, (ox + 1) * width / width_);
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint8_t* p =
                        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                              4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    ++n;
                }
            uint8_t* q =
                &out_[(static_cast<size_t>(oy) * static_cast<size_t>(width_) + static_cast<size_t>(ox)) * 4];
            // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
            for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
            q[3] = 255;
        }
    }
    if (std::fwrite(out_.data(), 1, out_.size(), file_) != out_.size()) return false;
    ++frames_;
    return true;
}

// Both numbers must use up their side of the first 'x', so "320x180x2" fails. The outputs may be
// changed even when it returns false.
bool parseFrameSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* b = text.data();
    auto r1 = std::from_chars(b, b + x, width);
    auto r2 = std::from_chars(b + x + 1, b + text.size(), height);
    return r1.ec == std::errc() && r1.ptr == b + x && r2.ec == std::errc() && r2.ptr == b + text.size() &&
           width >= 16 && height >= 16 && width <= 4096 && height <= 4096;
}
