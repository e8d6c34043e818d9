// Counts heap allocations made by this program: include it in exactly one source file of a benchmark
// program, which then replaces the global operator new.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bw::bench {
inline std::atomic<long long> allocations{0};
inline thread_local long long threadAllocations = 0;  // made by the calling thread
inline long long allocationCount() { return allocations.load(std::memory_order_relaxed); }
inline long long threadAllocationCount() { return threadAllocations; }

// For finding where an allocation comes from: while `trapping` is set (a program sets it around the
// code that should not allocate), every allocation calls allocationTrapped(), a place for a debugger's
// breakpoint: gdb -ex 'break bw::bench::allocationTrapped' -ex 'commands' -ex 'bt 12' -ex 'c' ...
inline bool trapping = false;
[[gnu::noinline]] inline void allocationTrapped() { asm volatile(""); }
inline void counted() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (trapping) allocationTrapped();
}
}  // namespace bw::bench

// The replacements below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    bw::bench::counted();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    bw::bench::counted();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    bw::bench::counted();
    if (void* p = std::aligned_alloc(static_cast<std::size_t>(a), (n + static_cast<std::size_t>(a) - 1) &
                                                                      ~(static_cast<std::size_t>(a) - 1)))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
