/*
 * Decodes a video file on a worker thread into a small ring of RGBA pictures, which the caller
 * collects by playback time. start() resets the shared state and launches run(), which opens the
 * file, publishes the picture size and then loops over reading packets, decoding and converting.
 * Slot indices travel from freeSlots through the worker to the ready queue, and takeDue() hands
 * them back, so a slow caller holds the worker up instead of growing memory. One mutex and one
 * condition variable serve both directions. stop() must join the worker before the shared state is
 * reset or destroyed.
 */
#include "decoder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "ffmpeg_api.h"
#include "mp4.h"

namespace bw::video::detail {

namespace {

// The opened libraries; only called once run() has loaded them.
const Ffmpeg& ff() { return *loadFfmpeg(nullptr); }
const FfmpegFormat& ffFormat() { return *loadFfmpegFormat(nullptr); }

std::string avError(int code) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> buf{};
    ff().av_strerror(code, buf.data(), buf.size());
    return buf.data();
}

// Owners for FFmpeg's objects, so every way out of the worker frees them.
struct FormatCloser {
    // FFmpeg nulls the pointer it is given, which here is just the parameter's copy. With the own
    // MP4 reader no format context exists, so this never runs and the container library is not
    // needed.
    void operator()(AVFormatContext* f) const { ffFormat().avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { ff().avcodec_free_context(&c); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { ff().av_packet_free(&p); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { ff().av_frame_free(&f); }
};
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct ScaleFree {
    void operator()(SwsContext* s) const { ff().sws_freeContext(s); }
};

// Rounds down to an even number, but not below 2: 405 gives 404, and 0 or 1 gives 2.
int even(int v) { return std::max(2, v & ~1); }

}  // namespace

// Compares with FFmpeg's own codec names, exactly and case-sensitively.
bool codecSupported(const std::string& name) {
    // What Android's media framework decodes on every phone the game targets.
    static constexpr std::array<const char*, 7> kCodecs{"h264", "hevc", "vp8", "vp9", "av1", "mpeg4", "h263"};
    return std::find(kCodecs.begin(), kCodecs.end(), name) != kCodecs.end();
}

// The state the worker and the callers share. A slot index is in freeSlots, in ready, or held by
// whoever popped it, never in two places, so a slot being filled or shown cannot be handed out
// again.
struct Decoder::Shared {
    std::mutex m;
    std::condition_variable cv;
    std::string path;
    DecoderSettings settings;
    State state = State::Stopped;
    std::string error;
    VideoInfo info;
    bool stop = false;
    int64_t decoded = 0;

    std::vector<DecodedFrame> slots;
    std::vector<int> freeSlots;  // a stack
    std::vector<int> ready;      // a circular queue of slot indices in presentation order
    size_t readyHead = 0;
    size_t readyCount = 0;

    // Needs the lock. ready has as many places as there are slots, so it cannot overflow. With 4
    // places, head 3 and 2 queued, the new index goes to (3 + 2) % 4 = 1.
    void pushReady(int slot) {
        ready[(readyHead + readyCount) % ready.size()] = slot;
        ++readyCount;
    }
    // Valid only while readyCount is above 0, as is popFront().
    int front() const { return ready[readyHead]; }
    void popFront() {
        readyHead = (readyHead + 1) % ready.size();
        --readyCount;
    }
    bool finished() const {
        return state == State::Ended || state == State::Failed || state == State::Stopped;
    }
};

Decoder::Decoder() : s_(std::make_unique<Shared>()) {}

Decoder::~Decoder() { stop(); }

// Restarting is allowed: stop() joins the previous worker first, so no worker touches the fields
// reset below, and the new thread starts last, once they are all in place.
void Decoder::start(std::string path, DecoderSettings settings) {
    stop();
    // Two is the least that works for a waiting takeDue(): it holds one slot as its candidate
    // while the worker needs another for the picture after it.
    settings.ringFrames = std::clamp(settings.ringFrames, 2, 16);
    Shared& s = *s_;
    s.path = std::move(path);
    s.settings = settings;
    s.state = State::Opening;
    s.error.clear();
    s.info = {};
    s.stop = false;
    s.decoded = 0;
    s.slots.resize(static_cast<size_t>(settings.ringFrames));
    s.freeSlots.clear();
    s.freeSlots.reserve(s.slots.size());
    // Pushed in descending order so that slot 0 is on top of the stack and is filled first.
    for (int i = settings.ringFrames - 1; i >= 0; --i) s.freeSlots.push_back(i);
    s.ready.assign(s.slots.size(), -1);
    s.readyHead = 0;
    s.readyCount = 0;
    worker_ = std::thread([this] { run(); });
}

// Can be called repeatedly, or before any start(), because a thread that is not joinable is
// skipped. The flag is set under the lock so that a worker about to wait cannot miss it.
void Decoder::stop() {
    {
        std::lock_guard lk(s_->m);
        s_->stop = true;
    }
    s_->cv.notify_all();
    // Joined without holding the mutex, since the worker needs it to see the flag and leave.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lk(s_->m);
    // Failed and Ended survive a stop, so the outcome and the error text can still be read
    // afterwards.
    if (s_->state != State::Failed && s_->state != State::Ended) s_->state = State::Stopped;
}

Decoder::State Decoder::state() const {
    std::lock_guard lk(s_->m);
    return s_->state;
}

std::string Decoder::error() const {
    std::lock_guard lk(s_->m);
    return s_->error;
}

VideoInfo Decoder::info() const {
    std::lock_guard lk(s_->m);
    return s_->info;
}

bool Decoder::pending() const {
    std::lock_guard lk(s_->m);
    return s_->readyCount > 0;
}

int64_t Decoder::decodedFrames() const {
    std::lock_guard lk(s_->m);
    return s_->decoded;
}

// True once the file is open, even if decoding has already ended, as a short clip may fit into the
// ring whole. False after a failure, or while still opening when the wait is off or times out.
bool Decoder::ready(bool wait, double timeoutSeconds) {
    std::unique_lock lk(s_->m);
    if (wait)
        s_->cv.wait_for(lk, std::chrono::duration<double>(timeoutSeconds),
                        [&] { return s_->state != State::Opening; });
    return s_->state == State::Running || s_->state == State::Ended;
}

// Takes the latest picture due at the given time and drops the earlier ones. With pictures at
// 0.00, 0.04 and 0.08 and time 0.05, the first is freed, the second is shown and the third stays
// queued. Returns false and leaves the outputs alone when nothing is due.
bool Decoder::takeDue(double time, bool wait, double timeoutSeconds, std::vector<uint8_t>& out,
                      DecodedFrame& shown) {
    Shared& s = *s_;
    // Absorbs rounding in the summed times, so a picture due exactly now is not put off to the
    // next call.
    constexpr double kEps = 1e-6;
    // One deadline for the whole call, so repeated wake-ups do not lengthen the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int candidate = -1;
    std::unique_lock lk(s.m);
    for (;;) {
        bool freed = false;
        while (s.readyCount > 0 && s.slots[static_cast<size_t>(s.front())].time <= time + kEps) {
            if (candidate >= 0) s.freeSlots.push_back(candidate);  // overtaken before it was shown
            candidate = s.front();
            s.popFront();
            freed = true;
        }
        // Wakes the worker before waiting below; it may be blocked for want of a free slot and
        // could then never deliver the next picture.
        if (freed) s.cv.notify_all();
        // Whatever is still queued lies after the requested time, which proves that the candidate
        // is the latest due. A finished or stopping worker adds nothing more, so waiting would be
        // pointless.
        if (!wait || s.readyCount > 0 || s.finished() || s.stop) break;
        if (s.cv.wait_until(lk, deadline) == std::cv_status::timeout) break;
    }
    if (candidate < 0) return false;
    DecodedFrame& f = s.slots[static_cast<size_t>(candidate)];
    out.swap(f.rgba);
    shown.time = f.time;
    shown.loop = f.loop;
    shown.index = f.index;
    s.freeSlots.push_back(candidate);
    lk.unlock();
    s.cv.notify_all();
    return true;
}

// The worker's whole life. Every exit is a plain return: the owners free the FFmpeg objects and
// the file, and the state left behind tells the caller why it ended.
void Decoder::run() {
    Shared& s = *s_;
    std::string path;
    DecoderSettings cfg;
    {
        std::lock_guard lk(s.m);
        path = s.path;
        cfg = s.settings;
    }
    // State and text change under one lock, so a reader that sees Failed also finds the reason.
    // Pictures already queued stay available to takeDue().
    auto fail = [&](std::string why) {
        {
            std::lock_guard lk(s.m);
            s.state = State::Failed;
            s.error = std::move(why);
        }
        s.cv.notify_all();
    };
    auto stopping = [&] {
        std::lock_guard lk(s.m);
        return s.stop;
    };

    std::string unloadable;
    // Has to come before the first use of ff(), which dereferences the loaded library without a
    // check.
    if (!loadFfmpeg(&unloadable)) return fail(unloadable);

    // The game's own clips (MP4, H.264, index in one piece) are read here; any other file through
    // FFmpeg's container library, opened only then.
    Mp4Track track;
    const bool own = cfg.ownMp4Reader && readMp4H264(path, track);
    std::unique_ptr<AVFormatContext, FormatCloser> fmt;
    AVStream* st = nullptr;
    int si = -1;
    std::string codecName;
    const AVCodec* codec = nullptr;
    std::unique_ptr<AVCodecContext, CodecCloser> ctx;
    int r = 0;
    if (own) {
        codecName = "h264";
        codec = ff().avcodec_find_decoder(AV_CODEC_ID_H264);
        if (!codec) return fail("unsupported codec " + codecName);
        ctx.reset(ff().avcodec_alloc_context3(codec));
        if (!ctx) return fail("cannot make a decoder for " + codecName);
        // The avcC record tells the decoder how the samples' length prefixes are laid out, so they
        // can be passed on as stored. The memory must come from FFmpeg's allocator because the
        // codec context frees it, and the extra bytes are the zeroed padding its parsers require.
        ctx->extradata =
            static_cast<uint8_t*>(ff().av_mallocz(track.avcC.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!ctx->extradata) return fail("out of memory");
        std::memcpy(ctx->extradata, track.avcC.data(), track.avcC.size());
        ctx->extradata_size = static_cast<int>(track.avcC.size());
        ctx->codec_tag = MKTAG('a', 'v', 'c', '1');
        ctx->width = track.width;
        ctx->height = track.height;
    } else {
        const FfmpegFormat* format = loadFfmpegFormat(&unloadable);
        if (!format) return fail(unloadable);
        AVFormatContext* rawFmt = nullptr;
        r = format->avformat_open_input(&rawFmt, path.c_str(), nullptr, nullptr);
        if (r < 0) return fail("not a video file (" + avError(r) + ")");
        // Ownership is taken only after success; on failure avformat_open_input has already freed
        // the context.
        fmt.reset(rawFmt);
        r = format->avformat_find_stream_info(fmt.get(), nullptr);
        if (r < 0) return fail("not a video file (" + avError(r) + ")");
        si = format->av_find_best_stream(fmt.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (si < 0) return fail("the file has no video stream");
        st = fmt->streams[si];
        codecName = ff().avcodec_get_name(st->codecpar->codec_id);
        codec = ff().avcodec_find_decoder(st->codecpar->codec_id);
        if (!codecSupported(codecName) || !codec) return fail("unsupported codec " + codecName);
        ctx.reset(ff().avcodec_alloc_context3(codec));
        if (!ctx) return fail("cannot make a decoder for " + codecName);
        r = ff().avcodec_parameters_to_context(ctx.get(), st->codecpar);
        if (r < 0) return fail("cannot set up the " + codecName + " decoder (" + avError(r) + ")");
    }
    // At least 1, because FFmpeg reads 0 as a request to choose the number of threads itself.
    ctx->thread_count = std::max(1, cfg.threads);
    r = ff().avcodec_open2(ctx.get(), codec, nullptr);
    if (r < 0) return fail("cannot open the " + codecName + " decoder (" + avError(r) + ")");
    if (ctx->width <= 0 || ctx->height <= 0) return fail("the video has no picture size");

    VideoInfo info;
    info.codec = codecName;
    info.videoWidth = ctx->width;
    info.videoHeight = ctx->height;
    // An explicit size is used as given, without regard to the aspect ratio. Otherwise the picture
    // is shrunk to fit the limits and never enlarged: 1080x1920 within 1280x720 scales by 0.375 to
    // 405x720, which becomes 404x720.
    if (cfg.width > 0 && cfg.height > 0) {
        info.width = even(cfg.width);
        info.height = even(cfg.height);
    } else {
        double scale = std::min({1.0, static_cast<double>(cfg.maxWidth) / ctx->width,
                                 static_cast<double>(cfg.maxHeight) / ctx->height});
        info.width = even(static_cast<int>(std::lround(ctx->width * scale)));
        info.height = even(static_cast<int>(std::lround(ctx->height * scale)));
    }
    if (own) {
        info.frameDuration = static_cast<double>(track.frameTicks) / track.timescale;
        info.duration = track.duration;
    } else {
        AVRational rate = ffFormat().av_guess_frame_rate(fmt.get(), st, nullptr);
        // A duration is the inverse of the rate: 30000/1001 pictures a second gives about 0.0334
        // s.
        if (rate.num > 0 && rate.den > 0) info.frameDuration = av_q2d(av_inv_q(rate));
        if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
            info.duration = static_cast<double>(fmt->duration) / AV_TIME_BASE;
    }
    const size_t frameBytes = static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4;
    {
        std::lock_guard lk(s.m);
        for (auto& slot : s.slots) slot.rgba.assign(frameBytes, 0);
        // Published together with Running, so whoever sees that state reads complete info.
        s.info = info;
        s.state = State::Running;
    }
    s.cv.notify_all();

    std::unique_ptr<AVPacket, PacketFree> pkt(ff().av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(ff().av_frame_alloc());
    std::unique_ptr<SwsContext, ScaleFree> sws;
    if (!pkt || !frame) return fail("out of memory");
    // Subtracted from each timestamp so that a pass begins at 0 even if the file's timestamps do
    // not.
    const int64_t startPts = own ? track.startPts : st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    const double timeBase = own ? 1.0 / track.timescale : av_q2d(st->time_base);
    // 0 when the container does not say
    const int64_t expected = own ? static_cast<int64_t>(track.samples.size()) : st->nb_frames;
    int loop = 0;
    double loopOffset = 0;  // s added to the times of this pass
    double passEnd = 0;     // s, end of the latest frame of this pass
    int64_t passFrames = 0;
    int64_t index = 0;
    int decodeErrors = 0;
    std::string lastDecodeError;

    // Converts one decoded picture into a free slot and queues it. False when asked to stop.
    auto emit = [&](AVFrame* f) -> bool {
        int64_t ts = f->best_effort_timestamp;
        // A picture without a timestamp is placed by its count in the pass. Otherwise, with a time
        // base of 1/15360 and a start of 1024, timestamp 2048 gives 1024 / 15360 = 0.067 s.
        // Anything before the start is shown at 0.
        double t = ts == AV_NOPTS_VALUE ? static_cast<double>(passFrames) * info.frameDuration
                                        : static_cast<double>(ts - startPts) * timeBase;
        t = std::max(0.0, t);
        passEnd = std::max(passEnd, t + info.frameDuration);
        int slot = -1;
        {
            std::unique_lock lk(s.m);
            // This is where the worker idles when the ring is full. The popped slot belongs to it
            // alone until pushReady(), so the slow conversion below runs without the lock.
            s.cv.wait(lk, [&] { return s.stop || !s.freeSlots.empty(); });
            if (s.stop) return false;
            slot = s.freeSlots.back();
            s.freeSlots.pop_back();
        }
        DecodedFrame& out = s.slots[static_cast<size_t>(slot)];
        // sws_getCachedContext keeps the old context if the sizes and format still match, and
        // otherwise frees it and makes a new one. Releasing it first prevents a second free by the
        // owner.
        sws.reset(ff().sws_getCachedContext(sws.release(), f->width, f->height,
                                            static_cast<AVPixelFormat>(f->format), info.width, info.height,
                                            AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (sws) {
            // The texture's rows go bottom to top: write the last row first.
            const int stride = info.width * 4;
            uint8_t* dst[4] = {
                out.rgba.data() + static_cast<size_t>(info.height - 1) * static_cast<size_t>(stride), nullptr,
                nullptr, nullptr};
            // A negative stride walks up through the buffer. For a 2x4 picture the stride is 8
            // bytes, and the rows are written at 24, 16, 8 and 0.
            int dstStride[4] = {-stride, 0, 0, 0};
            ff().sws_scale(sws.get(), f->data, f->linesize, 0, f->height, dst, dstStride);
        }
        // Times and index keep rising across passes, which the queue's order relies on; passFrames
        // starts again with each pass.
        out.time = loopOffset + t;
        out.loop = loop;
        out.index = index++;
        ++passFrames;
        {
            std::lock_guard lk(s.m);
            s.pushReady(slot);
            ++s.decoded;
        }
        s.cv.notify_all();
        return true;
    };
    // Takes every picture the decoder has ready. False when asked to stop.
    auto drain = [&]() -> bool {
        for (;;) {
            int rr = ff().avcodec_receive_frame(ctx.get(), frame.get());
            // EAGAIN means the decoder wants another packet, EOF that it has been emptied after
            // the end of the file.
            if (rr == AVERROR(EAGAIN) || rr == AVERROR_EOF) return true;
            // A picture that fails does not stop playback at once; the count is judged at the end
            // of the pass.
            if (rr < 0) {
                ++decodeErrors;
                lastDecodeError = avError(rr);
                return true;
            }
            bool go = emit(frame.get());
            ff().av_frame_unref(frame.get());
            if (!go) return false;
        }
    };

    // The own reader's side: the file, the next picture, and a buffer for the largest picture
    // (with the zeroed tail FFmpeg's parsers may read into).
    std::unique_ptr<std::FILE, FileCloser> file;
    std::vector<uint8_t> packetBytes;
    size_t nextSample = 0;
    if (own) {
        file.reset(std::fopen(path.c_str(), "rb"));
        if (!file) return fail("cannot read the video (" + path + ")");
        uint32_t largest = 0;
        for (const Mp4Sample& m : track.samples) largest = std::max(largest, m.size);
        packetBytes.assign(size_t{largest} + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    }
    // Reads the next packet of the video into pkt: 0, AVERROR_EOF at the end, or an error.
    auto readPacket = [&]() -> int {
        if (!own) {
            for (;;) {
                int rr = ffFormat().av_read_frame(fmt.get(), pkt.get());
                // Some containers report a plain read error where the data stops. That is treated
                // as the end, and the frame count then decides whether the file was cut short.
                if (rr == AVERROR_EOF || (rr < 0 && fmt->pb && ffFormat().avio_feof(fmt->pb)))
                    return AVERROR_EOF;
                // Packets of other streams, such as sound, are released and skipped.
                if (rr < 0 || pkt->stream_index == si) return rr;
                ff().av_packet_unref(pkt.get());
            }
        }
        if (nextSample == track.samples.size()) return AVERROR_EOF;
        const Mp4Sample& m = track.samples[nextSample];
        // A sample lasts until the next one's decode time; the last has no successor and gets the
        // nominal frame length.
        const int64_t nextDts = nextSample + 1 < track.samples.size() ? track.samples[nextSample + 1].dts
                                                                      : m.dts + track.frameTicks;
        ++nextSample;
        // Reads at an absolute offset, so the file position never matters and rewinding is just a
        // reset of nextSample. A short read counts as an error.
        if (::pread(::fileno(file.get()), packetBytes.data(), m.size, static_cast<off_t>(m.offset)) !=
            static_cast<ssize_t>(m.size))
            return AVERROR(EIO);
        // The buffer is reused, so after a 5000-byte sample a 3000-byte one would be followed by
        // old picture data instead of zeros.
        std::memset(packetBytes.data() + m.size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
        // The packet carries no buffer reference, so the decoder copies the bytes and packetBytes
        // can be overwritten by the next read.
        pkt->data = packetBytes.data();
        pkt->size = static_cast<int>(m.size);
        pkt->pts = m.pts;
        pkt->dts = m.dts;
        pkt->duration = nextDts - m.dts;
        pkt->flags = m.key ? AV_PKT_FLAG_KEY : 0;
        return 0;
    };
    // Goes back to the first picture: 0 or an error.
    auto rewind = [&]() -> int {
        // Seeks to a key frame at or before the start, since decoding cannot begin between key
        // frames.
        if (!own) return ffFormat().av_seek_frame(fmt.get(), si, startPts, AVSEEK_FLAG_BACKWARD);
        nextSample = 0;
        return 0;
    };

    for (;;) {
        if (stopping()) return;
        r = readPacket();
        if (r == AVERROR_EOF) {
            // A null packet tells the decoder that no more input follows, so it gives out the
            // pictures it was holding back for reordering.
            ff().avcodec_send_packet(ctx.get(), nullptr);
            if (!drain()) return;
            // When the container states no count, any decode error in a pass that did yield
            // pictures is taken as damage.
            if ((expected > 0 && passFrames < expected) || (decodeErrors > 0 && passFrames > 0))
                return fail("the video file is truncated or damaged (" + std::to_string(passFrames) + " of " +
                            (expected > 0 ? std::to_string(expected) : std::string("?")) + " frames decode)");
            // Also keeps a looping video without pictures from spinning here forever.
            if (passFrames == 0)
                return fail("the video has no pictures that decode" +
                            (lastDecodeError.empty() ? std::string() : " (" + lastDecodeError + ")"));
            if (!cfg.loop) {
                {
                    std::lock_guard lk(s.m);
                    s.state = State::Ended;
                }
                s.cv.notify_all();
                return;
            }
            r = rewind();
            if (r < 0) return fail("cannot start the video again (" + avError(r) + ")");
            // After the null packet the decoder refuses input until it is flushed, so this must
            // precede the next send.
            ff().avcodec_flush_buffers(ctx.get());
            // The next pass continues where this one ended: after a 10 s pass, the picture at 0.5
            // s is due at 10.5 s. It has to be added before passEnd is cleared.
            loopOffset += passEnd;
            passEnd = 0;
            passFrames = 0;
            ++loop;
            continue;
        }
        if (r < 0) return fail("cannot read the video (" + avError(r) + ")");
        r = ff().avcodec_send_packet(ctx.get(), pkt.get());
        if (own) {
            pkt->data = nullptr;  // the bytes are ours, not the packet's
            pkt->size = 0;
        } else {
            ff().av_packet_unref(pkt.get());
        }
        if (r < 0 && r != AVERROR(EAGAIN)) {
            ++decodeErrors;
            lastDecodeError = avError(r);
        }
        if (!drain()) return;
    }
}

}  // namespace bw::video::detail
