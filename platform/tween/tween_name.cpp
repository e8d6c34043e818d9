/*
 * Copies a name into a fixed buffer with its terminator; one longer than kCapacity leaves it empty
 * and marked tooLong.
 */
#include <cstring>

#include "platform/tween/tween.h"

namespace bw {

void TweenName::assign(std::string_view s) {
    if (s.size() > kCapacity) {
        size_ = 0;
        text_[0] = '\0';
        tooLong_ = true;
        return;
    }
    if (!s.empty()) std::memcpy(text_, s.data(), s.size());
    text_[s.size()] = '\0';
    size_ = static_cast<uint8_t>(s.size());
    tooLong_ = false;
}

}  // namespace bw
