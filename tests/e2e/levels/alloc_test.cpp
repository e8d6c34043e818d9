// Steady play builds nothing: every level, driven start to finish by the autopilot with its AI cars,
// pedestrians, pick-ups and pieces, allocates no memory on the game's thread after its first frame
// (which loads it) and the arrival of its recordings, up to and with the frame the level ends in (which
// writes stored settings a fresh player has never had).
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/level/MissionController.h"
#include "platform/services/services.h"
#include "play_session.h"
#include "tests/support/alloc_count.h"
#include "tests/support/test_support.h"

namespace {

class LevelAllocations : public ::testing::TestWithParam<int> {};

TEST_P(LevelAllocations, PlayAfterTheFirstFrameAllocatesNothing) {
    bw::test::TempDir dir;
    PlaySession play(dir.str());
    ASSERT_TRUE(play.start(GetParam(), 0));
    bw::Engine& e = play.engine();
    e.stepFrames(1);
    // A play scene opened on its own asks for the level's recordings again: they arrive as part of
    // loading, before play is looked at.
    e.system<bw::ServicesSystem>()->http().waitIdle(20.0);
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
        const long made = bw::test::allocationsOn([&] { e.stepFrames(1); });  // the game's thread only
        s = LevelRun::summary();
        if (made > 0) allocating.push_back({e.time().time, made});
    }
    EXPECT_EQ(s.result, "completed");
    std::ostringstream where;
    for (const Frame& f : allocating) where << " " << f.allocations << " at " << f.time << " s;";
    EXPECT_TRUE(allocating.empty()) << "frames that allocated:" << where.str();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelAllocations, ::testing::Range(0, 12),
                         [](const auto& c) { return levelName(c.param); });

}  // namespace
