// Values, types, defaults and deletions, in memory and after the store is opened again.
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include "full_disk.h"
#include "prefs_fixture.h"

using namespace bw;
using namespace std::string_literals;
using namespace std::string_view_literals;
using bw::test::PrefsTest;

namespace {

// What one key reads as, asked for with the defaults -1, -1.5 and "def".
struct Reads {
    // An int read that falls back shows as -1, so a case must not store -1 as its own value, or a
    // lost value would look like a kept one.
    int i;
    float f;
    std::string s;
    bool has;
};

// Asks for the same key as all three types, so a value showing up under a second type is caught as
// well as a wrong one.
void expectReads(const Prefs& p, std::string_view key, const Reads& want, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(p.GetInt(key, -1), want.i);
    // Compared as bits, so that 0.0 and -0.0 count as different and a NaN could match itself.
    EXPECT_EQ(std::bit_cast<uint32_t>(p.GetFloat(key, -1.5f)), std::bit_cast<uint32_t>(want.f))
        << p.GetFloat(key, -1.5f) << " vs " << want.f;
    EXPECT_EQ(p.GetString(key, "def"), want.s);
    EXPECT_EQ(p.HasKey(key), want.has);
}

struct TypeCase {
    const char* name;
    std::function<void(Prefs&)> set;
    Reads want;
};

// Each case works on the single key "k" and is checked twice, before and after a trip through the
// file. With SetFloat("k", 3.0f), GetInt falls back to -1 and GetString to "def", while GetFloat
// gives 3.0 and HasKey is true: a key of another type exists but is not converted.
TEST_F(PrefsTest, AKeyHoldsOneTypeAndReadsAsAnotherGiveTheDefault) {
    const TypeCase cases[] = {
        {"missing", [](Prefs&) {}, {-1, -1.5f, "def", false}},
        {"int", [](Prefs& p) { p.SetInt("k", 7); }, {7, -1.5f, "def", true}},
        {"float 3.0 is no int", [](Prefs& p) { p.SetFloat("k", 3.0f); }, {-1, 3.0f, "def", true}},
        {"string of digits is no int", [](Prefs& p) { p.SetString("k", "5"); }, {-1, -1.5f, "5", true}},
        {"int replaced by float",
         [](Prefs& p) { p.SetInt("k", 4), p.SetFloat("k", 0.25f); },
         {-1, 0.25f, "def", true}},
        {"float replaced by string",
         [](Prefs& p) { p.SetFloat("k", 1), p.SetString("k", "x"); },
         {-1, -1.5f, "x", true}},
        {"string replaced by int",
         [](Prefs& p) { p.SetString("k", "x"), p.SetInt("k", 0); },
         {0, -1.5f, "def", true}},
        {"int set twice", [](Prefs& p) { p.SetInt("k", 1), p.SetInt("k", 2); }, {2, -1.5f, "def", true}},
        {"deleted", [](Prefs& p) { p.SetInt("k", 1), p.DeleteKey("k"); }, {-1, -1.5f, "def", false}},
        {"int extremes",
         [](Prefs& p) { p.SetInt("k", std::numeric_limits<int>::min()); },
         {std::numeric_limits<int>::min(), -1.5f, "def", true}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->DeleteAll();
        // Committed at once, so that the case starts from an empty file and its changes are not
        // mixed with a pending clear.
        prefs->Save();
        c.set(*prefs);
        expectReads(*prefs, "k", c.want, "in memory");
        prefs->Save();
        // reopen() replaces the fixture's store, so the next round of the loop goes on with the
        // new one, and references to the old one are dead.
        expectReads(reopen(), "k", c.want, "after reopening");
    }
}

TEST_F(PrefsTest, DefaultsWithoutArgumentsAreZeroAndEmpty) {
    EXPECT_EQ(prefs->GetInt("nothing"), 0);
    EXPECT_EQ(prefs->GetFloat("nothing"), 0.0f);
    EXPECT_EQ(prefs->GetString("nothing"), "");
    EXPECT_FALSE(prefs->HasKey("nothing"));
    // Falling back to a default must not store that default, or reading alone would cause a
    // commit.
    EXPECT_FALSE(prefs->dirty());
}

TEST_F(PrefsTest, ValuesSurviveReopeningExactly) {
    const float floats[] = {0.1f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (size_t i = 0; i < std::size(floats); ++i) prefs->SetFloat("f" + std::to_string(i), floats[i]);
    // Kept out of the list because SQLite turns a NaN bound as a double into NULL, and because
    // only its being a NaN is asked for below, not its exact bits.
    prefs->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs->SetInt("max", std::numeric_limits<int>::max());
    prefs->SetInt("min", std::numeric_limits<int>::min());
    ASSERT_TRUE(prefs->Save());

    Prefs& p = reopen();
    // The default 9 is not among the stored values, so a key lost on the way cannot pass as one
    // that was kept.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(p.GetFloat("f" + std::to_string(i), 9)),
                  std::bit_cast<uint32_t>(floats[i]))
            << floats[i];
    EXPECT_TRUE(std::isnan(p.GetFloat("nan", 9)));
    // The key exists but holds a float, so even after reopening the int read gives its default.
    EXPECT_EQ(p.GetInt("nan", 9), 9);
    EXPECT_EQ(p.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(p.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_FALSE(log.contains("stored settings"));
}

TEST_F(PrefsTest, UnicodeEmptyAndAwkwardKeysAndValuesRoundTrip) {
    // The s suffix keeps the zero byte inside a string. Without it "nul\0inside" would end at
    // "nul" and become the same key as the one after it.
    const std::pair<std::string, std::string> items[] = {
        {"", "value of the empty key"},
        {"empty value", ""},
        {"Münzen", "ü – ✓"},
        {"バスの色", "赤"},
        {"bus 🚌", "🚌🚌"},
        {"'; DROP TABLE prefs; --", "\"quoted\" 'and' ?1 :name"},
        {"nul\0inside"s, "a\0b"s},
        {"nul", "no nul"},  // must not collide with the key above
        {"long", std::string(100000, 'z')},
    };
    for (auto& [k, v] : items) prefs->SetString(k, v);
    ASSERT_TRUE(prefs->Save());
    Prefs& p = reopen();
    // If a zero byte cut a key short on its way to the file, two of the nine keys would merge and
    // the size would be 8.
    EXPECT_EQ(p.size(), std::size(items));
    for (auto& [k, v] : items) {
        EXPECT_TRUE(p.HasKey(k)) << k;
        // The default differs from the stored texts, so the empty value read back as "" is told
        // apart from a missing key.
        EXPECT_EQ(p.GetString(k, "missing"), v) << k;
    }
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    prefs->SetInt("TotalCoins", 500);
    prefs->SetString("IsRated", "true");
    prefs->SetFloat("volume", 0.5f);
    prefs->Save();
    EXPECT_TRUE(prefs->HasKey("IsRated"));

    prefs->DeleteKey("IsRated");
    EXPECT_FALSE(prefs->HasKey("IsRated"));
    EXPECT_EQ(prefs->GetString("IsRated", "false"), "false");
    prefs->Save();
    EXPECT_FALSE(reopen().HasKey("IsRated"));
    // prefs is already the reopened store here, so this shows that the deletion took only its own
    // key out of the file.
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 500);

    prefs->DeleteKey("never set");
    // Deleting a key that is not there changes nothing, so there must be nothing to commit.
    EXPECT_FALSE(prefs->dirty());

    prefs->DeleteAll();
    EXPECT_EQ(prefs->size(), 0u);
    EXPECT_FALSE(prefs->HasKey("TotalCoins"));
    prefs->Save();
    EXPECT_EQ(reopen().size(), 0u);
}

// Changes made between two saves end up on disk in their last state, whatever their order.
TEST_F(PrefsTest, PendingChangesReachTheFileInTheirLastState) {
    struct Case {
        const char* name;
        std::function<void(Prefs&)> ops;
        std::optional<int> a;  // "a" after saving and reopening; the saved state before is a=1, b=1
        bool b;
    };
    // For "delete all then set", the file starts with a=1 and b=1 and must end with a=3 and no b.
    // The clearing therefore has to reach the file before the new value: the other way round would
    // lose a, and dropping the clear would leave b behind.
    const Case cases[] = {
        {"delete then set", [](Prefs& p) { p.DeleteKey("a"), p.SetInt("a", 2); }, 2, true},
        {"set then delete", [](Prefs& p) { p.SetInt("a", 2), p.DeleteKey("a"); }, std::nullopt, true},
        {"delete, set, delete", [](Prefs& p) { p.DeleteKey("a"), p.SetInt("a", 2), p.DeleteKey("a"); },
         std::nullopt, true},
        {"delete all then set", [](Prefs& p) { p.DeleteAll(), p.SetInt("a", 3); }, 3, false},
        {"set then delete all", [](Prefs& p) { p.SetInt("a", 3), p.DeleteAll(); }, std::nullopt, false},
        {"delete all, set, delete", [](Prefs& p) { p.DeleteAll(), p.SetInt("a", 3), p.DeleteKey("a"); },
         std::nullopt, false},
        {"new key set then deleted", [](Prefs& p) { p.SetInt("c", 3), p.DeleteKey("c"); }, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->DeleteAll();
        prefs->SetInt("a", 1);
        prefs->SetInt("b", 1);
        ASSERT_TRUE(prefs->Save());
        // The operations of a case run without a Save between them, so they are pending together
        // and go out with the one Save that follows.
        c.ops(*prefs);
        ASSERT_TRUE(prefs->Save());
        Prefs& p = reopen();
        EXPECT_EQ(p.HasKey("a"), c.a.has_value());
        if (c.a) {
            EXPECT_EQ(p.GetInt("a"), *c.a);
        }
        EXPECT_EQ(p.HasKey("b"), c.b);
        EXPECT_FALSE(p.HasKey("c"));
    }
}

TEST_F(PrefsTest, SaveWithNothingChangedWritesNothing) {
    prefs->SetInt("TotalCoins", 10);
    EXPECT_TRUE(prefs->dirty());
    ASSERT_TRUE(prefs->Save());
    EXPECT_FALSE(prefs->dirty());

    // Both files are read because in WAL mode a commit lands in the -wal first and may leave the
    // main file untouched until a checkpoint.
    auto snapshot = [&] { return test::readFile(dbPath()) + "|" + test::readFile(dbPath() + "-wal"); };
    const std::string before = snapshot();
    // An empty or missing -wal would make the comparisons below say little, since readFile gives
    // an empty string for a file it cannot open.
    ASSERT_FALSE(test::readFile(dbPath() + "-wal").empty());
    EXPECT_TRUE(prefs->Save());
    prefs->SetInt("TotalCoins", 10);  // the value it already holds
    EXPECT_FALSE(prefs->dirty());
    prefs->Save();
    EXPECT_EQ(snapshot(), before);

    prefs->SetInt("TotalCoins", 11);
    prefs->Save();
    // Shows that the snapshot does notice a real commit, without which the equality above would
    // prove nothing.
    EXPECT_NE(snapshot(), before);
}

TEST_F(PrefsTest, ChangesPendingAtCloseAreCommitted) {
    prefs->SetInt("CurrentLevel", 4);
    prefs->SetString("IsGotWelcomeGift", "true");
    Prefs& p = reopen();  // closes without a Save
    EXPECT_EQ(p.GetInt("CurrentLevel"), 4);
    EXPECT_EQ(p.GetString("IsGotWelcomeGift"), "true");
}

TEST_F(PrefsTest, SavedValuesAreVisibleToASecondOpenAndUnsavedOnesAreNot) {
    prefs->SetInt("saved", 1);
    prefs->Save();
    prefs->SetInt("pending", 2);
    // Unlike reopen(), this leaves the first store open, so its pending change is not committed by
    // closing.
    auto other = openStore();
    EXPECT_EQ(other->GetInt("saved"), 1);
    EXPECT_FALSE(other->HasKey("pending"));
}

// Another program holding the write lock makes commits fail; nothing may be lost meanwhile.
// A commit that fails keeps every change in memory, says why, and leaves the file as the last
// successful commit made it (what a restart would read).
TEST_F(PrefsTest, AFailedSaveKeepsTheChangesAndTheNextSaveWritesThem) {
    test::FullDisk disk;  // passes everything through until it is made full
    reopen();             // so that the store's files go through it
    sqlite3* other = nullptr;
    // set(true) brings the trouble about and set(false) ends it. The text in says must equal
    // saveError() exactly and also appear in the log.
    struct Cause {
        const char* name;
        const char* says;
        std::function<void(bool)> set;
    };
    const Cause causes[] = {
        {"another program holds the write lock", "database is locked",
         [&](bool on) {
             if (on) {
                 ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
                 // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would take it
                 // only at the first write and block nobody. The connection lives outside the
                 // lambda because it has to hold the lock until the call with false.
                 ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
             } else {
                 ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
                 sqlite3_close(other);
             }
         }},
        {"the disk is full", "disk full", [&](bool on) { disk.setFull(on); }},
    };
    for (const Cause& c : causes) {
        SCOPED_TRACE(c.name);
        prefs->DeleteAll();
        prefs->SetInt("TotalCoins", 100);
        ASSERT_TRUE(prefs->Save());
        // Drops the lines of the round before, so that the count of one below belongs to this
        // cause alone.
        log.lines.clear();

        c.set(true);
        prefs->SetInt("TotalCoins", 250);
        prefs->SetString("1", "owned");
        prefs->DeleteKey("none");
        EXPECT_FALSE(prefs->Save());
        EXPECT_FALSE(prefs->Save());
        EXPECT_TRUE(prefs->dirty());
        EXPECT_EQ(prefs->GetInt("TotalCoins"), 250);
        // The two reads part here: memory holds the new 250 while the last successful commit still
        // says 100.
        EXPECT_EQ(prefs->committedInt("TotalCoins"), 100);
        EXPECT_EQ(prefs->committedInt("1", -1), -1);
        EXPECT_EQ(prefs->saveError(), c.says);
        EXPECT_EQ(log.count("cannot save to " + dbPath()), 1u);  // once per run of failures, not per frame
        EXPECT_TRUE(log.contains(c.says));

        c.set(false);
        EXPECT_TRUE(prefs->Save());
        EXPECT_FALSE(prefs->dirty());
        EXPECT_EQ(prefs->saveError(), "");
        EXPECT_EQ(prefs->committedInt("TotalCoins"), 250);
        EXPECT_TRUE(log.contains("works again"));

        Prefs& p = reopen();
        EXPECT_EQ(p.GetInt("TotalCoins"), 250);
        EXPECT_EQ(p.GetString("1"), "owned");
    }
}

TEST_F(PrefsTest, TheWalFileStaysSmallOverManyCommits) {
    uintmax_t largest = 0;
    for (int frame = 0; frame < 5000; ++frame) {
        prefs->SetInt("frame", frame);
        // Twenty notes are rewritten in turn, so the notes hold only 4000 characters and a large
        // -wal comes from commits piling up. The text differs at each rewrite, as Save writes
        // nothing for an unchanged value: note0 is all 'a' at frame 0 and all 'u' at frame 20.
        prefs->SetString("note" + std::to_string(frame % 20),
                         std::string(200, static_cast<char>('a' + frame % 26)));
        ASSERT_TRUE(prefs->Save());
        // A sample each 50 commits, 100 in all; a short peak between two samples goes unseen.
        if (frame % 50 == 0) largest = std::max(largest, std::filesystem::file_size(dbPath() + "-wal"));
    }
    // SQLite's defaults let it reach about 4 MiB and never shrink it; ours keep it near 1 MiB.
    EXPECT_LT(largest, 1536u * 1024u);
    EXPECT_EQ(reopen().GetInt("frame"), 4999);
}

TEST_F(PrefsTest, OpeningMakesTheFolder) {
    // Neither "a" nor "b" exists yet, so more than one level has to be made.
    const std::string nested = (dir.path() / "a" / "b").string();
    auto p = Prefs::open(nested, engine.log());
    EXPECT_EQ(p->filePath(), nested + "/prefs.db");
    EXPECT_TRUE(std::filesystem::exists(p->filePath()));
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeThrowsAClearError) {
    test::writeFile(dir.path() / "plain-file", "x");
    // First a plain file stands where the folder should be, then one stands where its parent
    // should be.
    for (std::string bad :
         {(dir.path() / "plain-file").string(), (dir.path() / "plain-file" / "sub").string()}) {
        try {
            Prefs::open(bad, engine.log());
            // Reached only when open returned without throwing. It records the failure and lets
            // the loop go on to the other path.
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

// ---------------------------------------------------------------------------------------------

struct EnvGuard {
    std::string name;
    // Empty when the variable was not set at all, which differs from being set to "": the first is
    // unset again at the end, the second is put back as "".
    std::optional<std::string> old;
    explicit EnvGuard(std::string n) : name(std::move(n)) {
        // Copied into a string at once, because the pointer from getenv may not outlast a later
        // setenv.
        if (const char* v = std::getenv(name.c_str())) old = v;
    }
    ~EnvGuard() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    void set(const char* v) {
        if (v)
            setenv(name.c_str(), v, 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(DefaultDataDir, FollowsXdgDataHomeElseHome) {
    // Both variables are guarded before the first change, so the tests that run later in this
    // process get the real ones back.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    struct Case {
        const char* xdg;
        const char* home;
        const char* want;
    };
    // An absolute XDG_DATA_HOME wins; unset, empty or relative, it gives way to .local/share below
    // HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/brindlewick"},
        {nullptr, "/home/p", "/home/p/.local/share/brindlewick"},
        {"", "/home/p", "/home/p/.local/share/brindlewick"},
        {"relative/dir", "/home/p",
         "/home/p/.local/share/brindlewick"},  // the XDG rules ignore relative paths
    };
    for (const Case& c : cases) {
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(defaultDataDir(), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
