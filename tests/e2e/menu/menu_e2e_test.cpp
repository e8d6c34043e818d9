// The menu as a player goes through it: the real program, headless, running the scripts in scripts/
// against a fresh data folder each time.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <sqlite3.h>
#include <sys/wait.h>

#include "platform/engine/engine.h"
#include "platform/prefs/prefs.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    // Stays -1 when the shell could not be started or when it was ended by a signal instead of
    // exiting.
    int status = -1;
    std::string out;
    std::string err;
};

std::string script(const std::string& name) { return std::string(MENU_E2E_SCRIPTS) + "/" + name; }

// Runs the program headless on a script; the scene is the build's first unless one is named.
RunResult runScript(const std::string& scriptFile, const std::string& dataDir,
                    const std::string& extra = "") {
    bw::test::TempDir tmp;
    std::string errFile = tmp.str() + "/stderr";
    // The paths stand in single quotes, so they must not contain one. The extra options are left
    // bare so that one string can hold several, such as "--scene MainMenu". Errors go to a file,
    // which leaves a single pipe to drain and keeps them apart from the normal output.
    std::string cmd = std::string(BW_PROGRAM) + " --headless --log-level off --content '" +
                      BW_SOURCE_CONTENT + "' --data '" + dataDir + "' --script '" + scriptFile + "' " +
                      extra + " 2>'" + errFile + "'";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // Output is read to its end before pclose(); a program that filled the pipe would otherwise
    // wait for a reader while the test waited for it.
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int st = pclose(p);
    // The status is that of the shell popen() starts. A program killed by signal 9 shows up as 137
    // (128 + 9) if the shell waited for it, or as -1 if the shell had replaced itself with the
    // program.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

// The stored settings a run left behind (or seeds them before a run).
struct Store {
    // The log is declared before the settings because members are built in that order and open()
    // takes it; destruction runs the other way, so the log also outlives them.
    explicit Store(const std::string& dir) : log(), prefs(bw::Prefs::open(dir, log)) {}
    bw::Log log;
    std::unique_ptr<bw::Prefs> prefs;
};

TEST(MenuScripts, FreshInstallReachesTheMenuAndPlaysBusZeroWithNoCoins) {
    bw::test::TempDir data;
    RunResult r = runScript(script("fresh_install.txt"), data.str());
    ASSERT_EQ(r.status, 0) << r.err;
    Store s(data.str());
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(s.prefs->GetInt("QualityNew", -1), 4);
    EXPECT_EQ(s.prefs->GetInt("TotalCoins", -1), 500);  // the welcome gift; bus 0 cost nothing
    // A bus's key is its number written as text; the test that buys bus 1 expects the same value
    // under "1".
    EXPECT_EQ(s.prefs->GetInt("0", -1), 45677);
    EXPECT_FALSE(s.prefs->HasKey("TotalUnlockedLevels")) << "written before the level page opened";
}

TEST(MenuScripts, LevelPageWritesOneUnlockedLevel) {
    bw::test::TempDir data;
    RunResult r = runScript(script("level_page.txt"), data.str(), "--scene MainMenu");
    ASSERT_EQ(r.status, 0) << r.err;
    Store s(data.str());
    EXPECT_EQ(s.prefs->GetInt("TotalUnlockedLevels", -1), 1);
}

TEST(MenuScripts, TheSettingsPageQualityIsStoredAndPlayedByTheNextLevel) {
    bw::test::TempDir data;
    RunResult r = runScript(script("settings_quality.txt"), data.str(), "--scene MainMenu");
    ASSERT_EQ(r.status, 0) << r.err;
    Store s(data.str());
    EXPECT_EQ(s.prefs->GetInt("QualityNew", -1), 0);
}

TEST(MenuScripts, BusPricedAboveTheBalanceShowsTheNotEnoughCoinsPopup) {
    bw::test::TempDir data;
    RunResult r = runScript(script("not_enough_coins.txt"), data.str(), "--scene MainMenu");
    ASSERT_EQ(r.status, 0) << r.err;
    Store s(data.str());
    // A refused purchase must leave no key for bus 1 at all. That the popup appears is for the
    // script to check, through the exit status above.
    EXPECT_FALSE(s.prefs->HasKey("1"));
}

TEST(MenuScripts, BuyingBusOneWithExactlyItsPriceLeavesNoCoinsAndTheKey) {
    bw::test::TempDir data;
    {
        // The seeding store lives in its own block so that it is closed before the program opens
        // the same folder, and Save() is checked because the program reads only what reached the
        // disk.
        Store seed(data.str());
        seed.prefs->SetInt("TotalCoins", 300);
        ASSERT_TRUE(seed.prefs->Save());
    }
    RunResult r = runScript(script("buy_exact_price.txt"), data.str(), "--scene MainMenu");
    ASSERT_EQ(r.status, 0) << r.err;
    Store s(data.str());
    // 300 seeded minus the price of 300 leaves 0: a balance equal to the price is enough to buy.
    EXPECT_EQ(s.prefs->GetInt("TotalCoins", -1), 0);
    EXPECT_EQ(s.prefs->GetInt("1", -1), 45677);
    EXPECT_EQ(s.prefs->GetInt("Selected_Car", -1), 1);
}

TEST(MenuScripts, CarouselStopsAtTheFirstAndTheTenthBus) {
    // These two scripts are meant to fail. The last tap goes to a button that no longer reacts, so
    // the program must exit with 1 and name that very line; a failure at any earlier line does not
    // match.
    struct Case {
        const char* file;
        int line;  // the refused tap
        const char* button;
    };
    for (Case c : {Case{"carousel_start.txt", 6, "Previous"}, Case{"carousel_end.txt", 18, "Next"}}) {
        SCOPED_TRACE(c.file);
        bw::test::TempDir data;
        RunResult r = runScript(script(c.file), data.str(), "--scene MainMenu");
        EXPECT_EQ(r.status, 1) << r.err;
        // For the first case this is ":6: tap Canvas/CarSelection/Previous", the script's line
        // number followed by the command.
        std::string want = ":" + std::to_string(c.line) + ": tap Canvas/CarSelection/" + c.button;
        EXPECT_NE(r.err.find(want), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("is not interactable"), std::string::npos) << r.err;
    }
}

// --- Through the play scene and back ---------------------------------------------------------------

// Walks the nodes of a scene file with their paths.
void walk(const nlohmann::json& node, const std::string& parent,
          const std::function<void(const nlohmann::json&, const std::string&)>& f) {
    // A node without a name cannot be part of a path, so it is passed over together with its
    // children.
    if (!node.is_object() || !node.contains("name")) return;
    std::string path =
        parent.empty() ? node["name"].get<std::string>() : parent + "/" + node["name"].get<std::string>();
    // The parent is visited before its children, and siblings in file order, so a caller that
    // keeps its first match gets the topmost one in the file.
    f(node, path);
    if (node.contains("children"))
        for (const auto& c : node["children"]) walk(c, path, f);
}

TEST(MenuScripts, NextFromTheLevelCompletePageReturnsToTheVehiclePageWithTheNewBalance) {
    // The button's path and the reward are read from the scene itself and filled into a script
    // template, so the test follows the content when the page is moved or the reward changed.
    fs::path play = fs::path(BW_SOURCE_CONTENT) / "scenes" / "Brindlewick.json";
    if (!fs::exists(play))
        GTEST_SKIP() << "the play scene (content/scenes/Brindlewick.json) is not in the build yet";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(play));
    std::string next, page;
    std::optional<int> reward;
    for (const auto& root : scene["objects"])
        walk(root, "", [&](const nlohmann::json& n, const std::string& path) {
            if (!n.contains("components")) return;
            for (const auto& c : n["components"]) {
                // The handler is looked for in the dumped text of onClick, whatever its JSON
                // structure is. The first match is kept. The page is the path without its last
                // part: "Canvas/Done/Next" gives "Canvas/Done".
                if (c.value("type", "") == "Button" && c.contains("onClick") && next.empty() &&
                    c["onClick"].dump().find(":NextButtonClick") != std::string::npos) {
                    next = path;
                    page = path.substr(0, path.rfind('/'));
                }
                // The reward at index 0 is the one used. The value stays unset when no component
                // carries a non-empty list, and the test is then skipped.
                if (c.contains("levelInfo") && c["levelInfo"].contains("rewards") &&
                    !c["levelInfo"]["rewards"].empty())
                    reward = c["levelInfo"]["rewards"][0].get<int>();
            }
        });
    if (next.empty() || !reward)
        GTEST_SKIP() << "the play scene has no level-complete Next button or no rewards yet";

    std::ifstream in(script("next_from_level_complete.txt"));
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // Replaces every occurrence of a key, searching from the start each time; a value must
    // therefore not contain its own key, or the loop would never end.
    auto fill = [&s](const std::string& key, const std::string& value) {
        for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
    };
    // A reward of 100, for example, makes 600 the balance expected on the vehicle page.
    fill("EXPECTED_COINS", std::to_string(*reward + 500));  // and the welcome gift
    fill("COMPLETE_PAGE", page);
    fill("COMPLETE_NEXT", next);
    fill("PLAY_SECONDS", "150");
    bw::test::TempDir work, data;
    std::string filled = work.str() + "/next_from_level_complete.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program reads it.
    std::ofstream(filled) << s;

    RunResult r = runScript(filled, data.str(), "--autopilot");
    ASSERT_EQ(r.status, 0) << r.err;
}

// --- Rewarded videos and the store ----------------------------------------------------------------

TEST(MonetisationScripts, ReviveAfterAWatchedVideoRestartsTheClock) {
    bw::test::TempDir data;
    RunResult r = runScript(script("revive_after_video.txt"), data.str());
    ASSERT_EQ(r.status, 0) << r.err;
}

TEST(MonetisationScripts, DoubleCoinsAfterAWatchedVideoPayTheRewardTwice) {
    std::ifstream in(script("double_coins_after_video.txt"));
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    auto fill = [&s](const std::string& key, const std::string& value) {
        for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
    };
    // Fixed here, not read from the scene as in the Next test, so it has to change along with the
    // content. With 100 the script expects 200 for the doubled reward and 500 + 200 = 700 coins in
    // all.
    const int reward = 100;  // level 1's coins
    fill("EXPECTED_COINS", std::to_string(500 + 2 * reward));
    fill("TWICE_REWARD", std::to_string(2 * reward));
    fill("LEVEL_REWARD", std::to_string(reward));
    bw::test::TempDir work, data;
    std::string filled = work.str() + "/double_coins_after_video.txt";
    std::ofstream(filled) << s;
    RunResult r = runScript(filled, data.str(), "--autopilot");
    ASSERT_EQ(r.status, 0) << r.err;
}

// One row of the receipts table. The tests below expect state 1 for a purchase that is paid but
// not completed, and 2 for a completed one.
struct Receipt {
    std::string transactionId;
    int state = 0;
};

// The receipts as the store left them, after checking the file's integrity.
std::vector<Receipt> receiptsIn(const std::string& dataDir) {
    std::vector<Receipt> out;
    sqlite3* db = nullptr;
    std::string path = dataDir + "/receipts.db";
    // Opened read-only, so a missing file is an error and is not created empty. SQLite may hand
    // out a handle even when opening fails, which is why the failure path closes it too.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    // SQLite answers this check with a single row reading "ok" when it finds no damage.
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    // Ordered by creation, so the oldest receipt comes first.
    sqlite3_prepare_v2(db, "SELECT transaction_id, state FROM receipts ORDER BY created", -1, &st, nullptr);
    // SQLite's text pointer is valid only until the next step or finalize; the string in Receipt
    // takes its own copy in time.
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 1)});
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Counts matches that may overlap, since the search resumes one character after each hit: "aa"
// occurs twice in "aaa". The log messages looked for below cannot overlap themselves, so each one
// logged counts once.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(MonetisationScripts, BuyingAllBusesThroughThePurchaseSheetLeavesOneCompletedReceipt) {
    bw::test::TempDir data;
    RunResult r = runScript(script("store_buy_buses.txt"), data.str());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<Receipt> rs = receiptsIn(data.str());
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].state, 2);
    Store s(data.str());
    // The grant is stored under the receipt's transaction id, which ties what the player was given
    // to this one payment.
    EXPECT_EQ(s.prefs->GetInt("InAppGranted_" + rs[0].transactionId, 0), 1);
}

TEST(MonetisationScripts, ACancelledPurchaseSheetBuysNothing) {
    bw::test::TempDir data;
    RunResult r = runScript(script("store_cancel.txt"), data.str());
    ASSERT_EQ(r.status, 0) << r.err;
    // An empty list alone would also come back from a file that cannot be opened, but receiptsIn()
    // reports that as a failure of its own. The database must therefore exist even though nothing
    // was bought.
    EXPECT_TRUE(receiptsIn(data.str()).empty());
    Store s(data.str());
    EXPECT_FALSE(s.prefs->HasKey("allCarsBaughtInapps"));
    EXPECT_FALSE(s.prefs->HasKey("NoAds"));
    // Buses are numbered from 0, so "9" is the key of the tenth and last one.
    EXPECT_FALSE(s.prefs->HasKey("9"));
}

// Every product of the store page, bought through the sheet and restored at each later launch: the
// first restore says so once, every launch applies the four again, none is delivered or bought again.
TEST(MonetisationScripts, EveryStoreProductIsBoughtThroughTheSheetAndRestoredAtEveryLaunch) {
    bw::test::TempDir data;
    RunResult bought = runScript(script("store_buy_every_product.txt"), data.str());
    ASSERT_EQ(bought.status, 0) << bought.err;
    std::vector<Receipt> rs = receiptsIn(data.str());
    ASSERT_EQ(rs.size(), 4u);
    for (const Receipt& r : rs) EXPECT_EQ(r.state, 2);
    {
        Store s(data.str());
        EXPECT_FALSE(s.prefs->HasKey("IsRestored")) << "nothing owned at the first restore";
    }
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        // The counts below read the program's messages from stderr. This option follows the
        // "--log-level off" that runScript() always passes and has to override it; with logging
        // off, the checks for 0 would prove nothing.
        RunResult next = runScript(script("store_restore.txt"), data.str(), "--log-level error");
        ASSERT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(count(next.err, "Restored id is="), 4u) << next.err;
        EXPECT_EQ(count(next.err, "process purchase"), 0u);
        EXPECT_EQ(count(next.err, "Purchasing product"), 0u);
        // Still four receipts after each launch: restoring adds no new purchase.
        EXPECT_EQ(receiptsIn(data.str()).size(), 4u);
    }
}

// Killed right after the payment (nothing granted yet) or right before the store marks the purchase
// completed (granted and saved): the next launch delivers it once, grants it at most once in all, and
// completes it; the launch after that delivers nothing.
TEST(MonetisationScripts, AProgramKilledBetweenPaymentAndCompletionGetsThePurchaseOnceAtTheNextLaunch) {
    struct Case {
        const char* killAt;
        bool grantedBeforeTheKill;
    };
    for (Case c : {Case{"paid", false}, Case{"granted", true}}) {
        SCOPED_TRACE(c.killAt);
        bw::test::TempDir data;
        // The kill point is handed to the program's store as an option, so the program ends at an
        // exact step and not after a delay that could vary.
        RunResult killed =
            runScript(script("store_pay_then_stop.txt"), data.str(), std::string("--store kill=") + c.killAt);
        // Both ways a kill by signal 9 can reach runScript(): as the shell's own end, or as 137
        // reported by a shell that waited.
        EXPECT_TRUE(killed.status == -1 || killed.status == 128 + 9) << killed.status << killed.err;
        std::vector<Receipt> rs = receiptsIn(data.str());
        ASSERT_EQ(rs.size(), 1u);
        // The receipt looks the same at both kill points; only the settings checked next tell
        // whether the grant was already saved.
        EXPECT_EQ(rs[0].state, 1) << "paid, not completed";
        std::string grant = "InAppGranted_" + rs[0].transactionId;
        {
            Store s(data.str());
            EXPECT_EQ(s.prefs->HasKey("allCarsBaughtInapps"), c.grantedBeforeTheKill);
            EXPECT_EQ(s.prefs->GetInt(grant, 0), c.grantedBeforeTheKill ? 1 : 0);
        }

        RunResult next = runScript(script("store_next_launch.txt"), data.str(), "--log-level error");
        ASSERT_EQ(next.status, 0) << next.err;
        // The store delivers the unfinished purchase again in both cases. If it had been granted
        // before the kill, the stored transaction id makes the program log "Purchase already
        // granted" in place of a second grant, hence 1 for that case and 0 for the other.
        EXPECT_EQ(count(next.err, "process purchase"), 1u) << next.err;
        EXPECT_EQ(count(next.err, "Purchase already granted"), c.grantedBeforeTheKill ? 1u : 0u) << next.err;
        // Read afresh, because the earlier list shows the receipt as it was before this launch;
        // its state must have gone from 1 to 2.
        rs = receiptsIn(data.str());
        ASSERT_EQ(rs.size(), 1u);
        EXPECT_EQ(rs[0].state, 2);
        {
            Store s(data.str());
            EXPECT_EQ(s.prefs->GetInt(grant, 0), 1) << "granted exactly once";
        }

        // A completed receipt must not be delivered again, so the same script now has to log no
        // purchase.
        RunResult third = runScript(script("store_next_launch.txt"), data.str(), "--log-level error");
        ASSERT_EQ(third.status, 0) << third.err;
        EXPECT_EQ(count(third.err, "process purchase"), 0u) << third.err;
    }
}

}  // namespace
