/*
 * Prints a broken invariant's place, message and condition to stderr, flushes that and aborts the
 * process.
 */
#include "bw_assert.h"

#include <cstdio>
#include <cstdlib>

namespace bw::engine::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace bw::engine::detail
