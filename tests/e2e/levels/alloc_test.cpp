// Steady play builds nothing: every level, driven start to finish by the autopilot with its AI cars,
// pedestrians, pick-ups and pieces, allocates no memory on the game's thread after its first frame
// (which loads it). The frame the level ends in is left out: it writes the stored settings, where a
// key written for the first time is a new entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sstream>
#include <vector>

#include "core/level/MissionController.h"
#include "play_session.h"
#include "tests/support/test_support.h"

namespace {
thread_local bool tCounting = false;  // only the game's thread, and only inside the frames looked at
thread_local long tAllocations = 0;
}  // namespace

// These replace the global operators, so free() does get what malloc() gave; g++ 12 at -O2 cannot see
// that through the inlining and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (tCounting) ++tAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class LevelAllocations : public ::testing::TestWithParam<int> {};

TEST_P(LevelAllocations, PlayAfterTheFirstFrameAllocatesNothing) {
    bw::test::TempDir dir;
    PlaySession play(dir.str());
    ASSERT_TRUE(play.start(GetParam(), 0));
    bw::Engine& e = play.engine();
    e.stepFrames(1);
    ASSERT_TRUE(MissionController::max);
    const double until = e.time().time + MissionController::max->missionValue + 30.0;
    struct Frame {
        double time;
        long allocations;
    };
    std::vector<Frame> allocating;
    allocating.reserve(4096);
    LevelSummary s = LevelRun::summary();
    while (s.result == "running" && e.time().time < until) {
        tAllocations = 0;
        tCounting = true;
        e.stepFrames(1);
        tCounting = false;
        s = LevelRun::summary();
        if (tAllocations > 0 && s.result == "running") allocating.push_back({e.time().time, tAllocations});
    }
    EXPECT_EQ(s.result, "completed");
    std::ostringstream where;
    for (const Frame& f : allocating) where << " " << f.allocations << " at " << f.time << " s;";
    EXPECT_TRUE(allocating.empty()) << "frames that allocated:" << where.str();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelAllocations, ::testing::Range(0, 12),
                         [](const auto& c) { return levelName(c.param); });

}  // namespace
