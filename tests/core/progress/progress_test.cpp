// Progress keys and the current selection on the stored settings.
#include <gtest/gtest.h>

#include "core/progress/GameEnum.h"
#include "core/GameStatics.h"
#include "core/progress/LevelInfo.h"
#include "core/progress/PlayerPrefs.h"
#include "platform/prefs/prefs.h"
#include "tests/support/test_support.h"

namespace {

struct ProgressTest : ::testing::Test {
    bw::test::TempDir dir;
    bw::Engine engine;
    std::unique_ptr<bw::Prefs> prefs;
    void SetUp() override {
        resetGameStatics();
        prefs = bw::Prefs::open(dir.str(), engine.log());
        PlayerPrefs::bind(prefs.get());
    }
    void TearDown() override {
        PlayerPrefs::bind(nullptr);
        resetGameStatics();
    }
};

TEST_F(ProgressTest, FreshInstallDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins), 0);
    EXPECT_EQ(GameEnum::CurrentCar(), 0);
    EXPECT_EQ(GameEnum::current_Level(), 1) << "only this property defaults to 1";
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::SelectedLevel, 0), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(GameEnum::TotalUnlockedLevels));
    EXPECT_FALSE(PlayerPrefs::HasKey(GameEnum::QualityKey));
    EXPECT_FALSE(GameEnum::fromGameOver);
    EXPECT_TRUE(GameEnum::isBusOwned(0));
    EXPECT_FALSE(GameEnum::isBusOwned(1));
}

TEST_F(ProgressTest, KeyNamesAreTheStoredOnes) {
    EXPECT_EQ(GameEnum::selectedCar, "Selected_Car");
    EXPECT_EQ(GameEnum::TotalCoins, "TotalCoins");
    EXPECT_EQ(GameEnum::SelectedLevel, "CurrentLevel");
    EXPECT_EQ(GameEnum::TotalUnlockedLevels, "TotalUnlockedLevels");
    EXPECT_EQ(GameEnum::QualityKey, "QualityNew");
}

TEST_F(ProgressTest, OwnershipIsThePresenceOfTheKeyAlone) {
    PlayerPrefs::SetInt("3", 0);
    EXPECT_TRUE(GameEnum::isBusOwned(3));
    PlayerPrefs::SetString("4", "anything");
    EXPECT_TRUE(GameEnum::isBusOwned(4));
    EXPECT_FALSE(GameEnum::isBusOwned(-1));
}

TEST_F(ProgressTest, SelectionSurvivesAReopen) {
    GameEnum::CurrentCar(5);
    GameEnum::current_Level(7);
    prefs->Save();
    auto again = bw::Prefs::open(dir.str(), engine.log());
    EXPECT_EQ(again->GetInt("Selected_Car"), 5);
    EXPECT_EQ(again->GetInt("CurrentLevel"), 7);
}

TEST(LevelInfoTest, RewardOfALevelWithoutAnEntryIsZero) {
    LevelInfo info;
    info.rewards = {100, 150};
    int coins = -1;
    EXPECT_TRUE(info.rewardFor(1, coins));
    EXPECT_EQ(coins, 150);
    EXPECT_FALSE(info.rewardFor(2, coins));
    EXPECT_EQ(coins, 0);
    EXPECT_FALSE(info.rewardFor(-1, coins));
}

}  // namespace
