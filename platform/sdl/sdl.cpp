#include "sdl.h"

#include <dlfcn.h>

#include <atomic>

namespace bw::sdl {

namespace {

// The file name of SDL 2's library (its ABI has kept this name for the whole of SDL 2); a build for
// a system that names it otherwise sets BW_SDL_LIBRARY.
#ifndef BW_SDL_LIBRARY
#define BW_SDL_LIBRARY "libSDL2-2.0.so.0"
#endif

std::atomic<const Api*> opened{nullptr};

}  // namespace

std::unique_ptr<Api> open(const char* file, std::string& why) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        why = "cannot load SDL (" + std::string(e ? e : file) + ")";
        return nullptr;
    }
    auto api = std::make_unique<Api>();
#define BW_SDL_RESOLVE(name)                                                  \
    api->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));    \
    if (!api->name) {                                                         \
        why = std::string("cannot load SDL (") + file + " has no " #name ")"; \
        dlclose(handle);                                                      \
        return nullptr;                                                       \
    }
    BW_SDL_FUNCTIONS(BW_SDL_RESOLVE)
#undef BW_SDL_RESOLVE
    return api;
}

const Api* load(std::string* why) {
    struct Once {
        std::unique_ptr<Api> api;
        std::string error;
    };
    static const Once once = [] {
        Once o;
        o.api = open(BW_SDL_LIBRARY, o.error);
        opened.store(o.api.get(), std::memory_order_release);
        return o;
    }();
    if (!once.api && why) *why = once.error;
    return once.api.get();
}

std::mutex& subsystemLock() {
    static std::mutex lock;
    return lock;
}

const Api* loaded() { return opened.load(std::memory_order_acquire); }

}  // namespace bw::sdl
