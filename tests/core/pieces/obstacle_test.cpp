// Moving obstacles: the pendulum, the ram, the turning piece and the spring platform.
#include <algorithm>
#include <cmath>

#include "core/level/M_GameManager.h"
#include "core/pieces/ObstacleController.h"
#include "pieces_fixture.h"

namespace {

using bw::Vec3;

// One obstacle at a time is hung under a parent that stands away from the origin, the engine is
// stepped, and the component's own counters are compared with its transform. The pendulum, the ram
// and the spring platform are checked by counting frames, the turning piece by elapsed time.
// M_GameManager::PlayerCarAlive is a static shared with the obstacles: make() sets it so that they
// move, and two tests clear it to see them hold still.
struct ObstacleTest : PiecesTest {
    ObstacleController* make(obstacleType type) {
        auto* parent = engine.CreateObject("Course");
        parent->transform().setPosition({5, 2, 0});
        auto* o = engine.CreateObject("Obstacle", &parent->transform());
        auto* c = o->AddComponent<ObstacleController>();
        // The type is set after the component is added but before any frame is stepped, so the
        // first step already moves the right kind of obstacle.
        c->_obstacleType = type;
        M_GameManager::PlayerCarAlive = true;
        return c;
    }
};

TEST_F(ObstacleTest, PendulumReachesSeventyThenSwingsBetweenSixtyNineAndMinusSeventy) {
    auto* c = make(obstacleType::hang);
    struct Step {
        int frames;  // more frames from the last row
        int z;       // zRotation after them, degrees
        bool down;   // isHangReached
    } steps[] = {
        {1, 1, false},    {68, 69, false},   // one degree a frame upwards
        {1, 69, true},                       // the frame that reaches 70 already steps down
        {1, 68, true},    {137, -69, true},  // one degree a frame downwards
        {1, -70, false},                     // the frame that reaches -70 clears the flag ...
        {1, -69, false},                     // ... and the next frame climbs again
        {138, 69, false}, {1, 69, true},     // 70 again, stepped down within the frame
    };
    // The rows run on from one another: 1 + 68 frames climb to 69, the 70th touches 70 and falls
    // back to 69, and 1 + 137 more lead down to -69.
    for (auto s : steps) {
        engine.stepFrames(s.frames);
        EXPECT_EQ(c->zRotation, s.z);
        EXPECT_EQ(c->isHangReached, s.down);
    }
    int lo = 0, hi = 0;
    // One full swing takes 279 frames, so 1000 frames hold more than three of them.
    for (int i = 0; i < 1000; ++i) {
        engine.stepFrames(1);
        lo = std::min(lo, c->zRotation);
        hi = std::max(hi, c->zRotation);
        Vec3 e = c->transform().eulerAngles();
        // Euler angles may read from 0 to 360, so 290 is turned into -70 before it is compared
        // with the signed counter.
        float z = e.z > 180 ? e.z - 360 : e.z;
        ASSERT_NEAR(z, static_cast<float>(c->zRotation), 1e-2f) << "world rotation (0, 0, zRotation)";
        ASSERT_NEAR(e.x, 0.0f, 1e-3f);
    }
    EXPECT_EQ(lo, -70);
    // 70 is touched only inside a frame and is never left standing after one, so the highest value
    // seen is 69.
    EXPECT_EQ(hi, 69);

    M_GameManager::PlayerCarAlive = false;
    int held = c->zRotation;
    engine.stepFrames(50);
    EXPECT_EQ(c->zRotation, held) << "stops where it is once the bus is out of play";
}

TEST_F(ObstacleTest, RamAndSpringPlatformStepAFixedAmountPerFrame) {
    struct Case {
        obstacleType type;
        float up, down, top;  // m per frame, m per frame, m
    } cases[] = {
        {obstacleType::vertical, 0.001f, 0.001f, 0.1f},
        {obstacleType::SpringPlatform, 0.3f, 0.05f, 2.0f},
    };
    for (auto c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The reset has to come before make(), which sets PlayerCarAlive for the new obstacle.
        resetGameStatics();
        auto* o = make(c.type);
        float hi = 0, lo = 1e9f;
        bool wentDown = false, cameUp = false;
        float prev = 0;
        // The ram needs about 200 frames for one trip up and down and the platform about 50, so
        // both turn several times.
        for (int i = 0; i < 600; ++i) {
            engine.stepFrames(1);
            float y = o->yPosition;
            float d = y - prev;
            bool rise = std::fabs(d - c.up) < 1e-4f, fall = std::fabs(d + c.down) < 1e-4f;
            // On its turning frame the platform moves 0.3 - 0.05 = 0.25 m and the ram 0.001 -
            // 0.001 = 0.
            bool turn = std::fabs(d - (c.up - c.down)) < 1e-4f;  // up and already down in one frame
            EXPECT_TRUE(rise || fall || turn) << "frame " << i << " moved " << d;
            wentDown = wentDown || fall;
            cameUp = cameUp || (rise && wentDown);
            hi = std::max(hi, y);
            lo = std::min(lo, y);
            EXPECT_EQ(o->transform().localPosition(), Vec3(0, y, 0));
            prev = y;
        }
        EXPECT_TRUE(wentDown && cameUp) << "goes up and down for ever";
        // The top is a threshold, not a hard stop: the platform may stand at up to 2 + 0.3 - 0.05
        // = 2.25 m.
        EXPECT_LE(hi, c.top + c.up - c.down + 1e-4f) << "the turning frame already steps down";
        EXPECT_GE(hi, c.top - c.down - 1e-4f);
        // The piece must come back to 0 or below, but by less than one downward step.
        EXPECT_LE(lo, 1e-4f);
        EXPECT_GT(lo, -c.down - 1e-4f);
        engine.DestroyImmediate(engine.Find("Course"));
    }
}

TEST_F(ObstacleTest, StepsFollowTheFrameRateNotTheClock) {
    auto* c = make(obstacleType::vertical);
    engine.time().targetFrameRate = 30;
    // At 30 frames a second one second gives 30 steps of 0.001 m; a piece driven by the clock
    // would have reached 0.060 m.
    engine.stepSeconds(1.0);
    EXPECT_NEAR(c->yPosition, 0.030f, 1e-4f) << "30 frames, not 60";
}

TEST_F(ObstacleTest, TurningPieceTurnsAboutItsOwnUpAxisByRotateSpeed) {
    auto* c = make(obstacleType::rotateObject);
    c->rotateSpeed = 45;
    // The tilt sets the piece's own up axis apart from the world's, so a turn about the wrong axis
    // would move up.x away from -1.
    c->transform().setLocalEulerAngles({0, 0, 90});  // own up is the world's -x
    engine.stepSeconds(2.0);
    Vec3 up = c->transform().up();
    EXPECT_NEAR(up.x, -1.0f, 1e-3f) << "turning about its own up keeps that axis";
    // Forward starts along the world's z, so a turn of 45 * 2 = 90 degrees about the x axis leaves
    // it no z part.
    Vec3 fwd = c->transform().forward();
    EXPECT_NEAR(fwd.z, 0.0f, 2e-2f) << "90 degrees in 2 s";
    EXPECT_EQ(c->transform().localPosition(), Vec3()) << "does not move";
    M_GameManager::PlayerCarAlive = false;
    bw::Quat held = c->transform().rotation();
    engine.stepSeconds(1.0);
    EXPECT_EQ(c->transform().rotation(), held);
}

}  // namespace
