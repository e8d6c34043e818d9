// Every row carries a checksum, and a copy of the store is taken at each launch: a damaged row is
// restored from that copy (or recovered whole when only its key was hit), so at most the changes
// since the last launch are lost; a store damaged beyond its rows starts again from the copy.
#include <sqlite3.h>

#include <map>
#include <optional>
#include <variant>

#include "prefs_fixture.h"

using namespace bw;
namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, std::string>;

struct ChecksumTest : ::testing::Test {
    Engine engine;
    test::LogCapture log{engine};
    test::TempDir dir;
    fs::path db() const { return dir.path() / "prefs.db"; }
    fs::path copy() const { return dir.path() / "prefs.db.last-good"; }
    std::unique_ptr<Prefs> open() { return Prefs::open(dir.str(), engine.log()); }

    void clear() {
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        log.lines.clear();
    }
    // Two launches: the second one's copy holds what the first one saved; then changes since.
    void playTwoLaunches() {
        {
            auto p = open();
            p->SetInt("TotalCoins", 100);
            p->SetString("Motto", "keep left");
            p->SetString("Note", "old note");
            p->SetFloat("Volume", 0.25f);
        }
        auto p = open();
        p->SetInt("TotalCoins", 250);
        p->SetString("Note", "new note!");
        p->SetString("Newcomer", "since launch two");
    }
    // Replaces every occurrence of from in the rows of the closed store's file (stale copies in free
    // space too), but not in the schema text, where it stands quoted.
    void damage(const std::string& from, const std::string& to) {
        ASSERT_EQ(from.size(), to.size());
        std::string bytes = test::readFile(db());
        size_t hits = 0;
        for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) {
            if (at > 0 && bytes[at - 1] == '\'') continue;
            bytes.replace(at, from.size(), to);
            ++hits;
        }
        ASSERT_GT(hits, 0u) << from;
        test::writeFile(db(), bytes);
    }
    static std::optional<Value> valueOf(const Prefs& p, const std::string& key) {
        if (!p.HasKey(key)) return std::nullopt;
        const char* none = "\x01";
        if (std::string s = p.GetString(key, none); s != none) return s;
        if (int i = p.GetInt(key, -77777); i != -77777) return i;
        return p.GetFloat(key);
    }
};

struct RowDamage {
    const char* name;
    std::string from, to;                                // bytes replaced in the file
    const char* logged;                                  // how the repair is logged
    std::map<std::string, std::optional<Value>> expect;  // after the repair; nullopt: key gone
};

TEST_F(ChecksumTest, ADamagedRowIsRestoredAndAtMostTheChangesSinceTheLastLaunchAreLost) {
    const std::optional<Value> gone;
    const char* kRow = "failed the checksum";
    const char* kFile = "started from the copy taken at the last launch";
    const RowDamage cases[] = {
        {"a flipped byte in a key whose value changed since the last launch",
         "TotalCoins",
         "PotalCoins",
         kRow,
         {{"TotalCoins", 250}, {"PotalCoins", gone}, {"Note", "new note!"}}},
        {"a flipped byte in a value unchanged since the last launch",
         "keep left",
         "keep lefT",
         kRow,
         {{"Motto", "keep left"}, {"TotalCoins", 250}}},
        {"a flipped byte in a value changed since the last launch",
         "new note!",
         "new nose!",
         kRow,
         {{"Note", "old note"}, {"TotalCoins", 250}, {"Newcomer", "since launch two"}}},
        {"the value of a key new since the last launch",
         "since launch two",
         "since launch twO",
         kRow,
         {{"Newcomer", gone}, {"Motto", "keep left"}, {"Note", "new note!"}, {"TotalCoins", 250}}},
        {"the type name of every string row",
         "string",
         "strinG",
         kFile,  // the table's own check finds these, so the whole file counts as damaged
         {{"Motto", "keep left"},
          {"Note", "old note"},
          {"Newcomer", gone},
          {"TotalCoins", 100},
          {"Volume", 0.25f}}},
    };
    for (const RowDamage& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        playTwoLaunches();
        damage(c.from, c.to);

        for (int launch = 0; launch < 2; ++launch) {
            SCOPED_TRACE(launch == 0 ? "repairing launch" : "the launch after");
            auto p = open();
            for (const auto& [key, want] : c.expect) {
                EXPECT_EQ(valueOf(*p, key), want) << key;
            }
            EXPECT_TRUE(fs::exists(db()));
        }
        // Logged once, as an error naming the file; the repair stuck, so the next launch is quiet.
        ASSERT_EQ(log.count(c.logged), 1u);
        EXPECT_TRUE(log.contains(db().string()));
        EXPECT_EQ(log.lines.front().first, LogLevel::Error);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

// A row written by another program keeps no checksum of ours: it counts as damaged, not the file.
TEST_F(ChecksumTest, ARowWithoutItsChecksumIsDroppedAndTheRestKept) {
    {
        auto p = open();
        p->SetInt("TotalCoins", 40);
    }
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &c), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(c, "INSERT INTO prefs (key, type, value) VALUES ('Free', 'int', 9999);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(c);
    auto p = open();
    EXPECT_EQ(p->GetInt("TotalCoins"), 40);
    EXPECT_FALSE(p->HasKey("Free"));
    EXPECT_TRUE(log.contains("failed the checksum"));
    EXPECT_TRUE(fs::directory_iterator(dir.path()) != fs::directory_iterator());
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos)
            << "the file was moved aside";
}

TEST_F(ChecksumTest, AStoreDamagedBeyondItsRowsStartsAgainFromTheCopy) {
    struct Case {
        const char* name;
        bool damageCopyToo;
        std::optional<int> coins;  // what the store holds afterwards
    };
    const Case cases[] = {
        {"a sound copy", false, 100},
        {"a damaged copy", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        playTwoLaunches();
        std::string bytes = test::readFile(db());
        for (size_t i = 0; i < 100; ++i) bytes[i] = 'x';
        test::writeFile(db(), bytes);
        if (c.damageCopyToo) test::writeFile(copy(), std::string(4096, 'y'));

        auto p = open();
        EXPECT_EQ(p->HasKey("TotalCoins") ? std::optional<int>(p->GetInt("TotalCoins")) : std::nullopt,
                  c.coins);
        ASSERT_EQ(log.count("cannot be read as a settings store"), 1u);
        EXPECT_EQ(log.contains("started from the copy taken at the last launch"), !c.damageCopyToo);
        EXPECT_EQ(log.contains("started a fresh store"), c.damageCopyToo);
        p->SetInt("TotalCoins", 7);
        p.reset();
        EXPECT_EQ(open()->GetInt("TotalCoins"), 7);
    }
}

TEST_F(ChecksumTest, TheCopyIsTakenAtEachLaunchAndStandsAlone) {
    auto copied = [this](const char* key) {
        sqlite3* c = nullptr;
        EXPECT_EQ(sqlite3_open_v2(copy().c_str(), &c, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        int v = -1;
        if (sqlite3_prepare_v2(c, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int(s, 0);
        }
        sqlite3_finalize(s);
        sqlite3_close(c);
        return v;
    };
    {
        auto p = open();
        p->SetInt("TotalCoins", 1);
    }
    {
        auto p = open();
        EXPECT_EQ(copied("TotalCoins"), 1);
        p->SetInt("TotalCoins", 2);
        p->Save();
        EXPECT_EQ(copied("TotalCoins"), 1) << "the copy is the store as it was at launch";
    }
    open();
    EXPECT_EQ(copied("TotalCoins"), 2);
    // Nothing but the copy itself: it is read without a journal, -wal or -shm next to it.
    for (const char* suffix : {"-wal", "-shm", "-journal", ".tmp"})
        EXPECT_FALSE(fs::exists(copy().string() + suffix)) << suffix;
}

// Stores written before rows had checksums open with every value, and are protected from then on.
TEST_F(ChecksumTest, AStoreWithoutChecksumsIsBroughtUpToDate) {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &c), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(c,
                     "PRAGMA journal_mode = WAL;"
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value,"
                     "  CHECK ((type = 'int' AND typeof(value) = 'integer')"
                     "      OR (type = 'float' AND typeof(value) IN ('real', 'null'))"
                     "      OR (type = 'string' AND typeof(value) = 'text'))) WITHOUT ROWID;"
                     "PRAGMA application_id = 1113017168; PRAGMA user_version = 1;"
                     "INSERT INTO prefs VALUES ('TotalCoins', 'int', 321), ('Motto', 'string', 'keep left'),"
                     "  ('Volume', 'float', 0.5), ('Quiet', 'float', NULL);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(c);
    {
        auto p = open();
        EXPECT_EQ(p->GetInt("TotalCoins"), 321);
        EXPECT_EQ(p->GetString("Motto"), "keep left");
        EXPECT_EQ(p->GetFloat("Volume"), 0.5f);
        EXPECT_TRUE(std::isnan(p->GetFloat("Quiet")));
        EXPECT_EQ(p->size(), 4u);
    }
    EXPECT_TRUE(log.lines.empty());
    damage("keep left", "keep lefT");
    auto p = open();
    EXPECT_EQ(p->GetString("Motto"), "keep left");
    EXPECT_EQ(p->GetInt("TotalCoins"), 321);
    EXPECT_TRUE(log.contains("failed the checksum"));
}

}  // namespace
