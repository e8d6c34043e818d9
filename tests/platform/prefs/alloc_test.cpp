// What writing the stored settings allocates in play: a level's end writes keys a fresh player has
// never had ("TotalCoins", "TotalUnlockedLevels"), and that must not reach the heap.
#include "tests/support/alloc_count.h"

#include <string>

#include "tests/platform/prefs/prefs_fixture.h"

using namespace bw;
using bw::test::PrefsTest;

namespace {

TEST_F(PrefsTest, NewKeysInPlayTakeNoAllocation) {
    struct Case {
        const char* what;
        void (*write)(Prefs&);
    };
    const Case cases[] = {
        {"a short new int key", [](Prefs& p) { p.SetInt("TotalCoins", 500); }},
        {"a new int key past the short-string size", [](Prefs& p) { p.SetInt("TotalUnlockedLevels", 3); }},
        {"a new float key", [](Prefs& p) { p.SetFloat("BestTimeOfTheLevelNumber11", 61.5f); }},
        {"an existing key again", [](Prefs& p) { p.SetInt("TotalCoins", 750); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bw::test::allocationsOn([&] { c.write(*prefs); }), 0);
    }
}

TEST_F(PrefsTest, KeysWrittenIntoSpareEntriesReadBackAfterAReopen) {
    // More keys than there are spare entries, and one longer than a spare's room: all are kept.
    const std::string longKey(80, 'k');
    for (int i = 0; i < 40; ++i) prefs->SetInt("LevelStars" + std::to_string(i), i);
    prefs->SetString(longKey, "long");
    ASSERT_TRUE(prefs->Save());
    Prefs& again = reopen();
    for (int i = 0; i < 40; ++i) EXPECT_EQ(again.GetInt("LevelStars" + std::to_string(i), -1), i) << i;
    EXPECT_EQ(again.GetString(longKey), "long");
    EXPECT_EQ(again.size(), 41u);
}

}  // namespace
