// UTF-8 decoding for text layout: one code point at a time, malformed bytes read as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bw::ui::detail {

constexpr uint32_t kReplacementChar = 0xFFFD;

// Decodes the code point that starts at s[i] and moves i past it. Overlong forms, surrogates,
// values above U+10FFFF, stray continuation bytes and cut-off sequences give U+FFFD and consume
// one byte, so decoding always moves on.
inline uint32_t decodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    uint32_t cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacementChar;
    }
    if (i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return kReplacementChar;
    }
    for (int k = 1; k < len; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacementChar;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacementChar;
    }
    i += static_cast<size_t>(len);
    return cp;
}

}  // namespace bw::ui::detail
