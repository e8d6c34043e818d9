// Which URLs name this machine: the HTTP client asks those for no compression.
#include <gtest/gtest.h>

#include "platform/net/detail/loopback.h"

namespace {

// One URL and the expected verdict. The name is also printed on failure, as the generated test
// names carry just an index.
struct UrlCase {
    const char* url;
    bool loopback;
};

class Loopback : public ::testing::TestWithParam<UrlCase> {};

TEST_P(Loopback, NamesThisMachineOrNot) {
    EXPECT_EQ(bw::net::detail::isLoopbackUrl(GetParam().url), GetParam().loopback) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, Loopback,
    ::testing::Values(UrlCase{"http://127.0.0.1:8080/files/a.xml", true}, UrlCase{"http://127.1.2.3/", true},
                      UrlCase{"http://localhost/x", true}, UrlCase{"HTTP://LocalHost:9/x?y", true},
                      UrlCase{"http://[::1]:5000/", true}, UrlCase{"http://user:pw@127.0.0.1/x", true},
                      UrlCase{"https://example.com/a", false}, UrlCase{"http://10.0.0.1/", false},
                      UrlCase{"http://127.0.0.1.example.com/", false},
                      UrlCase{"http://localhost.example.com/", false},
                      UrlCase{"http://example.com/?u=http://127.0.0.1/", false},
                      UrlCase{"http://127.0.0.256/", false}, UrlCase{"http://127.0.0/", false},
                      UrlCase{"http://[::2]/", false}, UrlCase{"127.0.0.1/x", false}, UrlCase{"", false}));

}  // namespace
