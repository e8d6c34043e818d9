// Records the window's frames as raw RGBA (rows top to bottom, scaled down to a fixed size by area
// averaging) into one file, for the promotion-video tool to encode with the ffmpeg program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class FrameRecorder {
public:
    ~FrameRecorder();
    // False (and why) when the file cannot be written or the size is impossible.
    bool open(const std::string& file, int width, int height, std::string& why);
    // Adds one frame given as RGBA rows bottom to top.
    bool add(const std::vector<uint8_t>& rgba, int width, int height);
    long frames() const { return frames_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::FILE* file_ = nullptr;
    int width_ = 0, height_ = 0;
    long frames_ = 0;
    std::vector<uint8_t> out_;
};

// "320x180" into width and height; false when it is not two whole numbers from 16 to 4096.
bool parseFrameSize(const std::string& text, int& width, int& height);
