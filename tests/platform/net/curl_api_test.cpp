// libcurl opened by the client's worker with its first request: a library that cannot serve is
// refused with a reason naming it, and the installed one gives every function.
#include "platform/net/detail/curl_api.h"

#include <gtest/gtest.h>

using namespace bw::net::detail;

namespace {

TEST(CurlLibrary, ALibraryThatCannotServeIsRefusedWithTheReason) {
    struct Case {
        const char* file;
        const char* reason;  // part of the message
    } cases[] = {
        {"libno-such-curl.so.4", "cannot load libcurl (libno-such-curl.so.4"},
        // Loads, but holds none of curl's functions: the first one missing is named.
        {"libc.so.6", "cannot load libcurl (libc.so.6 has no curl_global_init)"},
    };
    for (const Case& c : cases) {
        Curl api;
        std::string why;
        EXPECT_FALSE(openCurl(c.file, api, why)) << c.file;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.file << ": " << why;
        EXPECT_EQ(api.curl_easy_init, nullptr) << c.file;
    }
}

TEST(CurlLibrary, TheInstalledLibraryStartsOnceWithEveryFunction) {
    std::string why;
    const Curl* api = loadCurl(&why);
    ASSERT_NE(api, nullptr) << why;
    EXPECT_EQ(loadCurl(nullptr), api);
#define BW_CURL_CHECK(name) EXPECT_NE(api->name, nullptr) << #name;
    BW_CURL_FUNCTIONS(BW_CURL_CHECK)
#undef BW_CURL_CHECK
}

}  // namespace
