/*
 * Resolves the FFmpeg functions by name at run time and hands the decoder two tables of pointers,
 * one for the codec side and one for the container side. Each public function fills its table on
 * the first call and keeps it, or the failure text, in a static. The function lists in the header
 * drive both the struct members and the lookups, so a function added there needs no change here.
 */
#include "ffmpeg_api.h"

#include <dlfcn.h>

#include <initializer_list>

namespace bw::video::detail {

namespace {

// The file names the headers were written for: the major version is the library's ABI.
#define BW_STR2(x) #x
// The second macro lets the version macro expand before it is quoted: a major of 60 gives
// "libavutil.so.60", while quoting directly would give the macro's name.
#define BW_STR(x) BW_STR2(x)
constexpr const char* kAvutil = "libavutil.so." BW_STR(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = "libavcodec.so." BW_STR(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = "libavformat.so." BW_STR(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwscale = "libswscale.so." BW_STR(LIBSWSCALE_VERSION_MAJOR);
#undef BW_STR
#undef BW_STR2

struct Lib {
    const char* file;
    void* handle;
};

// Opens each library; false with the reason when one cannot be opened.
bool open(std::initializer_list<Lib*> libs, std::string& error) {
    for (Lib* lib : libs) {
        // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of decoding.
        lib->handle = dlopen(lib->file, RTLD_NOW | RTLD_LOCAL);
        if (!lib->handle) {
            // dlerror clears its message once read, so it is called once and kept.
            const char* e = dlerror();
            error = "cannot load FFmpeg (" + std::string(e ? e : lib->file) + ")";
            return false;
        }
    }
    return true;
}

// Expects a local `l` and a Lib variable named as in the list's first column. decltype takes the
// type from FFmpeg's header without creating a link-time reference.
#define BW_FFMPEG_RESOLVE(lib, name)                                                     \
    l.api.name = reinterpret_cast<decltype(&::name)>(dlsym(lib.handle, #name));          \
    if (!l.api.name) {                                                                   \
        l.error = std::string("cannot load FFmpeg (") + lib.file + " has no " #name ")"; \
        return l;                                                                        \
    }

template <typename Api>
struct Loaded {
    Api api;
    std::string error;  // empty when every function was found
};

Loaded<Ffmpeg> load() {
    Loaded<Ffmpeg> l;
    Lib avutil{kAvutil, nullptr}, avcodec{kAvcodec, nullptr}, swscale{kSwscale, nullptr};
    if (!open({&avutil, &avcodec, &swscale}, l.error)) return l;
    BW_FFMPEG_FUNCTIONS(BW_FFMPEG_RESOLVE)
    // FFmpeg would write its own complaints to stderr; the player reports failures itself.
    l.api.av_log_set_level(AV_LOG_QUIET);
    return l;
}

Loaded<FfmpegFormat> loadFormat() {
    Loaded<FfmpegFormat> l;
    Lib avformat{kAvformat, nullptr};
    if (!open({&avformat}, l.error)) return l;
    BW_FFMPEG_FORMAT_FUNCTIONS(BW_FFMPEG_RESOLVE)
    return l;
}

#undef BW_FFMPEG_RESOLVE

}  // namespace

namespace {
template <typename Api>
const Api* usable(const Loaded<Api>& loaded, std::string* why) {
    if (!loaded.error.empty()) {
        if (why) *why = loaded.error;
        return nullptr;
    }
    return &loaded.api;
}
}  // namespace

const Ffmpeg* loadFfmpeg(std::string* why) {
    // Initialised once even when threads race; a failure is kept too, so later calls repeat its
    // reason without trying again.
    static const Loaded<Ffmpeg> loaded = load();
    return usable(loaded, why);
}

const FfmpegFormat* loadFfmpegFormat(std::string* why) {
    static const Loaded<FfmpegFormat> loaded = loadFormat();
    return usable(loaded, why);
}

}  // namespace bw::video::detail
