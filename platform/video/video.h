// Video: a player component that plays a video file or an http(s) address into a texture that a
// raw image shows, with an error notification, looping and stop. FFmpeg's libraries decode on a
// worker thread into a small ring of RGBA frames; the main thread swaps the frame that is due into
// the texture (no copy) and the renderer uploads it once. Headless runs decode the same way, so
// tests see frames and errors, and nothing is uploaded.
//
// Time: a player's clock is game real time (the frame's unscaled delta) from the frame its first
// picture was shown; each frame shows the newest picture whose presentation time has come. When
// the engine is headless the main thread waits for the decoder, so a run gives the same pictures
// at the same frames every time; with a window it never waits and a late picture is skipped.
//
// Sound of the video is not played.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/engine.h"

namespace bw {

class VideoSystem;
namespace video::detail {
class Decoder;
}  // namespace video::detail

enum class VideoSource { VideoClip, Url };

// Downloads `url` into the file `file` and then calls `done` on the main thread, with ok false and
// a message when the download failed (no answer, an HTTP error status, a short body). The app wires
// it to the network client; the player never waits on the network itself.
using VideoDone = std::function<void(bool ok, const std::string& error)>;
using VideoFetcher = std::function<void(const std::string& url, const std::string& file, VideoDone done)>;

enum class VideoWait {
    Auto,    // wait for the decoder when the engine is headless
    Always,  // always wait (exact frames; a slow machine slows the game)
    Never,   // never wait (a late picture is skipped)
};

struct VideoOptions {
    std::string
        contentDir;        // relative addresses and clips are found here; empty: $BW_CONTENT_DIR or "content"
    std::string cacheDir;  // downloaded videos go here; empty: "video-cache" in the temporary folder
    VideoFetcher fetcher;  // http(s) downloads; without one such addresses fail with a message
    int ringFrames = 2;    // decoded frames held ready per player
    int decoderThreads = 1;  // FFmpeg threads per player
    VideoWait wait = VideoWait::Auto;
    double waitTimeout = 5.0;  // s a waiting main thread gives the decoder before it goes on
};

// Plays one video into its texture. `source` Url plays `url` (http(s)://, file://, an absolute
// path or a path in content); VideoClip plays `clip`, a path in content. Disabling the component
// or deactivating its object stops it.
class VideoPlayer : public Component {
public:
    VideoSource source = VideoSource::Url;
    std::string url;           // address of the video when source is Url
    std::string clip;          // content path of the video when source is VideoClip
    bool playOnAwake = false;  // play each time the player becomes enabled
    bool isLooping = true;     // start again at the end
    int width = 320;   // pixels of the texture; 0 (with height 0): the video's own size, up to 640x360
    int height = 180;  // pixels of the texture

    VideoPlayer();
    ~VideoPlayer() override;

    static void fields(Fields<VideoPlayer>& f);
    static void methods(Methods<VideoPlayer>& m);

    // Starts from the beginning (a playing player restarts). An address that cannot be played is
    // reported through the error notification, never thrown.
    void Play();
    void Stop();  // the texture keeps the last picture

    bool isPlaying() const;   // fetching, opening or showing pictures
    bool isPrepared() const;  // the video is open and its first picture shown
    bool hasFailed() const { return state_ == State::Failed; }
    bool hasEnded() const { return state_ == State::Ended; }
    const std::string& lastError() const { return lastError_; }

    // The texture a raw image shows. It exists from the start (black) when width and height are set.
    const ImagePtr& texture() const { return texture_; }
    double time() const { return clock_; }                // s since the first picture was shown
    double shownFrameTime() const { return shownTime_; }  // presentation time of the picture shown, s
    int64_t frame() const {
        return shownIndex_;
    }  // index of the picture shown (counting on across loops); -1 before
    int64_t framesShown() const { return framesShown_; }  // pictures put into the texture since Play
    int loopsCompleted() const { return loops_; }
    const std::string& resolvedPath() const { return path_; }  // the local file being played

    // Notifications, on the main thread. Handlers may call Play, Stop or change the address.
    using ErrorHandler = std::function<void(VideoPlayer&, const std::string& message)>;
    using EventHandler = std::function<void(VideoPlayer&)>;
    int addErrorListener(ErrorHandler h);      // errorReceived
    int addStartedListener(EventHandler h);    // the first picture is shown
    int addLoopPointListener(EventHandler h);  // the end was reached (looping or not)
    void removeListener(int id);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class VideoSystem;
    enum class State { Idle, Fetching, Opening, Playing, Ended, Failed };
    struct Listener {
        int id;
        int kind;  // 0 error, 1 started, 2 loop point
        ErrorHandler onError;
        EventHandler onEvent;
    };

    void open(const std::string& file);
    void fail(const std::string& message);
    void service(bool wait, double timeout, float realDelta);
    void notify(int kind);
    void ensureTexture(int w, int h);

    VideoSystem* system_ = nullptr;
    std::unique_ptr<video::detail::Decoder> decoder_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // fetch answers check it is still there
    ImagePtr texture_;
    State state_ = State::Idle;
    std::string lastError_;
    std::string path_;
    std::string address_;      // what Play was asked to play, for messages
    uint64_t generation_ = 0;  // bumped by Play and Stop: stale fetch answers are dropped
    bool started_ = false;
    double clock_ = 0;
    double shownTime_ = 0;
    double frameDuration_ = 1.0 / 30.0;
    int64_t shownIndex_ = -1;
    int64_t framesShown_ = 0;
    int loops_ = 0;
    bool decoderEnded_ = false;
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

// The engine's video system: options, the download cache, and the frame hook that moves every
// playing player on after the late hooks.
class VideoSystem : public System {
public:
    static VideoSystem& of(Engine& engine);  // added with default options on first use
    // Adds the system with these options; an engine that has one already keeps it (and a warning).
    static VideoSystem& install(Engine& engine, VideoOptions options);

    VideoSystem(Engine& engine, VideoOptions options);
    ~VideoSystem() override;

    const VideoOptions& options() const { return options_; }
    void setFetcher(VideoFetcher f) { options_.fetcher = std::move(f); }
    void setCacheDir(std::string dir) { options_.cacheDir = std::move(dir); }
    bool waits() const;

    // The local file for an address, or an empty text and a reason when it cannot be one.
    std::string localPath(std::string_view address, std::string& why) const;
    // The cache file an http(s) address is downloaded to.
    std::string cachePath(std::string_view url) const;
    size_t playingCount() const;

    void afterLate(Engine& engine) override;

private:
    friend class VideoPlayer;
    void add(VideoPlayer* p);
    void remove(VideoPlayer* p);

    Engine& engine_;
    VideoOptions options_;
    std::vector<VideoPlayer*> players_;
    std::unordered_set<std::string> downloaded_;  // addresses whose cache file is complete this run
};

// Registers VideoPlayer for content files.
void registerVideoTypes(ComponentRegistry& registry);

}  // namespace bw
