// A reader for the one kind of video the game's own promotion clips are: an MP4 (or QuickTime)
// file with its index in one piece, whose only video track is H.264. It hands the decoder each
// picture's bytes, times and key flag, so playing such a file needs FFmpeg's codec library but not
// its container library (and the ~130 network, subtitle and format libraries that one pulls in).
// Anything it does not know in full (fragments, several tracks or sample descriptions, edit lists
// that cut or delay, an index pointing past the end of the file, another codec) is left to FFmpeg:
// read() then returns false and the caller opens the file the general way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bw::video::detail {

struct Mp4Sample {
    uint64_t offset = 0;  // bytes from the start of the file
    uint32_t size = 0;
    int64_t dts = 0;  // in the track's timescale
    int64_t pts = 0;
    bool key = false;
};

struct Mp4Track {
    std::vector<uint8_t> avcC;       // the decoder configuration record (FFmpeg's extradata)
    int width = 0, height = 0;       // pixels, from the sample description
    uint32_t timescale = 0;          // ticks a second of the track's times
    int64_t frameTicks = 0;          // the most common distance between pictures, in ticks
    int64_t startPts = 0;            // the earliest presentation time, in ticks
    double duration = 0;             // s, from the movie header; 0 when it does not say
    std::vector<Mp4Sample> samples;  // in decoding order
};

// Reads the file's index into `out`. False (with `out` unspecified) when the file is not one this
// reader takes whole; nothing is reported, since FFmpeg then opens the file and says what is wrong.
bool readMp4H264(const std::string& path, Mp4Track& out);

}  // namespace bw::video::detail
