// FFmpeg's functions as the decoder calls them, reached through pointers into its libraries,
// which are opened the first time a video is played. Linked directly, they would pull more than
// eighty codec, network and graphics libraries into every start of the program, video or not.
// The container library (libavformat: its network and format libraries take about 9 MB more once
// loaded) is opened only for a file that the decoder's own MP4 reader does not take.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace bw::video::detail {

// X(library, function) for every FFmpeg function the decoder calls.
#define BW_FFMPEG_FUNCTIONS(X)                \
    X(avutil, av_strerror)                    \
    X(avutil, av_log_set_level)               \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_mallocz)                     \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_find_decoder)          \
    X(avcodec, avcodec_flush_buffers)         \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_get_name)              \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_send_packet)           \
    X(swscale, sws_getCachedContext)          \
    X(swscale, sws_freeContext)               \
    X(swscale, sws_scale)

// X(library, function) for the container library's functions.
#define BW_FFMPEG_FORMAT_FUNCTIONS(X)      \
    X(avformat, av_find_best_stream)       \
    X(avformat, av_guess_frame_rate)       \
    X(avformat, av_read_frame)             \
    X(avformat, av_seek_frame)             \
    X(avformat, avformat_close_input)      \
    X(avformat, avformat_find_stream_info) \
    X(avformat, avformat_open_input)       \
    X(avformat, avio_feof)

struct Ffmpeg {
#define BW_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
    BW_FFMPEG_FUNCTIONS(BW_FFMPEG_POINTER)
};

struct FfmpegFormat {
    BW_FFMPEG_FORMAT_FUNCTIONS(BW_FFMPEG_POINTER)
#undef BW_FFMPEG_POINTER
};

// Opens the libraries once (any thread); nullptr when they cannot be opened or lack a function,
// with the reason in `why`. The libraries stay loaded until the program exits.
const Ffmpeg* loadFfmpeg(std::string* why);
// The same for the container library (after loadFfmpeg).
const FfmpegFormat* loadFfmpegFormat(std::string* why);

}  // namespace bw::video::detail
