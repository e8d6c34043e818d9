// A 64-bit FNV-1a hash over bytes: stable across runs and machines, for names and fingerprints that
// are stored (cache file names, the baked sprite atlas) and for the determinism tests. Its starting
// value is the one this project has always used; changing it would rename every stored hash.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bw {

constexpr uint64_t kHashStart = 1469598103934665603ull;

// Continues HASH over N bytes at DATA.
inline uint64_t hashBytes(const void* data, std::size_t n, uint64_t hash = kHashStart) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

}  // namespace bw
