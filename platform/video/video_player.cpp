/*
 * Plays one video into a texture through a small state machine. Play picks the source and either
 * opens a local or cached file at once or starts a download whose callback opens it later. After
 * that nothing advances until the video system calls service each frame, which waits for the
 * decoder, copies due frames into the texture and raises the started, loop and error
 * notifications. The generation counter ties the parts together: Stop and Play raise it, so a late
 * download callback or an interrupted notification can tell that its run is over.
 */
#include <filesystem>
#include <system_error>

#include "platform/video/detail/decoder.h"
#include "platform/video/video.h"

namespace bw {

namespace {
constexpr int kError = 0, kStarted = 1, kLoopPoint = 2;
}

VideoPlayer::VideoPlayer() : decoder_(std::make_unique<video::detail::Decoder>()) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::fields(Fields<VideoPlayer>& f) {
    f("source", &VideoPlayer::source, {{"VideoClip", 0}, {"Url", 1}});
    f("url", &VideoPlayer::url);
    f("clip", &VideoPlayer::clip);
    f("playOnAwake", &VideoPlayer::playOnAwake);
    f("isLooping", &VideoPlayer::isLooping);
    f("width", &VideoPlayer::width);
    f("height", &VideoPlayer::height);
}

void VideoPlayer::methods(Methods<VideoPlayer>& m) {
    m("Play", &VideoPlayer::Play);
    m("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::Awake() {
    system_ = &VideoSystem::of(engine());
    system_->add(this);
    texture_ = std::make_shared<Texture2D>();
    texture_->name = "video:" + name();
    // Clearing the lowest bit rounds an odd size down to an even one, so 321 x 181 gives a 320 x
    // 180 texture.
    if (width > 0 && height > 0) ensureTexture(width & ~1, height & ~1);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() {
    Stop();
    if (system_) system_->remove(this);
    system_ = nullptr;
}

// Gives the texture its size and fills it with opaque black: four bytes a pixel, with every fourth
// byte, from index 3 on, set to 255. With the size unchanged it returns early and keeps the
// current picture and version.
void VideoPlayer::ensureTexture(int w, int h) {
    if (texture_->width == w && texture_->height == h) return;
    texture_->width = w;
    texture_->height = h;
    texture_->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    for (size_t i = 3; i < texture_->rgba.size(); i += 4) texture_->rgba[i] = 255;
    ++texture_->version;
}

// Downloading and opening count as playing too, which is what lets Stop take those states back to
// Idle.
bool VideoPlayer::isPlaying() const {
    return state_ == State::Fetching || state_ == State::Opening || state_ == State::Playing;
}

// Playing alone is not enough, because the state is entered before the first frame has arrived;
// started_ is set only with that frame.
bool VideoPlayer::isPrepared() const {
    return (state_ == State::Playing || state_ == State::Ended) && started_;
}

void VideoPlayer::Play() {
    if (!system_) {
        engine().log().warning("video: Play on '" + name() + "' before it woke; nothing plays");
        return;
    }
    // Ends the previous run before its counters are reset. Each path below then leaves the state
    // at Failed, Opening or Fetching.
    Stop();
    ++generation_;
    lastError_.clear();
    started_ = false;
    clock_ = 0;
    shownTime_ = 0;
    shownIndex_ = -1;
    framesShown_ = 0;
    loops_ = 0;
    decoderEnded_ = false;
    address_ = source == VideoSource::Url ? url : clip;
    if (address_.empty()) {
        fail(source == VideoSource::Url ? "no video address" : "no video clip");
        return;
    }
    std::string why;
    if (source == VideoSource::VideoClip &&
        (address_.find("://") != std::string::npos || address_[0] == '/')) {
        fail("a clip is a path in content: " + address_);
        return;
    }
    bool remote = address_.rfind("http://", 0) == 0 || address_.rfind("https://", 0) == 0;
    if (!remote) {
        std::string file = system_->localPath(address_, why);
        if (file.empty()) {
            fail(why);
            return;
        }
        open(file);
        return;
    }
    std::string file = system_->cachePath(address_);
    std::error_code ec;
    // A file on disk is not enough: the address must also have been downloaded through this video
    // system, so a file left in the cache by an earlier run is fetched again.
    if (system_->downloaded_.count(address_) && std::filesystem::exists(file, ec)) {
        open(file);
        return;
    }
    if (!system_->options_.fetcher) {
        fail("cannot download " + address_ + ": there is no network client");
        return;
    }
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Set before the fetcher is called, since the callback does nothing unless the state is
    // Fetching, and a fetcher may answer at once.
    state_ = State::Fetching;
    std::weak_ptr<int> alive = life_;
    uint64_t gen = generation_;
    // The download is written under a temporary name and renamed only on success, so an incomplete
    // one never carries the final name.
    std::string part = file + ".part";
    std::string address = address_;
    system_->options_.fetcher(address_, part,
                              [this, alive, gen, part, file, address](bool ok, const std::string& err) {
                                  // The life check comes first, because the other two read members
                                  // through this. A Stop or a new Play during the download changes
                                  // the generation, and the answer is dropped.
                                  if (alive.expired() || gen != generation_ || state_ != State::Fetching)
                                      return;
                                  if (!ok) {
                                      std::error_code e;
                                      std::filesystem::remove(part, e);
                                      fail("cannot download " + address + ": " + err);
                                      return;
                                  }
                                  std::error_code e;
                                  std::filesystem::rename(part, file, e);
                                  if (e) {
                                      fail("cannot keep the download of " + address + ": " + e.message());
                                      return;
                                  }
                                  // Recorded before opening, so that if the decoder fails on the
                                  // file, fail finds the address here and discards the download.
                                  if (system_) system_->downloaded_.insert(address);
                                  open(file);
                              });
}

void VideoPlayer::open(const std::string& file) {
    path_ = file;
    video::detail::DecoderSettings s;
    s.ringFrames = system_->options_.ringFrames;
    s.threads = system_->options_.decoderThreads;
    s.loop = isLooping;
    // A size is passed on only when both sides are set; otherwise the decoder settings keep their
    // defaults.
    if (width > 0 && height > 0) {
        s.width = width;
        s.height = height;
    }
    decoder_->start(file, s);
    state_ = State::Opening;
}

void VideoPlayer::Stop() {
    ++generation_;
    if (decoder_) decoder_->stop();
    // Ended and Failed are left as they are, so stopping a finished video does not turn it Idle.
    if (isPlaying()) state_ = State::Idle;
}

void VideoPlayer::fail(const std::string& message) {
    if (decoder_) decoder_->stop();
    if (system_ && system_->downloaded_.erase(address_) > 0) {
        // A download that does not play is not kept: the next Play asks the server again.
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    state_ = State::Failed;
    lastError_ = message;
    engine().log().warning("video: " + (address_.empty() ? name() : address_) + ": " + message);
    // Last, once state and message are in place, because a handler may read them or call Play.
    notify(kError);
}

void VideoPlayer::notify(int kind) {
    // By index, to the count at the start: a handler may add listeners or play again.
    const size_t n = listeners_.size();
    // The live size is checked as well, since a handler may remove listeners: with three at the
    // start and two removed in the first call, the loop ends at i = 1.
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
        if (listeners_[i].kind != kind) continue;
        if (kind == kError && listeners_[i].onError) {
            ErrorHandler h = listeners_[i].onError;  // the handler may remove itself
            h(*this, lastError_);
        } else if (kind != kError && listeners_[i].onEvent) {
            EventHandler h = listeners_[i].onEvent;
            h(*this);
        }
    }
}

int VideoPlayer::addErrorListener(ErrorHandler h) {
    listeners_.push_back({nextListener_, kError, std::move(h), {}});
    // Returns the id just stored and then advances the counter, so the three add methods share one
    // series of ids.
    return nextListener_++;
}

int VideoPlayer::addStartedListener(EventHandler h) {
    listeners_.push_back({nextListener_, kStarted, {}, std::move(h)});
    return nextListener_++;
}

int VideoPlayer::addLoopPointListener(EventHandler h) {
    listeners_.push_back({nextListener_, kLoopPoint, {}, std::move(h)});
    return nextListener_++;
}

void VideoPlayer::removeListener(int id) {
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i].id == id) {
            listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void VideoPlayer::service(bool wait, double timeout, float realDelta) {
    using video::detail::Decoder;
    if (state_ == State::Opening) {
        if (!decoder_->ready(wait, timeout)) {
            if (decoder_->state() == Decoder::State::Failed) fail(decoder_->error());
            return;
        }
        video::detail::VideoInfo info = decoder_->info();
        ensureTexture(info.width, info.height);
        frameDuration_ = info.frameDuration;
        state_ = State::Playing;
        clock_ = 0;
    } else if (state_ == State::Playing) {
        // The clock stands at 0 until the first frame has been shown, so slow opening does not
        // skip the beginning.
        if (started_) clock_ += static_cast<double>(realDelta);
    } else {
        return;
    }

    video::detail::DecodedFrame shown;
    if (decoder_->takeDue(clock_, wait, timeout, texture_->rgba, shown)) {
        ++texture_->version;
        ++framesShown_;
        shownIndex_ = shown.index;
        shownTime_ = shown.time;
        const uint64_t gen = generation_;
        if (!started_) {
            started_ = true;
            notify(kStarted);
            if (gen != generation_) return;  // a handler stopped or restarted the player
        }
        // One notification covers a jump over several loops: going from 1 to 3 notifies once and
        // stores 3.
        if (shown.loop > loops_) {
            loops_ = shown.loop;
            notify(kLoopPoint);
            if (gen != generation_) return;
        }
    }
    Decoder::State ds = decoder_->state();
    if (ds == Decoder::State::Failed) {
        // The last frame keeps its full duration before the end is declared: shown at 9.96 s with
        // 0.04 s a frame, it ends when the clock reaches 10 s, less a small tolerance for summed
        // rounding. The end counts as a loop point too.
        fail(decoder_->error());
    } else if (ds == Decoder::State::Ended && !decoder_->pending() && started_ &&
               clock_ + 1e-6 >= shownTime_ + frameDuration_) {
        state_ = State::Ended;
        ++loops_;
        notify(kLoopPoint);
    }
}

}  // namespace bw
