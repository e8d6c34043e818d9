#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "detail/gl.h"
#include "platform/sdl/sdl.h"
#include "render.h"

namespace bw {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool pipelined = false;  // frames are shown one frame late
    bool pending = false;    // pipelined: a frame is drawn (flushed) but not yet shown
    bool shownOnce = false;
    bool gles = false;
    bool fullScreen = false;
    bool ownsVideo = false;  // this window initialised SDL's video part
    std::string renderer;
    bool keepShown = false;
    std::vector<uint8_t> shown;  // keepShown: the last frame as it went to the window
    int shownWidth = 0, shownHeight = 0;

    // Before a swap: the frame's pixels, as the window is about to get them.
    void captureShown() {
        if (!keepShown) return;
        int w = 0, h = 0;
        sdl::api().SDL_GL_GetDrawableSize(window, &w, &h);
        shown.resize(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4);
        // The next frame may be halfway through its submission: its bindings stay as they are.
        GLint readFbo = 0, packAlignment = 4;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
        glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
        shownWidth = w, shownHeight = h;
    }

    ~Impl() {
        if (context) sdl::api().SDL_GL_DeleteContext(context);
        if (window) sdl::api().SDL_DestroyWindow(window);
        if (ownsVideo) {
            std::lock_guard lock(sdl::subsystemLock());
            sdl::api().SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
};

namespace {

// Mesa's software rasteriser (llvmpipe, what machines without a GPU draw with) starts one raster
// thread per CPU the process may use. The game's main thread and the X server run on those CPUs
// too, and whenever one of them takes a raster thread's CPU the whole frame waits for that thread:
// on two CPUs a frame in four took half as long again. Two threads more than CPUs keep the others
// busy meanwhile. A value the user set is left alone; GPU drivers ignore it.
void tuneSoftwareRasteriser() {
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    if (cpus <= 0) return;
    setenv("LP_NUM_THREADS", std::to_string(std::min(cpus + 2, 32)).c_str(), 0);
}

void setAttributes(bool gles) {
    sdl::api().SDL_GL_ResetAttributes();
    if (gles) {
        sdl::api().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        sdl::api().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        sdl::api().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        sdl::api().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        sdl::api().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        sdl::api().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    sdl::api().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl::api().SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl::api().SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl::api().SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene is drawn straight into the window's framebuffer unless a frame is kept.
    sdl::api().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl::api().SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowOptions& o) {
    std::string why;
    if (!sdl::load(&why)) throw std::runtime_error("render: " + why);
    auto impl = std::make_unique<Impl>();
    tuneSoftwareRasteriser();  // before SDL opens the display, where the driver reads it
    std::unique_lock lock(sdl::subsystemLock());
    if (!sdl::api().SDL_WasInit(SDL_INIT_VIDEO)) {
        if (sdl::api().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("render: cannot start SDL video: ") +
                                     sdl::api().SDL_GetError());
        impl->ownsVideo = true;
    }
    lock.unlock();
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;

    // Desktop GL 3.3 core first (unless ES is asked for), then OpenGL ES 3.0.
    std::string errors;
    for (int attempt = 0; attempt < 2 && !impl->context; ++attempt) {
        bool gles = attempt == 0 ? o.gles : !o.gles;
        setAttributes(gles);
        impl->window = sdl::api().SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                   SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!impl->window) {
            errors += std::string(gles ? " ES 3.0: " : " GL 3.3: ") + sdl::api().SDL_GetError();
            continue;
        }
        impl->context = sdl::api().SDL_GL_CreateContext(impl->window);
        if (!impl->context) {
            errors += std::string(gles ? " ES 3.0: " : " GL 3.3: ") + sdl::api().SDL_GetError();
            sdl::api().SDL_DestroyWindow(impl->window);
            impl->window = nullptr;
            continue;
        }
        impl->gles = gles;
    }
    if (!impl->context) throw std::runtime_error("render: cannot open a window with OpenGL:" + errors);
    sdl::api().SDL_GL_MakeCurrent(impl->window, impl->context);
    impl->fullScreen = o.fullScreen;
    const GLubyte* name = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    impl->renderer = std::string(name ? reinterpret_cast<const char*>(name) : "?") + " / " +
                     (version ? reinterpret_cast<const char*>(version) : "?");
    const char* env = std::getenv("BW_PIPELINE_FRAMES");  // "0": frames are shown as drawn (to compare)
    bool pipeline = o.pipelineFrames && !(env && std::string(env) == "0");
    impl->pipelined = pipeline && impl->renderer.find("llvmpipe") != std::string::npos;
    std::unique_ptr<Window> w(new Window(std::move(impl)));
    w->setVsync(o.vsync);
    return w;
}

// llvmpipe draws what a context flushes on raster threads while the main thread goes on, and its
// swap waits for everything flushed so far: a frame swapped as soon as it is submitted is drawn only
// while the main thread waits in the swap. Pipelined, frame N is flushed at the end of its
// submission and swapped during frame N + 1, once that frame has submitted what comes before its
// pixels in the window's buffer (the game's step, the shadow maps): nothing of frame N + 1 reaches
// the buffer before frame N is shown. That overlap is all llvmpipe allows: reading a texture that a
// scene not yet reused wrote (this frame's shadow map) waits for everything flushed before. One
// context does it all; a second one only to swap would cost two X round trips a frame to switch.
// GPU drivers pipeline by themselves and are left alone.
void Window::swap(bool now) {
    Impl& m = *impl_;
    if (m.pipelined && !now && m.shownOnce) {
        showPending();
        glFlush();  // the raster threads start on it now
        m.pending = true;
        return;
    }
    showPending();
    m.captureShown();
    sdl::api().SDL_GL_SwapWindow(m.window);
    m.shownOnce = true;
}

bool Window::showPending() {
    Impl& m = *impl_;
    if (!m.pending) return false;
    m.pending = false;
    // The swap waits until everything flushed so far is drawn, the frame before included.
    m.captureShown();
    sdl::api().SDL_GL_SwapWindow(m.window);
    return true;
}

bool Window::pipelined() const { return impl_->pipelined; }

void Window::keepShownFrames(bool on) { impl_->keepShown = on; }

bool Window::readShownFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (impl_->shown.empty()) return false;
    rgba = impl_->shown;
    width = impl_->shownWidth, height = impl_->shownHeight;
    return true;
}

void Window::drawableSize(int& w, int& h) const { sdl::api().SDL_GL_GetDrawableSize(impl_->window, &w, &h); }

void Window::windowSize(int& w, int& h) const { sdl::api().SDL_GetWindowSize(impl_->window, &w, &h); }

bool Window::setFullScreen(bool on) {
    if (sdl::api().SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    impl_->fullScreen = on;
    return true;
}

bool Window::fullScreen() const { return impl_->fullScreen; }

bool Window::setVsync(bool on) { return sdl::api().SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

bool Window::isGles() const { return impl_->gles; }

uint32_t Window::sdlWindowId() const { return sdl::api().SDL_GetWindowID(impl_->window); }

const std::string& Window::glRenderer() const { return impl_->renderer; }

}  // namespace bw
