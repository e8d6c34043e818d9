// BW_ASSERT(condition, message): an invariant of ours. Checked in builds with BW_ASSERTS=1 (the debug
// preset), where a broken one prints where and why and aborts; compiled out everywhere else (the condition is
// not evaluated, so it may be as costly as a walk over a whole list).
#pragma once

namespace bw::engine::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace bw::engine::detail

#if defined(BW_ASSERTS) && BW_ASSERTS
#define BW_ASSERT(condition, message)   \
    ((condition) ? static_cast<void>(0) \
                 : ::bw::engine::detail::assertFailed(#condition, message, __FILE__, __LINE__))
#else
#define BW_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
