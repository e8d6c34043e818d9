/*
 * Decides from a URL's text alone, with no name lookup, whether its host is this machine.
 * isLoopbackUrl() cuts off scheme, path, user part and port, then compares what is left with the
 * known names and addresses.
 */
#include "loopback.h"

#include <cctype>

namespace bw::net::detail {

namespace {

// Only `a` is lowered; `b` must be in lower case already.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// "127.a.b.c" with every part a number from 0 to 255.
bool loopbackAddress(std::string_view host) {
    int parts = 0;
    size_t at = 0;
    while (at <= host.size()) {
        size_t end = host.find('.', at);
        if (end == std::string_view::npos) end = host.size();
        std::string_view part = host.substr(at, end - at);
        if (part.empty() || part.size() > 3) return false;
        int v = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (v > 255 || (parts == 0 && v != 127)) return false;
        ++parts;
        // After the last part this is one past the size, which ends the loop. In "127.0.0.1." it
        // equals the size instead, so an empty part is found and refused.
        at = end + 1;
    }
    return parts == 4;
}

}  // namespace

bool isLoopbackUrl(std::string_view url) {
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t user = rest.rfind('@'); user != std::string_view::npos) rest.remove_prefix(user + 1);
    std::string_view host = rest;
    if (host.starts_with('[')) {
        size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        host = host.substr(1, close - 1);
        return host == "::1";
    }
    host = host.substr(0, host.find(':'));
    return sameLetters(host, "localhost") || loopbackAddress(host);
}

}  // namespace bw::net::detail
