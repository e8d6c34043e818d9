// Files that are not a readable settings store are moved aside, logged, and replaced by a fresh store.
#include <sqlite3.h>

#include <regex>

#include "full_disk.h"
#include "prefs_fixture.h"

using namespace bw;
namespace fs = std::filesystem;

namespace {

// Holds no open store: a test shapes the files first and then calls Prefs::open on the same folder
// itself, so no connection is using a file while its bytes are changed.
struct CorruptTest : ::testing::Test {
    Engine engine;
    test::LogCapture log{engine};
    test::TempDir dir;
    fs::path db() const { return dir.path() / "prefs.db"; }

    // A real store with enough rows to span many pages, closed cleanly (no -wal left).
    void makeStore(int keys) {
        auto p = Prefs::open(dir.str(), engine.log());
        // The 300-character values give the file its size: 600 keys hold 180,000 bytes of text,
        // past the 163,840 that the damaged-pages case asks for.
        for (int i = 0; i < keys; ++i) p->SetString("key" + std::to_string(i), std::string(300, 'v'));
        p->Save();
    }
    // Works on the file behind the back of Prefs through a plain connection, which creates the
    // file if there is none. A failed ASSERT leaves this function but not the test that called it.
    void sql(const char* text) {
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(db().c_str(), &c), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(c, text, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(c);
    }
    // Files in the folder named prefs.db.corrupt-YYYYMMDD-HHMMSS (optionally -N), without companions.
    std::vector<fs::path> asideFiles() const {
        // The whole name has to match, so a moved "-wal", whose name goes on after the digits, is
        // not counted as a store of its own.
        static const std::regex name(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir.path()))
            if (std::regex_match(e.path().filename().string(), name)) out.push_back(e.path());
        // Directory order is unspecified; sorting makes aside[0] the same file on each run.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// One way to spoil the store. make starts with an empty folder and must leave a closed file at
// db(), because the test reads that file before opening it.
struct BadFile {
    const char* name;
    std::function<void(CorruptTest&)> make;
    std::vector<const char*> companions;  // files expected next to the moved one, as they were
};

TEST_F(CorruptTest, AnUnreadableFileIsMovedAsideLoggedAndReplaced) {
    const BadFile cases[] = {
        {"garbage bytes",
         [](CorruptTest& t) {
             std::string junk;
             for (int i = 0; i < 400; ++i) junk += "not a database, just bytes " + std::to_string(i) + "\n";
             test::writeFile(t.db(), junk);
         },
         {}},
        {"garbage with a -wal",
         [](CorruptTest& t) {
             test::writeFile(t.db(), std::string(8192, '\x5a'));
             test::writeFile(t.db().string() + "-wal", std::string(5000, '\x11'));
         },
         {"-wal"}},
        {"another program's database",
         [](CorruptTest& t) {
             // A healthy SQLite file, so being readable is not enough: what gives it away is that
             // its table is not the settings table.
             t.sql("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('p', 9);");
         },
         {}},
        {"our mark on another table",
         [](CorruptTest& t) {
             // The same two marks as the older store in checksum_test.cpp, so the columns have to
             // tell them apart.
             t.sql("PRAGMA application_id = 1113017168; PRAGMA user_version = 1; CREATE TABLE prefs (k, v);");
         },
         {}},
        {"a schema version this game does not know",
         [](CorruptTest& t) {
             t.makeStore(3);
             t.sql("PRAGMA user_version = 7;");
         },
         {}},
        {"a value that does not match its type",
         [](CorruptTest& t) {
             t.makeStore(3);
             // With the constraints on, SQLite would refuse this text under 'int'. A row that
             // merely lacks its checksum is dropped alone; one that breaks the table's own check
             // sends the whole file aside.
             t.sql(
                 "PRAGMA ignore_check_constraints = ON;"
                 "INSERT INTO prefs (key, type, value) VALUES ('TotalCoins', 'int', 'lots');");
         },
         {}},
        {"schema text SQLite cannot compile",
         [](CorruptTest& t) {
             t.makeStore(3);
             // Changes the stored schema text, which SQLite parses again when the file is next
             // opened, so the fault shows up in Prefs::open and not here.
             t.sql(
                 "PRAGMA writable_schema = ON;"
                 "UPDATE sqlite_schema SET sql = replace(sql, 'typeof(', 'typeoff(') WHERE name = 'prefs';");
         },
         {}},
        {"a header naming a file format SQLite does not know",
         [](CorruptTest& t) {
             t.makeStore(3);
             std::string bytes = test::readFile(t.db());
             // The number is big-endian in bytes 44 to 47, so the last byte alone turns 4 into 9.
             bytes[47] = 9;  // schema format number, 1..4
             test::writeFile(t.db(), bytes);
         },
         {}},
        {"a header naming a write version SQLite does not know",
         [](CorruptTest& t) {
             t.makeStore(3);
             std::string bytes = test::readFile(t.db());
             // Byte 18 is the write version and 19 the read version. An unknown write version
             // alone would still let SQLite read the file, so both are changed.
             bytes[18] = bytes[19] = 7;  // 1 rollback journal, 2 WAL
             test::writeFile(t.db(), bytes);
         },
         {}},
        {"damaged pages",
         [](CorruptTest& t) {
             t.makeStore(600);
             std::string bytes = test::readFile(t.db());
             ASSERT_GT(bytes.size(), 40u * 4096u);
             // Starts at byte 12,288, so the header and the first three 4096-byte pages stay
             // intact and the damage lies deeper in the file. The size check above keeps the loop
             // inside the buffer.
             for (size_t i = 3 * 4096; i < 30 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
             test::writeFile(t.db(), bytes);
         },
         {}},
        {"truncated file",
         [](CorruptTest& t) {
             t.makeStore(400);
             // The extra 100 bytes cut inside a page: 40 pages, 163,840 bytes, would shrink to
             // 82,020, which is 20 pages and 100 bytes.
             fs::resize_file(t.db(), fs::file_size(t.db()) / 2 + 100);
         },
         {}},
    };

    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder and one log, and the counts of one below hold only if nothing
        // is left from the case before.
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        log.lines.clear();
        c.make(*this);
        // Has to be read before the open, after which this path holds the fresh store.
        const std::string original = test::readFile(db());
        std::vector<std::string> companions;
        for (const char* suffix : c.companions) companions.push_back(test::readFile(db().string() + suffix));

        auto p = Prefs::open(dir.str(), engine.log());

        auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(test::readFile(aside[0]) == original) << "the bad file must be kept as it was";
        for (size_t i = 0; i < c.companions.size(); ++i)
            EXPECT_TRUE(test::readFile(aside[0].string() + c.companions[i]) == companions[i])
                << c.companions[i];
        ASSERT_EQ(log.count(db().string()), 1u);
        EXPECT_TRUE(log.contains(aside[0].string()));
        EXPECT_EQ(log.lines[0].first, LogLevel::Error);

        // The fresh store is empty and works, and opens cleanly the next time.
        EXPECT_EQ(p->size(), 0u);
        p->SetInt("TotalCoins", 42);
        EXPECT_TRUE(p->Save());
        // Closes the store before the next open; assigning straight to p would open the second
        // while the first was still alive.
        p.reset();
        p = Prefs::open(dir.str(), engine.log());
        EXPECT_EQ(p->GetInt("TotalCoins"), 42);
        EXPECT_EQ(asideFiles().size(), 1u);
        // Still the one error from the first open: the second added no line.
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(CorruptTest, AnotherProgramsDatabaseIsKeptIntactAside) {
    sql("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('p', 9);");
    // The returned store is a temporary, closed again at the end of this statement.
    Prefs::open(dir.str(), engine.log());
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    sqlite3* c = nullptr;
    // Read-only, so a missing file is an error instead of a new empty database.
    ASSERT_EQ(sqlite3_open_v2(aside[0].c_str(), &c, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(c, "SELECT points FROM scores WHERE name = 'p'", -1, &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 9);
    sqlite3_finalize(s);
    sqlite3_close(c);
}

TEST_F(CorruptTest, TwoBadFilesInTheSameSecondAreBothKept) {
    for (int round = 0; round < 2; ++round) {
        // Each round has its own letter, so a second move that overwrote the first would show. The
        // write also replaces the fresh store left by round 0.
        test::writeFile(db(), std::string(4096, static_cast<char>('a' + round)));
        Prefs::open(dir.str(), engine.log());
    }
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(test::readFile(aside[0]), test::readFile(aside[1]));
}

// Only a file that is not this store is moved; a file SQLite cannot open at all is the player's
// data behind a fault of the machine, and is left where it is.
TEST_F(CorruptTest, AStoreThatCannotBeOpenedIsReportedNotMoved) {
    fs::create_directory(db());  // a folder where the file should be
    EXPECT_THROW(Prefs::open(dir.str(), engine.log()), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(db()));
    EXPECT_TRUE(asideFiles().empty());
}

// A full disk is the machine's fault, not the file's: the progress stays where it is and the
// message says what is wrong rather than "disk I/O error".
TEST_F(CorruptTest, AFullDiskAtOpenIsReportedAsSuchAndTheFileIsKept) {
    makeStore(3);  // closed cleanly: SQLite has to make the -shm again
    const std::string original = test::readFile(db());
    test::FullDisk disk;
    // Switched on only after the store is built and its bytes are read, so the open is the first
    // step to meet the full disk.
    disk.setFull(true);
    try {
        Prefs::open(dir.str(), engine.log());
        ADD_FAILURE() << "opened on a full disk";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("disk full"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("I/O"), std::string::npos) << e.what();
    }
    // Shows that the disk really refused something, so the exception did not come from an
    // unrelated failure.
    EXPECT_GT(disk.refusals(), 0);
    disk.setFull(false);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(test::readFile(db()) == original);
    // With room again, the same file opens with its three keys, so the failed open cost nothing.
    EXPECT_EQ(Prefs::open(dir.str(), engine.log())->size(), 3u);
}

}  // namespace
