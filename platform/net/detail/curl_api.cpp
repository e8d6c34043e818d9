/*
 * Opens libcurl at run time and fills a table of function pointers that callers go through.
 * openCurl() resolves the names, all or nothing; loadCurl() runs it once for the process, then
 * starts the library and hands out the shared table.
 */
#include "curl_api.h"

#include <dlfcn.h>

namespace bw::net::detail {

namespace {

// libcurl's file name: version 4 of its ABI, the one curl 7 and 8 keep.
#ifndef BW_CURL_LIBRARY
#define BW_CURL_LIBRARY "libcurl.so.4"
#endif

struct Loaded {
    Curl api;
    std::string error;  // empty when the library is usable
};

}  // namespace

bool openCurl(const char* file, Curl& api, std::string& why) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        why = "cannot load libcurl (" + std::string(e ? e : file) + ")";
        return false;
    }
// One missing name refuses the whole library. The table is emptied before dlclose, so no pointer
// into the unloaded library is left.
#define BW_CURL_RESOLVE(name)                                                     \
    api.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));         \
    if (!api.name) {                                                              \
        why = std::string("cannot load libcurl (") + file + " has no " #name ")"; \
        api = Curl();                                                             \
        dlclose(handle);                                                          \
        return false;                                                             \
    }
    BW_CURL_FUNCTIONS(BW_CURL_RESOLVE)
#undef BW_CURL_RESOLVE
    return true;
}

const Curl* loadCurl(std::string* why) {
    // Threads that arrive together wait for this one run. A failure is kept as well: later calls
    // get the same reason without a new try.
    static const Loaded loaded = [] {
        Loaded l;
        if (!openCurl(BW_CURL_LIBRARY, l.api, l.error)) return l;
        CURLcode rc = l.api.curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) l.error = std::string("libcurl did not start: ") + l.api.curl_easy_strerror(rc);
        return l;
    }();
    if (!loaded.error.empty()) {
        if (why) *why = loaded.error;
        return nullptr;
    }
    return &loaded.api;
}

}  // namespace bw::net::detail
