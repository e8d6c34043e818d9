#include <stb_image_write.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "detail/gl.h"
#include "detail/gl_renderer.h"
#include "render.h"

namespace bw {

namespace {
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RenderSystem& RenderSystem::install(Engine& engine, const RenderOptions& options) {
    RenderWorld::of(engine);
    if (RenderSystem* s = engine.system<RenderSystem>()) return *s;
    return *engine.addSystem(std::make_unique<RenderSystem>(engine, options));
}

RenderSystem::RenderSystem(Engine& engine, const RenderOptions& options)
    : engine_(engine), options_(options) {
    if (engine.headless() || !options.openWindow) return;
    render::detail::TextureTiles tiles = render::detail::startTextureTiles();  // made while the window opens
    window_ = Window::open(options.window);
    try {
        std::function<void()> showPrevious;
        if (window_->pipelined()) showPrevious = [w = window_.get()] { w->showPending(); };
        gl_ = std::make_unique<render::detail::GlRenderer>(window_->isGles(), engine.log(), std::move(tiles),
                                                           std::move(showPrevious));
    } catch (...) {
        window_.reset();
        throw;
    }
    engine.log().info("render: " + window_->glRenderer() + (window_->isGles() ? " (OpenGL ES)" : ""));
    engine.shared().uiDrawListWanted = true;  // the user interface's geometry is drawn from now on
    Application& app = engine.application();
    app.fullScreen = window_->fullScreen();
    app.fullScreenHandler = [this](bool on) {
        if (window_ && !window_->setFullScreen(on))
            engine_.log().warning("render: cannot switch full screen");
        if (window_) engine_.application().fullScreen = window_->fullScreen();
    };
    updateScreenFacts();
}

RenderSystem::~RenderSystem() {
    if (window_) {
        engine_.application().fullScreenHandler = nullptr;
        window_->showPending();  // the last frame reaches the window
    }
    // GL objects go while their context is still current.
    gl_.reset();
    window_.reset();
    engine_.shared().windowOpen = false;
    engine_.shared().uiDrawListWanted = false;
}

void RenderSystem::updateScreenFacts() {
    if (!window_) return;
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window_->drawableSize(dw, dh);
    window_->windowSize(ww, wh);
    SharedState& s = engine_.shared();
    s.screenWidth = std::max(1, dw);
    s.screenHeight = std::max(1, dh);
    s.dpiScale = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    s.windowOpen = true;
    engine_.application().screenWidth = s.screenWidth;
    engine_.application().screenHeight = s.screenHeight;
}

void RenderSystem::frameStart(Engine&) { updateScreenFacts(); }

void RenderSystem::render(Engine& engine) {
    if (!window_) return;
    updateScreenFacts();
    RenderWorld& world = RenderWorld::of(engine);
    gl_->drawFrame(engine, world, engine.shared().screenWidth, engine.shared().screenHeight, stats_);
    // A frame that is read back is shown as it is drawn; otherwise a pipelined window shows it with
    // the next frame's swap, which waits until its pixels are drawn (so finishing it here would
    // only stop the overlap).
    const bool late = window_->pipelined() && !gl_->keepsFrames();
    if (options_.finishEachFrame && !late) glFinish();
    drewFrame_ = true;
    window_->swap(!late);
    if (!firstShown_) firstShown_ = std::chrono::steady_clock::now();
    if (options_.limitFrameRate && engine.time().targetFrameRate > 0) {
        double period = 1.0 / engine.time().targetFrameRate;
        double now = steadySeconds();
        if (nextFrameTime_ <= 0 || now - nextFrameTime_ > period)
            nextFrameTime_ = now;  // start or fell behind
        nextFrameTime_ += period;
        double wait = nextFrameTime_ - now;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

bool RenderSystem::readLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!window_ || !drewFrame_) return false;
    window_->showPending();
    if (!gl_->keepsFrames()) {
        // Frames go straight to the window, whose back buffer is gone after the swap: draw the
        // same world once more into a kept frame, and keep frames from now on.
        gl_->keepFrames(true);
        RenderStats stats;
        gl_->drawFrame(engine_, RenderWorld::of(engine_), engine_.shared().screenWidth,
                       engine_.shared().screenHeight, stats);
    }
    return gl_->readFrame(rgba, width, height);
}

void RenderSystem::showLastFrame() {
    if (window_) window_->showPending();
}

bool RenderSystem::saveScreenshot(const std::string& pngPath) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readLastFrame(rgba, w, h)) {
        engine_.log().warning("render: no frame to save as " + pngPath);
        return false;
    }
    // Opaque pixels: the frame's alpha is whatever blending left there.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(pngPath.c_str(), w, h, 4, rgba.data(), w * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) engine_.log().error("render: cannot write " + pngPath);
    return ok != 0;
}

}  // namespace bw
