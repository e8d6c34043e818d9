// Timed routines: C++20 coroutines owned by a component. A routine waits seconds of game time,
// one frame, the end of the frame, a condition, or another routine:
//
//   Routine Spawner::spawnLoop() {
//       while (true) { spawn(); co_await Wait(1.5f); }
//   }
//   ... StartRoutine(spawnLoop());
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace bw {

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, Frame, EndOfFrame, Until, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;                         // game or real time at which a Seconds wait ends
        uint64_t wakeFrame = 0;                      // frame at which a Frame wait ends
        std::function<bool()> until;                 // condition of an Until wait
        std::coroutine_handle<promise_type> child;   // routine this one waits for
        std::coroutine_handle<promise_type> parent;  // routine waiting for this one
        class Engine* engine = nullptr;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from free lists by size, so a routine started in steady play (a walk, a
        // refuel) reuses the memory of one that ended instead of asking the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // co_await another routine: it runs as a child, and this one goes on when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) {
        auto& pp = parent.promise();
        pp.wait = WaitKind::Child;
        pp.child = release();
        pp.child.promise().parent = Handle::from_address(parent.address());
        pp.child.promise().engine = pp.engine;
    }
    void await_resume() const noexcept {}

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace engine::detail {
double gameTimeOf(Engine* e);
double realTimeOf(Engine* e);
uint64_t frameOf(Engine* e);
}  // namespace engine::detail

// Wait S seconds of game time (stops while the time scale is 0).
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = WaitKind::Seconds;
        p.wakeTime = engine::detail::gameTimeOf(p.engine) + seconds;
    }
    void await_resume() const noexcept {}
};

// Wait S seconds of real (unscaled) time.
struct WaitRealtime {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = WaitKind::RealSeconds;
        p.wakeTime = engine::detail::realTimeOf(p.engine) + seconds;
    }
    void await_resume() const noexcept {}
};

// Wait until the routines of the next frame run.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = WaitKind::Frame;
        p.wakeFrame = engine::detail::frameOf(p.engine) + 1;
    }
    void await_resume() const noexcept {}
};

// Wait until the end of this frame (after the late hooks, before destruction and the scene switch).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

// Wait until a condition holds; it is tested once a frame in the routine phase.
struct WaitUntil {
    std::function<bool()> cond;
    explicit WaitUntil(std::function<bool()> c) : cond(std::move(c)) {}
    bool await_ready() const { return cond(); }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait = WaitKind::Until;
        p.until = std::move(cond);
    }
    void await_resume() const noexcept {}
};

// A started routine, as StartRoutine returns it; stop it through Component::StopRoutine.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: no routine
    explicit operator bool() const { return generation != 0; }
};

}  // namespace bw
