// The score page against the embedded backend on 127.0.0.1, and the notification time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "core/GameStatics.h"
#include "core/level/EngineSlot.h"
#include "core/progress/PlayerPrefs.h"
#include "online/scores/NotificationController.h"
#include "online/scores/PlayerScores.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "tests/support/test_world.h"

namespace {

// Gives each test its own data directory and a running backend. openPage() builds a page by hand,
// settle() lets its requests finish, and entry() and put() reach the database directly, so a test
// can check or prepare records without going through the page.
struct ScorePageFixture : ::testing::Test {
    bw::test::TempDir tmp;
    // Depends on tmp being declared first; the world declared after it is destroyed before the
    // directory is removed.
    std::string dataDir = (tmp.path() / "data").string();
    std::optional<bw::test::TestWorld> world;
    bw::Engine* engine = nullptr;
    bw::test::LogCapture* log = nullptr;
    bw::ServicesSystem* services = nullptr;

    void SetUp() override { boot(); }
    void TearDown() override { shutDown(); }

    void boot(const std::string& servicesJson = "") {
        std::filesystem::create_directories(dataDir);
        // Has to be written before the world is built below, so a test that wants other services
        // calls shutDown() and then boot() with its settings.
        if (!servicesJson.empty())
            std::ofstream(std::filesystem::path(dataDir) / "services.json") << servicesJson;
        // The backend serves the game's content (its database seed holds the promotion records
        // "bus1".."bus3").
        world.emplace(bw::test::WorldOptions{.dataDir = dataDir,
                                             .content = bw::test::Content::GameFiles,
                                             .bindEngineSlot = true,
                                             .services = bw::ServicesSetup{}});
        engine = &world->engine();
        log = &world->log();
        services = engine->system<bw::ServicesSystem>();
        // The pages hang under this object; openPage() finds it again by its name.
        engine->CreateObject("Canvas")->AddComponent<bw::Canvas>();
    }
    void shutDown() { world.reset(); }

    bw::Text* label(const char* name, bw::SceneObject* parent) {
        bw::SceneObject* o = engine->CreateObject(name, &parent->transform());
        o->AddComponent<bw::RectTransform>()->sizeDelta = {400, 60};
        return o->AddComponent<bw::Text>();
    }
    // The page as the menu scene builds it: score, name field, message and the ten best.
    PlayerScores* openPage() {
        // The first root serves as the parent only if no root is called Canvas.
        bw::SceneObject* canvas = engine->roots()[0];
        for (auto* r : engine->roots())
            if (r->name() == "Canvas") canvas = r;
        bw::SceneObject* page = engine->CreateObject("ScorePanel", &canvas->transform());
        // The page stays inactive while its parts are attached, so that it does not start work
        // with its text and name references still empty. It is switched on once everything is
        // wired.
        page->SetActive(false);
        page->AddComponent<bw::RectTransform>();
        auto* ps = page->AddComponent<PlayerScores>();
        ps->scoreText = label("Score", page);
        bw::SceneObject* f = engine->CreateObject("Name", &page->transform());
        f->AddComponent<bw::RectTransform>()->sizeDelta = {400, 60};
        f->AddComponent<bw::Image>();
        auto* field = f->AddComponent<bw::InputField>();
        field->textComponent = label("Text", f);
        field->characterLimit = 20;
        ps->nameText = field;
        ps->messageText = label("Message", page);
        ps->topTenText = label("TopTen", page);
        page->SetActive(true);
        engine->stepFrames(1);
        return ps;
    }
    // Frames until nothing is in flight, giving the network real time between them.
    void settle() {
        // Ends early when nothing is in flight, and gives up after 2000 passes without reporting
        // it. The frame after the loop lets the page show what the last answer brought.
        for (int i = 0; i < 2000 && services->http().inFlight() > 0; ++i) {
            engine->stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine->stepFrames(1);
    }
    nlohmann::json entry(const std::string& key) {
        nlohmann::json out;
        // Reads the record straight from the database, so what a test compares does not depend on
        // the page's own reading. A missing record comes back as null.
        auto req = bw::HttpRequest::get(services->databaseUrl(key));
        req.expectJson = true;
        services->http().send(req).then([&](const bw::HttpResponse& r) { out = r.json; });
        services->http().waitIdle(10);
        return out;
    }
    void put(const std::string& key, const nlohmann::json& value) {
        services->http().send(bw::HttpRequest::withJson("PUT", services->databaseUrl(key), value));
        // Waits for the write to finish, so whatever is read next already sees the record.
        services->http().waitIdle(10);
    }
    // The question mark stands for a missing text and equals none of the strings expected in these
    // tests.
    static std::string textOf(const bw::Ref<bw::Text>& t) { return t ? t->text() : "?"; }
};

TEST_F(ScorePageFixture, EachPageDrawsItsOwnScoreFromZeroToAHundred) {
    std::set<int> seen;
    // The score is static and each new page draws over it, so it is compared with the label before
    // the next page opens.
    for (int i = 0; i < 40; ++i) {
        PlayerScores* ps = openPage();
        ASSERT_GE(PlayerScores::playerScore, 0);
        ASSERT_LE(PlayerScores::playerScore, 100);
        EXPECT_EQ(textOf(ps->scoreText), "Score: " + std::to_string(PlayerScores::playerScore));
        seen.insert(PlayerScores::playerScore);
        ps->gameObject()->SetActive(false);
    }
    // Forty even draws from 101 values give about 33 different ones on average, so more than 10
    // leaves ample room for chance while still catching a score that hardly changes.
    EXPECT_GT(seen.size(), 10u);
}

TEST_F(ScorePageFixture, SubmitWritesTheEntryUnderTheNameAndGetReadsItBack) {
    PlayerScores* ps = openPage();
    // Copied now, because opening the second page replaces the static score.
    const int drawn = PlayerScores::playerScore;
    ps->nameText->setText("Zoë Ann");  // a space and a two-byte letter: one escaped segment
    ps->OnSubmit();
    settle();
    EXPECT_EQ(PlayerScores::playerName, "Zoë Ann");
    EXPECT_EQ(textOf(ps->messageText), "Sent: Zoë Ann " + std::to_string(drawn));
    EXPECT_TRUE(log->contains("OnSubmit "));
    EXPECT_TRUE(log->contains("response=200"));
    // Reading the record back by the same name also shows that the escaped path leads to the same
    // key on writing and reading.
    EXPECT_EQ(entry("Zoë Ann"), (nlohmann::json{{"userName", "Zoë Ann"}, {"userScore", drawn}}));

    // Another page (another score) reads the first one's entry by name.
    put("Max", {{"userName", "Max"}, {"userScore", 101}});
    PlayerScores* other = openPage();
    other->nameText->setText("Zoë Ann");
    other->OnGetScore();
    settle();
    // Max's 101 lies outside the range of a draw, so it can never equal the drawn score; a lookup
    // that took the wrong record would fail here.
    EXPECT_EQ(other->user.userScore, drawn);
    EXPECT_EQ(textOf(other->scoreText), "Score: " + std::to_string(drawn));

    // A name with no entry: the database answers null and the score stays.
    other->nameText->setText("Nobody");
    other->OnGetScore();
    settle();
    EXPECT_EQ(textOf(other->messageText), "No score for that name");
    EXPECT_EQ(textOf(other->scoreText), "Score: " + std::to_string(drawn));
    // The null answer must not be taken for a score of 0.
    EXPECT_EQ(other->user.userScore, drawn);

    // An entry that is no score leaves everything as it was.
    put("Odd", {{"userName", "Odd"}, {"userScore", "lots"}});
    other->nameText->setText("Odd");
    other->OnGetScore();
    settle();
    EXPECT_EQ(textOf(other->messageText), "The entry for that name is not a score");
    // The record exists but its score is text, so it is rejected as a whole and the earlier score
    // remains.
    EXPECT_EQ(other->user.userScore, drawn);
}

TEST_F(ScorePageFixture, RefusedNamesSendNothing) {
    PlayerScores* ps = openPage();
    // Opening a page already sends the request for the ten best. It has to finish first, or the
    // checks for zero requests in flight below would count it.
    settle();
    // Kept for comparison at the end, to show that none of the refused attempts changed the
    // record.
    const nlohmann::json bus1 = entry("bus1");
    ASSERT_TRUE(bus1.is_object());
    struct Case {
        std::string name;
        const char* says;
    } cases[] = {
        {"", "Type a name first"}, {"a.b", "cannot hold ."}, {"a/b", "cannot hold /"},
        {"a$b", "cannot hold $"},  {"a#b", "cannot hold #"}, {"a[b", "cannot hold ["},
        {"a]b", "cannot hold ]"},  {"bus1", "taken"},        {"bus2", "taken"},
        {"bus3", "taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(PlayerScores::refusal(c.name).find(c.says), std::string::npos)
            << PlayerScores::refusal(c.name);
        ps->nameText->SetTextWithoutNotify(c.name);
        // A marker value: a refused name must not replace the name accepted before it.
        PlayerScores::playerName = "before";
        // Sending and reading are both tried through member pointers, since the two must refuse
        // the same names.
        for (auto op : {&PlayerScores::OnSubmit, &PlayerScores::OnGetScore}) {
            (ps->*op)();
            // Checked straight after the call with no frame in between, so a request just sent
            // could not have finished unnoticed.
            EXPECT_EQ(services->http().inFlight(), 0u);  // nothing was sent
        }
        EXPECT_EQ(PlayerScores::playerName, "before");
    }
    EXPECT_EQ(entry("bus1"), bus1);  // the promotion record is untouched
    // The field never takes control characters in; the page refuses them all the same.
    EXPECT_NE(PlayerScores::refusal("a\x01"
                                    "b")
                  .find("control characters"),
              std::string::npos);
    // An empty answer means the name is accepted. The reserved names are compared with case, so
    // BUS1 is free while bus1 is taken.
    EXPECT_EQ(PlayerScores::refusal("BUS1"), "");
    EXPECT_EQ(PlayerScores::refusal("Ann Lee-Smith_2"), "");
}

TEST_F(ScorePageFixture, TheTopTenListsTheBestScoresOnly) {
    for (int i = 0; i < 12; ++i)
        put("p" + std::to_string(i), {{"userName", "Player " + std::to_string(i)}, {"userScore", i * 5}});
    PlayerScores* ps = openPage();
    settle();
    std::string list = textOf(ps->topTenText);
    // Position 0 means the list opens with this line. Player i has i * 5 points, so player 11
    // leads with 55.
    EXPECT_EQ(list.find("1.  Player 11  55"), 0u) << list;
    // With scores from 0 to 55 in steps of 5, tenth place falls to player 2 with 10 points.
    EXPECT_NE(list.find("10.  Player 2  10"), std::string::npos) << list;
    // The two spaces after the 1 keep this search from matching players 10 and 11.
    EXPECT_EQ(list.find("Player 1  5"), std::string::npos) << list;  // 11th and 12th are left out
    EXPECT_EQ(list.find("bus"), std::string::npos) << list;          // the promotion records are no scores
    // Ten lines with a break between them make nine breaks, so there is none after the last line.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 9);
}

TEST_F(ScorePageFixture, AnUnreachableBoardLeavesThePageAsItWas) {
    // The running world goes first, so that the new one is built with the settings written by the
    // next call.
    shutDown();
    boot(R"({"database": "http://127.0.0.1:1"})");
    log->lines.clear();
    PlayerScores* ps = openPage();
    const std::string shown = textOf(ps->scoreText);
    // An arbitrary mark: if the failed request wrote anything into the user, 77 would be gone.
    ps->user.userScore = 77;
    ps->nameText->setText("Ann");
    ps->OnGetScore();
    settle();
    EXPECT_EQ(textOf(ps->scoreText), shown);
    EXPECT_EQ(ps->user.userScore, 77);
    EXPECT_NE(textOf(ps->messageText).find("did not answer"), std::string::npos);
    ps->OnSubmit();
    settle();
    EXPECT_NE(textOf(ps->messageText).find("was not sent"), std::string::npos);
    // A status of 0 is logged when no HTTP answer came at all, as opposed to an error sent by a
    // server.
    EXPECT_TRUE(log->contains("response=0"));
    EXPECT_EQ(textOf(ps->topTenText), "The board cannot be reached");
}

TEST_F(ScorePageFixture, TimeSinceTheStoredNotificationTime) {
    using namespace std::chrono;
    // With no stored time there is nothing to count from, and the result is zero rather than an
    // error.
    EXPECT_EQ(NotificationController::GetFromLastTimer(), seconds(0));
    EXPECT_TRUE(log->contains("--Has keyy False"));
    EXPECT_TRUE(log->contains("Not saved time.."));

    std::time_t ninetyMinutesAgo = std::time(nullptr) - 90 * 60;
    struct Case {
        std::string stored;
        long long expectAbout;  // s; 0 for text that is no date and time
    } cases[] = {
        {NotificationController::formatTime(ninetyMinutesAgo), 90 * 60},
        {"tomorrow", 0},
        {"2026-02-30 10:00", 0},
        {"2026-13-01 10:00:00", 0},
        {"2026-01-01 10:00:00 extra", 0},
        {"", 0},
    };
    // The bad texts fail for different reasons: a plain word, a 30 February that has the right
    // shape but does not exist, a month 13, text after a complete time, and nothing at all. Each
    // must give 0 and say so in the log.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetString("NotificationTime", c.stored);
        log->lines.clear();
        long long got = NotificationController::GetFromLastTimer().count();
        // The clock moves on between storing and reading, so a few seconds of difference are
        // allowed.
        EXPECT_NEAR(static_cast<double>(got), static_cast<double>(c.expectAbout), 5.0);
        // The empty text counts as a stored key too: it is found first and only then rejected as a
        // time.
        EXPECT_TRUE(log->contains("--Has keyy True"));
        if (c.expectAbout == 0) {
            EXPECT_TRUE(log->contains("is not a date and time"));
        }
    }
    // The ISO form with a T reads too.
    std::string t = NotificationController::formatTime(ninetyMinutesAgo);
    // The date takes the first ten characters, as in 2026-01-01, so index 10 is the space before
    // the time.
    t[10] = 'T';
    PlayerPrefs::SetString("NotificationTime", t);
    EXPECT_NEAR(static_cast<double>(NotificationController::GetFromLastTimer().count()), 5400.0, 5.0);
}

}  // namespace
