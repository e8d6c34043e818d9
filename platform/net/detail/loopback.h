// Whether a URL names this machine (127.0.0.0/8, localhost, [::1]): what the HTTP client sends
// there travels no network, so it asks for no compression.
#pragma once

#include <string_view>

namespace bw::net::detail {

bool isLoopbackUrl(std::string_view url);

}  // namespace bw::net::detail
