// Progress keys and the current selection on the stored settings.
#include <gtest/gtest.h>

#include "core/progress/GameEnum.h"
#include "core/GameStatics.h"
#include "core/progress/LevelInfo.h"
#include "core/progress/PlayerPrefs.h"
#include "platform/prefs/prefs.h"
#include "tests/support/test_support.h"

namespace {

// Each test opens a store in its own temporary directory and binds it to the static PlayerPrefs,
// through which GameEnum reads and writes progress. The statics are reset before and after, so no
// selection leaks from one test into the next. The tests of LevelInfo and of coin arithmetic work
// on plain values and use no store.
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
        // Unbinding comes before the fixture destroys prefs, so the static PlayerPrefs is not left
        // pointing at a dead store.
        PlayerPrefs::bind(nullptr);
        resetGameStatics();
    }
};

TEST_F(ProgressTest, FreshInstallDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins), 0);
    EXPECT_EQ(GameEnum::CurrentCar(), 0);
    // The property and SelectedLevel share the stored key "CurrentLevel", so with nothing stored
    // the same key reads as 1 here and as 0 with the explicit default below.
    EXPECT_EQ(GameEnum::current_Level(), 1) << "only this property defaults to 1";
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::SelectedLevel, 0), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(GameEnum::TotalUnlockedLevels));
    EXPECT_FALSE(PlayerPrefs::HasKey(GameEnum::QualityKey));
    EXPECT_FALSE(GameEnum::fromGameOver);
    // Bus 0 is owned with nothing stored; bus 1 needs its key.
    EXPECT_TRUE(GameEnum::isBusOwned(0));
    EXPECT_FALSE(GameEnum::isBusOwned(1));
}

TEST_F(ProgressTest, KeyNamesAreTheStoredOnes) {
    EXPECT_EQ(GameEnum::selectedCar, "Selected_Car");
    EXPECT_EQ(GameEnum::TotalCoins, "TotalCoins");
    // The stored string differs from the member's name. Changing either side of such a pair would
    // leave progress already saved under the old key unread.
    EXPECT_EQ(GameEnum::SelectedLevel, "CurrentLevel");
    EXPECT_EQ(GameEnum::TotalUnlockedLevels, "TotalUnlockedLevels");
    EXPECT_EQ(GameEnum::QualityKey, "QualityNew");
}

TEST_F(ProgressTest, OwnershipIsThePresenceOfTheKeyAlone) {
    // The key is the bus number as text, and even a value of 0 counts as owned.
    PlayerPrefs::SetInt("3", 0);
    EXPECT_TRUE(GameEnum::isBusOwned(3));
    PlayerPrefs::SetString("4", "anything");
    EXPECT_TRUE(GameEnum::isBusOwned(4));
    EXPECT_FALSE(GameEnum::isBusOwned(-1));
}

TEST_F(ProgressTest, SelectionSurvivesAReopen) {
    GameEnum::CurrentCar(5);
    GameEnum::current_Level(7);
    // The second store reads the same directory while the first is still open, so the values must
    // have been written out by now.
    prefs->Save();
    auto again = bw::Prefs::open(dir.str(), engine.log());
    EXPECT_EQ(again->GetInt("Selected_Car"), 5);
    EXPECT_EQ(again->GetInt("CurrentLevel"), 7);
}

TEST(LevelInfoTest, RewardOfALevelWithoutAnEntryIsZero) {
    LevelInfo info;
    info.rewards = {100, 150};
    // The starting value of -1 is no valid reward, so the checks show that rewardFor writes the
    // result even when it fails.
    int coins = -1;
    EXPECT_TRUE(info.rewardFor(1, coins));
    EXPECT_EQ(coins, 150);
    EXPECT_FALSE(info.rewardFor(2, coins));
    EXPECT_EQ(coins, 0);
    EXPECT_FALSE(info.rewardFor(-1, coins));
}

// Coin arithmetic saturates: no reward wraps the balance negative, no price takes it below 0.
TEST(CoinArithmetic, SaturatesAtZeroAndTheCeiling) {
    constexpr int kMax = GameEnum::kMaxCoins;
    struct Case {
        int balance;
        // The amount is wider than int so that a sum such as 5 + 9000000000 can be formed and
        // capped rather than wrapped.
        long long amount;
        int expected;
    };
    const Case cases[] = {
        {100, 50, 150},          {kMax - 50, 200, kMax}, {kMax, 1, kMax},
        {2147483600, 100, kMax},  // wrapped past the int maximum before
        {30, -100, 0},           {0, -2147483648LL, 0},  {5, 9000000000LL, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameEnum::addCoins(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
    }
}

// What the store holds is brought into range once, at launch, and each change is reported.
TEST_F(ProgressTest, StoredProgressIsClampedToItsRange) {
    struct Case {
        const std::string& key;
        int stored;
        int expected;
    };
    // Unlocked levels are a count from 1 to 12, while the selected level is an index from 0 to 11.
    // The rows try the limits themselves, which must stay unreported, and values beyond them.
    const Case cases[] = {
        {GameEnum::TotalUnlockedLevels, 13, 12},
        {GameEnum::TotalUnlockedLevels, -5, 1},
        {GameEnum::TotalUnlockedLevels, 0, 1},
        {GameEnum::TotalUnlockedLevels, 12, 12},
        {GameEnum::TotalUnlockedLevels, 1, 1},
        {GameEnum::TotalCoins, -40, 0},
        {GameEnum::TotalCoins, 2147483647, GameEnum::kMaxCoins},
        {GameEnum::TotalCoins, 0, 0},
        {GameEnum::TotalCoins, 999999999, 999999999},
        {GameEnum::SelectedLevel, 99, 11},
        {GameEnum::SelectedLevel, -1, 0},
        {GameEnum::SelectedLevel, 11, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + std::to_string(c.stored));
        // Only the key under test is present, so the list of changes can hold one entry at most.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.key, c.stored);
        auto changed = GameEnum::clampStoredProgress();
        // The default of -999 matches no expected value, so a key that was lost would not pass for
        // a clamped one.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -999), c.expected);
        ASSERT_EQ(changed.size(), c.stored == c.expected ? 0u : 1u);
        if (!changed.empty()) {
            EXPECT_NE(changed[0].find(c.key), std::string::npos) << changed[0];
        }
    }
    // Missing keys stay missing, and a key of another type is left to read as its default.
    PlayerPrefs::DeleteAll();
    // Text under a number's key is neither reported nor overwritten.
    PlayerPrefs::SetString(GameEnum::TotalCoins, "lots");
    EXPECT_TRUE(GameEnum::clampStoredProgress().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(GameEnum::TotalUnlockedLevels));
    EXPECT_EQ(PlayerPrefs::GetString(GameEnum::TotalCoins), "lots");
}

}  // namespace
