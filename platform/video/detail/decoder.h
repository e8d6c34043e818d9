// The decoding side of the video player: opens a local video file (the game's own MP4 reader for
// its H.264 clips, FFmpeg's container library for the rest), decodes it with FFmpeg on a
// worker thread and converts each picture into RGBA at the texture size, into a small ring of
// frames that the main thread takes from in presentation order. Nothing of FFmpeg leaves the .cpp.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bw::video::detail {

struct DecoderSettings {
    int ringFrames = 4;   // decoded frames held ahead of the one shown
    int maxWidth = 640;   // pixels; larger videos are scaled down (aspect kept) when no size is asked
    int maxHeight = 360;  // pixels
    int width = 0;        // pixels of the output; 0: the video's own size (capped as above)
    int height = 0;
    bool loop = false;         // start again at the end (presentation times keep increasing)
    int threads = 1;           // FFmpeg decoding threads
    bool ownMp4Reader = true;  // false: every file goes through FFmpeg's container library
};

// Facts about an opened video, known once the worker has opened it.
struct VideoInfo {
    int videoWidth = 0, videoHeight = 0;  // pixels, as stored
    int width = 0, height = 0;            // pixels of the frames handed out
    double frameDuration = 1.0 / 30.0;    // s
    double duration = 0;                  // s, 0 when the container does not say
    std::string codec;
};

// One decoded picture: RGBA rows bottom to top, width * height * 4 bytes.
struct DecodedFrame {
    std::vector<uint8_t> rgba;
    double time = 0;  // presentation time, s from the first frame; grows on across loops
    int loop = 0;     // how many times the video had started again before this frame
    int64_t index = 0;
};

class Decoder {
public:
    enum class State { Opening, Running, Ended, Failed, Stopped };

    Decoder();
    ~Decoder();  // stops and joins the worker
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Starts the worker on a local file. The ring's buffers are allocated here, on the caller's
    // thread, once the size is known they are resized by the worker before the first frame.
    void start(std::string path, DecoderSettings settings);
    void stop();

    // Main thread. Takes every frame due at `time` (s from the first frame) and swaps the newest of
    // them with `out` (same size, so nothing is allocated), giving the older buffer back to the
    // ring. With `wait`, blocks until the frame due at `time` is known for sure (the next one is
    // later, the stream ended or failed) or until `timeoutSeconds` pass. Returns true when `out`
    // changed; `shown` then describes the frame now in `out` (its rgba is left alone).
    bool takeDue(double time, bool wait, double timeoutSeconds, std::vector<uint8_t>& out,
                 DecodedFrame& shown);
    // Main thread. Blocks until the video is open (or failed) when `wait`; true once open.
    bool ready(bool wait, double timeoutSeconds);

    State state() const;
    std::string error() const;  // the reason after Failed
    VideoInfo info() const;     // valid once ready
    bool pending() const;       // decoded frames waiting in the ring
    int64_t decodedFrames() const;

private:
    struct Shared;
    void run();

    std::unique_ptr<Shared> s_;
    std::thread worker_;
};

// True for the codecs the game's target phones decode (and Debian's FFmpeg does too).
bool codecSupported(const std::string& name);

}  // namespace bw::video::detail
