#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "detail/gl.h"
#include "platform/sdl/sdl.h"
#include "render.h"

namespace bw {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool fullScreen = false;
    bool ownsVideo = false;  // this window initialised SDL's video part
    std::string renderer;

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
    std::unique_ptr<Window> w(new Window(std::move(impl)));
    w->setVsync(o.vsync);
    return w;
}

void Window::swap() { sdl::api().SDL_GL_SwapWindow(impl_->window); }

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
