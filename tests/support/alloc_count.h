// Counts heap allocations for a test of what steady play allocates: include it in exactly one source
// file of a test program of its own, which then replaces the global operator new. Counted are the
// allocations of every thread while `counting` is set, and those of a thread while its `countingHere`
// is set.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bw::test {
inline std::atomic<bool> counting{false};
inline thread_local bool countingHere = false;
inline std::atomic<long> allocations{0};

// The allocations WORK makes on the calling thread.
inline long allocationsOn(auto&& work) {
    allocations = 0;
    countingHere = true;
    work();
    countingHere = false;
    return allocations.load();
}
}  // namespace bw::test

// These replace the global operators, so free() does get what malloc() gave; g++ 12 at -O2 cannot see
// that through the inlining and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every form is replaced, so that whatever one gave, the other frees (the sanitizer checks the pairs).
namespace bw::test {
// Each counted allocation passes here: a place for a debugger's breakpoint, to see where it came from.
[[gnu::noinline]] inline void allocationCounted() { asm volatile(""); }
inline void* counted(std::size_t n, std::size_t align = 0) noexcept {
    if (countingHere || counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        allocationCounted();
    }
    if (align == 0) return std::malloc(n ? n : 1);
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}
}  // namespace bw::test

void* operator new(std::size_t n) {
    if (void* p = bw::test::counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return bw::test::counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return bw::test::counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = bw::test::counted(n, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
