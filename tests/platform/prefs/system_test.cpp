// The engine system commits the stored settings at the end of every frame that changed them.
#include "full_disk.h"
#include "prefs_fixture.h"

using namespace bw;

namespace {

struct CoinCounter : Component {
    int perFrame = 5;  // coins added each frame
    void Update() override {
        Prefs& p = engine().system<PrefsSystem>()->prefs();
        p.SetInt("TotalCoins", p.GetInt("TotalCoins") + perFrame);
    }
};

struct PrefsSystemTest : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<Prefs> openOther() {
        Log quiet;
        return Prefs::open(dir.str(), quiet);
    }
};

TEST_F(PrefsSystemTest, ChangesAreCommittedAtTheEndOfTheFrame) {
    Engine engine;
    Prefs& prefs = PrefsSystem::install(engine, dir.str()).prefs();
    EXPECT_EQ(engine.system<PrefsSystem>(), &*engine.system<PrefsSystem>());

    prefs.SetInt("TotalUnlockedLevels", 3);
    EXPECT_FALSE(openOther()->HasKey("TotalUnlockedLevels"));
    engine.stepFrames(1);
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(openOther()->GetInt("TotalUnlockedLevels"), 3);

    // Written from a component's every-frame hook: on disk as soon as the frame ends.
    engine.CreateObject("Counter")->AddComponent<CoinCounter>();
    engine.stepFrames(1);
    EXPECT_EQ(openOther()->GetInt("TotalCoins"), 5);
    engine.stepFrames(3);
    EXPECT_EQ(openOther()->GetInt("TotalCoins"), 20);
}

TEST_F(PrefsSystemTest, ChangesAreCommittedWhenTheEngineShutsDown) {
    {
        Engine engine;
        PrefsSystem::install(engine, dir.str()).prefs().SetString("IsRated", "true");
    }
    EXPECT_EQ(openOther()->GetString("IsRated"), "true");
}

// A failing commit is tried again about once a second, not every frame (each try can wait out
// another program's lock), and what waited in memory is written once saving works again.
TEST_F(PrefsSystemTest, AFailingCommitIsRetriedNowAndThenNotEveryFrame) {
    test::FullDisk disk;
    Engine engine;
    PrefsSystem::install(engine, dir.str());
    engine.CreateObject("Counter")->AddComponent<CoinCounter>();
    engine.stepFrames(1);
    disk.setFull(true);
    const uint64_t frames = 4 * PrefsSystem::kRetryFrames;
    engine.stepFrames(static_cast<int>(frames));
    EXPECT_GE(disk.refusals(), 3);
    EXPECT_LE(disk.refusals(), 12) << "one try a second, not " << frames;
    disk.setFull(false);
    engine.stepFrames(static_cast<int>(PrefsSystem::kRetryFrames) + 1);
    EXPECT_EQ(openOther()->GetInt("TotalCoins"),
              5 * static_cast<int>(frames + PrefsSystem::kRetryFrames + 2));
    EXPECT_FALSE(engine.system<PrefsSystem>()->prefs().dirty());
}

}  // namespace
