// libcurl's functions as the HTTP client calls them, reached through pointers into the library,
// which the client's worker thread opens when the first request is sent. Linked directly, curl
// would map its TLS, Kerberos, LDAP, SSH and IDN libraries into every start of the program, before
// main and on the thread that draws the first frame.
#pragma once

// The typecheck macros of curl.h would rewrite calls through the pointers below.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

namespace bw::net::detail {

// X(function) for every curl function the client calls.
#define BW_CURL_FUNCTIONS(X)    \
    X(curl_global_init)         \
    X(curl_easy_init)           \
    X(curl_easy_cleanup)        \
    X(curl_easy_setopt)         \
    X(curl_easy_getinfo)        \
    X(curl_easy_strerror)       \
    X(curl_slist_append)        \
    X(curl_slist_free_all)      \
    X(curl_multi_init)          \
    X(curl_multi_cleanup)       \
    X(curl_multi_setopt)        \
    X(curl_multi_add_handle)    \
    X(curl_multi_remove_handle) \
    X(curl_multi_perform)       \
    X(curl_multi_poll)          \
    X(curl_multi_wakeup)        \
    X(curl_multi_info_read)

struct Curl {
#define BW_CURL_POINTER(name) decltype(&::name) name = nullptr;
    BW_CURL_FUNCTIONS(BW_CURL_POINTER)
#undef BW_CURL_POINTER
};

// Opens the library and runs curl_global_init, once (any thread): nullptr when it cannot be
// opened, lacks a function or fails to start, with the reason in `why`. It stays loaded until the
// program exits.
const Curl* loadCurl(std::string* why);

// What loadCurl does with the library `file`, for tests of the refusals (the library, when
// found, stays open; curl_global_init is not run).
bool openCurl(const char* file, Curl& api, std::string& why);

}  // namespace bw::net::detail
