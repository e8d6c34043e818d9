// A fingerprint of where things are: FNV-1a over the raw bytes of world positions and rotations, for the
// determinism tests (two runs agree bit for bit, and a committed value shows when the simulation changed).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/hash.h"

namespace bw::test {

class TransformHash {
public:
    // One transform's world position and rotation.
    TransformHash& add(const Transform& t) {
        Vec3 p = t.position();
        Quat q = t.rotation();
        bytes(&p, sizeof p);
        bytes(&q, sizeof q);
        return *this;
    }
    // A transform, then its children depth first.
    TransformHash& addTree(const Transform& t) {
        add(t);
        for (const Transform* c : t.children()) addTree(*c);
        return *this;
    }
    uint64_t value() const { return h_; }

private:
    void bytes(const void* data, size_t n) { h_ = hashBytes(data, n, h_); }
    uint64_t h_ = kHashStart;
};

// A committed hash for this machine's architecture. arm64 has its own: its compilers fuse multiply-adds
// (Debian's arm64 Bullet is built so, and so is our code), which rounds differently from x86-64's
// separate multiply and add. Runs on one architecture are still bit-identical.
constexpr uint64_t committedHash([[maybe_unused]] uint64_t arm64, [[maybe_unused]] uint64_t x86_64) {
#if defined(__aarch64__)
    return arm64;
#else
    return x86_64;
#endif
}

}  // namespace bw::test
