#include "ffmpeg_api.h"

#include <dlfcn.h>

namespace bw::video::detail {

namespace {

// The file names the headers were written for: the major version is the library's ABI.
#define BW_STR2(x) #x
#define BW_STR(x) BW_STR2(x)
constexpr const char* kAvutil = "libavutil.so." BW_STR(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = "libavcodec.so." BW_STR(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = "libavformat.so." BW_STR(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwscale = "libswscale.so." BW_STR(LIBSWSCALE_VERSION_MAJOR);
#undef BW_STR
#undef BW_STR2

struct Loaded {
    Ffmpeg api;
    std::string error;  // empty when every function was found
};

Loaded load() {
    Loaded l;
    struct Lib {
        const char* file;
        void* handle;
    };
    Lib avutil{kAvutil, nullptr}, avcodec{kAvcodec, nullptr}, avformat{kAvformat, nullptr},
        swscale{kSwscale, nullptr};
    for (Lib* lib : {&avutil, &avcodec, &avformat, &swscale}) {
        lib->handle = dlopen(lib->file, RTLD_NOW | RTLD_LOCAL);
        if (!lib->handle) {
            const char* e = dlerror();
            l.error = "cannot load FFmpeg (" + std::string(e ? e : lib->file) + ")";
            return l;
        }
    }
#define BW_FFMPEG_RESOLVE(lib, name)                                                     \
    l.api.name = reinterpret_cast<decltype(&::name)>(dlsym(lib.handle, #name));          \
    if (!l.api.name) {                                                                   \
        l.error = std::string("cannot load FFmpeg (") + lib.file + " has no " #name ")"; \
        return l;                                                                        \
    }
    BW_FFMPEG_FUNCTIONS(BW_FFMPEG_RESOLVE)
#undef BW_FFMPEG_RESOLVE
    // FFmpeg would write its own complaints to stderr; the player reports failures itself.
    l.api.av_log_set_level(AV_LOG_QUIET);
    return l;
}

}  // namespace

const Ffmpeg* loadFfmpeg(std::string* why) {
    static const Loaded loaded = load();
    if (!loaded.error.empty()) {
        if (why) *why = loaded.error;
        return nullptr;
    }
    return &loaded.api;
}

}  // namespace bw::video::detail
