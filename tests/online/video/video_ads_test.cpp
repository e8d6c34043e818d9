// The cross-promotion tiles against the real engine, UI and video player (headless), with the link
// records served over HTTP from 127.0.0.1 and the test videos made by the ffmpeg program.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "core/GameStatics.h"
#include "core/level/EngineSlot.h"
#include "core/progress/PlayerPrefs.h"
#include "monetisation/ads/HouseAdPage.h"
#include "monetisation/pages/ExitPopUp.h"
#include "online/video/BWKVideoAdButton.h"
#include "online/video/BWKVideoExtra.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/net/net.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "platform/video/video.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;

// File addresses let the player open its media without a server. Both names point at files that
// exist, so a test can expect the player to become prepared.
const std::string kGood = "file://" + (fs::path(VIDEO_MEDIA_DIR) / "steps.mp4").string();
const std::string kGood2 = "file://" + (fs::path(VIDEO_MEDIA_DIR) / "steps_vp8.webm").string();
// Nothing exists at this path, so playing it ends in a playback error, which the error tests and
// the still-art case need.
const std::string kMissing = "file:///nonexistent/promo.mp4";

// The online database's records, answered as the hosted service does ("null" for a missing path).
class RecordServer {
public:
    // The route is registered and the port bound before the thread starts, so port_ is fixed by
    // the time base() can be called. The wait at the end means no test sends a request to a server
    // that is not yet running.
    RecordServer() {
        server_.set_tcp_nodelay(true);
        server_.Get(R"(/db/(.*)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
            // Requests are handled on the server's threads while the test thread calls set() and
            // hits(), so both maps are touched only under this lock.
            std::lock_guard lk(m_);
            std::string key = req.matches[1];
            // Counted before the lookup, so a path that is missing or answers 404 still counts as
            // asked.
            ++hits_[key];
            auto it = records_.find(key);
            if (it == records_.end()) {
                res.set_content("null", "application/json");
            } else if (it->second == "404") {
                // The stored text "404" is a marker, not a body: it turns the answer into a failed
                // request, unlike a missing path, which succeeds with "null".
                res.status = 404;
                res.set_content(R"({"error": "Not Found"})", "application/json");
            } else {
                res.set_content(it->second, "application/json");
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RecordServer() {
        // stop() makes listen_after_bind() return, which lets the join finish. Without the join,
        // destroying a running std::thread would end the whole program.
        server_.stop();
        thread_.join();
    }
    void set(const std::string& key, const std::string& json) {
        std::lock_guard lk(m_);
        records_[key] = json;
    }
    int hits(const std::string& key) {
        std::lock_guard lk(m_);
        // A path that was never requested gets a new entry of 0 here, so the caller needs no
        // separate check.
        return hits_[key];
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/db"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::map<std::string, std::string> records_;
    std::map<std::string, int> hits_;
};

// All four fields are written even when empty, so a record without a video has "vlink" as an empty
// string, not an absent field.
std::string record(const std::string& vlink, const std::string& goTo, const std::string& pid,
                   const std::string& vlink2 = "") {
    return nlohmann::json{{"vlink", vlink}, {"goTo", goTo}, {"pid", pid}, {"vlink2", vlink2}}.dump();
}

class VideoAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The desktop's install check reads the data folder's list of installed package ids.
        std::ofstream(dir.str() + "/installed-apps.txt") << installedApps();
        world.emplace(bw::test::WorldOptions{.dataDir = dir.str(),
                                             .content = bw::test::Content::GameFiles,
                                             .bindEngineSlot = true,
                                             .device = true});
        engine = &world->engine();
        log = &world->log();
        device = bw::DeviceService::of(*engine);
        // A tile that becomes active hides the video when the current level is not in this list,
        // so the tests need a filled list. LevelListTest replaces both values with its own.
        Firebase_Manager_bs::bwkVinThisLevels = {"0", "1", "2"};
        Firebase_Manager_bs::firebaseInitialized = true;  // the remote values have been read

        bw::SceneObject* holder = engine->CreateObject("BWK_VideoAd_bs");
        player = holder->AddComponent<bw::VideoPlayer>();
        player->isLooping = true;
        video = holder->AddComponent<BWK_VideoAd_bs>();
        canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<bw::Canvas>();
    }

    // The engine goes first, while the server still runs and the data folder still exists. The raw
    // pointers below dangle from here on.
    void TearDown() override { world.reset(); }

    virtual std::string installedApps() { return ""; }

    BWKVideoAdButton* makeTile(const std::string& name) {
        // Built inactive, so the tile wakes with its parts set, as a page from content does.
        bw::SceneObject* o = engine->CreateObject(name, &canvas->transform());
        o->SetActive(false);
        o->AddComponent<bw::RectTransform>()->sizeDelta = {180, 180};
        o->AddComponent<bw::RawImage>();
        o->AddComponent<bw::Button>();
        bw::SceneObject* symbol = engine->CreateObject("AdSymbol", &o->transform());
        auto* tile = o->AddComponent<BWKVideoAdButton>();
        // Set while the tile is still inactive; hidden() also reads the symbol without a null
        // check, so a tile made elsewhere needs one too.
        tile->adSymbol = symbol;
        o->SetActive(true);
        return tile;
    }

    // The advert marker is left out on purpose: it appears only half a second after the tile, so
    // both states of it are valid here.
    static bool shown(BWKVideoAdButton* t) {
        return t->isShowing() && t->myRawImage->alpha() == 1.0f && t->myButton->interactable;
    }
    // This is not the opposite of shown(). A tile that is half changed, say transparent but still
    // clickable, fails both, so tests check the state they expect and not the absence of the
    // other.
    static bool hidden(BWKVideoAdButton* t) {
        return !t->isShowing() && t->myRawImage->alpha() == 0.0f && !t->myButton->interactable &&
               !t->adSymbol->activeSelf();
    }

    // Makes a record current the way the launch does when its game is not installed.
    void current(const std::string& vlink, const std::string& vlink2 = "") {
        Vlinks v;
        v.vlink = vlink;
        v.vlink2 = vlink2;
        v.pid = "com.brindlewick.first";
        BWK_VideoAd_bs::onRecord1(v);
    }

    // Steps the engine until no request is in flight. The later records are asked for only after
    // the first has been read, so one pass is not enough. The ten seconds are real time and only
    // bound the wait: running out fails nothing here, and the caller's expectations then show it.
    void readRecords() {
        BWK_VideoAd_bs::readLinkRecords(*engine, server.base());
        auto& http = bw::HttpSystem::of(*engine).client();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((http.inFlight() > 0) && std::chrono::steady_clock::now() < end) {
            engine->step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        engine->step(1.0f / 60.0f);
    }

    RecordServer server;  // stops after the engine's HTTP client is gone
    bw::test::TempDir dir;
    // Optional because the world can be built only once SetUp has written the installed list, and
    // must be destroyed in TearDown.
    std::optional<bw::test::TestWorld> world;
    // This and the pointers below belong to the world or are looked up in it, so they are valid
    // only between SetUp and TearDown.
    bw::Engine* engine = nullptr;
    bw::test::LogCapture* log = nullptr;
    bw::VideoPlayer* player = nullptr;
    BWK_VideoAd_bs* video = nullptr;
    bw::SceneObject* canvas = nullptr;
    bw::DeviceService* device = nullptr;  // records what it opens
};

// ---------------------------------------------------------------------------------------------
// The link records

struct RecordsCase {
    const char* name;
    const char* bus1;  // JSON, "404", or nullptr for a missing path
    const char* bus2;
    const char* bus3;
    const char* currentGoTo;  // goTo of the current record afterwards ("default": the built-in one)
    // Also true when the first record has no video: the FirstWithoutVideo case expects it with
    // nothing installed.
    bool firstInstalled;
    // Stands for the third record as well, since the test expects both to be asked for or neither.
    bool bus2Asked;
    // One package id per line. The BothInstalled case also puts a line starting with # between two
    // ids, and both must still be found.
    const char* installed = "";  // the installed-apps file
};

class RecordsTest : public VideoAdsTest, public ::testing::WithParamInterface<RecordsCase> {
    std::string installedApps() override { return GetParam().installed; }
};

TEST_P(RecordsTest, ChooseTheCurrentRecord) {
    const RecordsCase& c = GetParam();
    // A null pointer leaves the path unset, so the server answers "null" for it.
    if (c.bus1) server.set("bus1", c.bus1);
    if (c.bus2) server.set("bus2", c.bus2);
    if (c.bus3) server.set("bus3", c.bus3);
    readRecords();
    // "default" is compared with a fresh Vlinks, so the cases do not repeat the built-in link and
    // keep working if it changes.
    const std::string expected = std::string(c.currentGoTo) == "default" ? Vlinks{}.goTo : c.currentGoTo;
    EXPECT_EQ(BWK_VideoAd_bs::VideoAdData_Current.goTo, expected);
    EXPECT_EQ(Firebase_Manager_bs::firstGameAlreadyInstalled, c.firstInstalled);
    EXPECT_EQ(server.hits("bus2") > 0, c.bus2Asked);
    EXPECT_EQ(server.hits("bus3") > 0, c.bus2Asked);
    EXPECT_EQ(player->url, BWK_VideoAd_bs::videoStaticLink) << "the chosen address feeds the player";
    // The third record goes to the extra tile whichever of the first two became current, and even
    // when the second one failed.
    if (c.bus2Asked && c.bus3) {
        EXPECT_EQ(BWKVideoExtra::VideoAdData_Current.goTo, "market://third");
    }
}

// The cases below keep c_str() pointers into these strings, so they must live as long as the tests
// run and must not be changed. Their video addresses are only compared as text; no tile is shown
// with them.
const std::string kR1 =
    record("http://x/v1.mp4", "market://first", "com.brindlewick.first", "http://x/v1b.mp4");
const std::string kR1NoVideo = record("", "market://first", "com.brindlewick.first");
const std::string kR2 = record("http://x/v2.mp4", "market://second", "com.brindlewick.second");
const std::string kR3 = record("http://x/v3.mp4", "market://third", "com.brindlewick.third");

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsTest,
    ::testing::Values(
        RecordsCase{"FirstIsCurrent", kR1.c_str(), kR2.c_str(), kR3.c_str(), "market://first", false, true},
        RecordsCase{"FirstWithoutVideo", kR1NoVideo.c_str(), kR2.c_str(), kR3.c_str(), "market://second",
                    true, true},
        RecordsCase{"FirstFailsNothingElseIsAsked", "404", kR2.c_str(), kR3.c_str(), "default", false, false},
        RecordsCase{"FirstMissing", nullptr, kR2.c_str(), kR3.c_str(), "default", false, false},
        RecordsCase{"FirstNotARecord", "[1, 2]", kR2.c_str(), kR3.c_str(), "default", false, false},
        RecordsCase{"SecondFailsFirstStays", kR1.c_str(), "404", kR3.c_str(), "market://first", false, true},
        RecordsCase{"FirstInstalledSecondIsCurrent", kR1.c_str(), kR2.c_str(), kR3.c_str(), "market://second",
                    true, true, "com.brindlewick.first\n"},
        RecordsCase{"BothInstalledTheDefaultStays", kR1.c_str(), kR2.c_str(), kR3.c_str(), "default", true,
                    true, "com.brindlewick.second\n# ours\ncom.brindlewick.first\n"},
        RecordsCase{"OnlySecondInstalledFirstStays", kR1.c_str(), kR2.c_str(), kR3.c_str(), "market://first",
                    false, true, "com.brindlewick.second\n"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// ---------------------------------------------------------------------------------------------
// Tiles

TEST_F(VideoAdsTest, ATileShowsThePlayersPictureWhileItsPageIsOpen) {
    current(kGood);
    BWKVideoAdButton* tile = makeTile("Tile");
    EXPECT_TRUE(hidden(tile));
    BWK_VideoAd_bs::showVideoAdHere(tile);
    EXPECT_TRUE(shown(tile));
    // The tile has no picture of its own: it displays the texture of the one shared player.
    EXPECT_EQ(tile->myRawImage->texture, player->texture());
    EXPECT_FALSE(tile->adSymbol->activeSelf());
    // 0.6 s is just past the marker's delay and also long enough for the video to open and advance
    // more than three pictures.
    engine->stepSeconds(0.6);
    EXPECT_TRUE(tile->adSymbol->activeSelf()) << "the advert marker shows after 0.5 s";
    EXPECT_TRUE(player->isPrepared()) << player->lastError();
    EXPECT_GT(player->framesShown(), 3);

    BWK_VideoAd_bs::hide();
    EXPECT_TRUE(hidden(tile));
    EXPECT_FALSE(player->isPlaying()) << "the player stops with the tile";
    EXPECT_EQ(BWK_VideoAd_bs::foundVideoImage.get(), tile) << "the tile stays remembered";
}

// A page that shows its tile from its own OnEnable, as the main menu does.
class ShowsTileOnEnable : public bw::Component {
public:
    // Assigned by the test before the page is activated, because OnEnable uses it at once.
    bw::Ref<BWKVideoAdButton> tile;
    void OnEnable() override { BWK_VideoAd_bs::showVideoAdHere(tile.get()); }
};

TEST_F(VideoAdsTest, APageThatShowsItsTileAsItOpensShowsItOnTheFirstOpening) {
    current(kGood);
    bw::SceneObject* page = engine->CreateObject("Page", &canvas->transform());
    page->SetActive(false);
    auto* opener = page->AddComponent<ShowsTileOnEnable>();
    // Created under an inactive page, so the tile has not woken when the page's OnEnable asks to
    // show it. The request must survive the tile's own waking, which otherwise starts it hidden.
    bw::SceneObject* o = engine->CreateObject("Tile", &page->transform());
    o->AddComponent<bw::RectTransform>();
    o->AddComponent<bw::RawImage>();
    o->AddComponent<bw::Button>();
    auto* tile = o->AddComponent<BWKVideoAdButton>();
    tile->adSymbol = engine->CreateObject("AdSymbol", &o->transform());
    opener->tile = tile;
    page->SetActive(true);  // the page's hook runs before the tile wakes
    EXPECT_TRUE(shown(tile));
    engine->stepFrames(3);
    EXPECT_TRUE(player->isPrepared()) << player->lastError();
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_TRUE(shown(tile)) << "and on every opening after";
}

TEST_F(VideoAdsTest, ShowingAnotherTileHidesTheFirst) {
    current(kGood);
    BWKVideoAdButton* menu = makeTile("Menu");
    BWKVideoAdButton* exitPage = makeTile("Exit");
    BWK_VideoAd_bs::showVideoAdHere(menu);
    // There is one player for all tiles, so showing a second tile must take the picture away from
    // the first without a call to hide(). The video must still get ready after the handover.
    BWK_VideoAd_bs::showVideoAdHere(exitPage);
    EXPECT_TRUE(hidden(menu));
    EXPECT_TRUE(shown(exitPage));
    engine->stepFrames(3);
    EXPECT_TRUE(player->isPrepared());
}

TEST_F(VideoAdsTest, NoAddressNoTile) {
    // No record has been made current, so there is no address to play and the request must leave
    // the tile hidden.
    BWKVideoAdButton* tile = makeTile("Tile");
    BWK_VideoAd_bs::showVideoAdHere(tile);
    EXPECT_TRUE(hidden(tile));
    EXPECT_TRUE(log->contains("BwkVideourl Empty"));
    BWK_VideoAd_bs::SetBWKvideoLink("");
    EXPECT_TRUE(log->contains("Alredy or not SetvideoLink, missing..!"));
}

TEST_F(VideoAdsTest, FiveShowsWithinFourSecondsCountOnce) {
    current(kGood);
    BWKVideoAdButton* tile = makeTile("Tile");
    engine->stepSeconds(1.0);
    // The shows fall 0, 0.5, 1, 1.5 and 2 s after the first, and only the first is counted.
    for (int i = 0; i < 5; ++i) {
        BWK_VideoAd_bs::showVideoAdHere(tile);
        engine->stepSeconds(0.5);
    }
    EXPECT_EQ(BWK_VideoAd_bs::counterFirstLink, 1);
    // The next show comes 4.5 s after the counted one but only 2.5 s after the latest. It counts,
    // so the window runs from the counted show and is not extended by the ignored ones.
    engine->stepSeconds(2.0);
    BWK_VideoAd_bs::showVideoAdHere(tile);
    EXPECT_EQ(BWK_VideoAd_bs::counterFirstLink, 2);
    EXPECT_TRUE(log->contains("counterFirstLink=2"));
}

// What a tap does, and what the shows after it do.
struct TapCase {
    const char* name;
    int counterBefore;
    int counterAfter;
};

class TapTest : public VideoAdsTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, OpensTheStorePageAndMovesTheCounter) {
    current(kGood);
    BWKVideoAdButton* tile = makeTile("Tile");
    BWK_VideoAd_bs::showVideoAdHere(tile);
    // Set after the show, because showing the tile moves the counter itself.
    BWK_VideoAd_bs::counterFirstLink = GetParam().counterBefore;
    tile->myButton->Press();
    EXPECT_EQ(BWK_VideoAd_bs::counterFirstLink, GetParam().counterAfter);
    // An ASSERT, since the next line reads the first entry and would run past the end of an empty
    // list.
    ASSERT_EQ(device->opened.size(), 1u) << "the store page opens through the device service";
    EXPECT_EQ(device->opened[0], BWK_VideoAd_bs::VideoAdData_Current.goTo);
    EXPECT_TRUE(log->contains("openUrl=" + BWK_VideoAd_bs::VideoAdData_Current.goTo));
}

// A tap below four jumps to 4, which makes the next show switch records. A tap at four or above
// starts again from 0.
INSTANTIATE_TEST_SUITE_P(Cases, TapTest,
                         ::testing::Values(TapCase{"OnTheFirstShow", 1, 4}, TapCase{"AtThree", 3, 4},
                                           TapCase{"AtFour", 4, 0}, TapCase{"AtFive", 5, 0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(VideoAdsTest, ATapOnTheFirstShowSwitchesTheNextShowToTheSecondRecord) {
    current(kGood);
    Vlinks second;
    second.vlink = kGood2;
    second.goTo = "market://second";
    BWK_VideoAd_bs::onRecord2(second);  // record 1 is not installed: record 2 waits
    EXPECT_EQ(BWK_VideoAd_bs::VideoAdData_Current.vlink, kGood);
    BWKVideoAdButton* a = makeTile("A");
    BWKVideoAdButton* b = makeTile("B");
    BWKVideoAdButton* c = makeTile("C");
    // The show counts to 1 and the tap lifts the counter to 4. The next show, on tile b, then
    // spends itself on switching to the second record, and only the show after that, on tile c,
    // displays it.
    BWK_VideoAd_bs::showVideoAdHere(a);
    a->myButton->Press();
    EXPECT_EQ(BWK_VideoAd_bs::counterFirstLink, 4);

    BWK_VideoAd_bs::showVideoAdHere(b);
    EXPECT_TRUE(hidden(b)) << "the switching show stays hidden";
    EXPECT_EQ(BWK_VideoAd_bs::VideoAdData_Current.goTo, "market://second");
    EXPECT_EQ(BWK_VideoAd_bs::videoStaticLink, second.vlink);
    EXPECT_TRUE(log->contains("changed video..!" + second.vlink));

    BWK_VideoAd_bs::showVideoAdHere(c);
    EXPECT_TRUE(shown(c));
    c->myButton->Press();
    // The tap on the first tile has already opened a page, so the last entry is the one to check.
    EXPECT_EQ(engine->application().openedUrls.back(), "market://second");
}

TEST_F(VideoAdsTest, ATapWithoutAStoreLinkHidesTheTile) {
    current(kGood);
    // Cleared after the record became current, so the video still has an address and the tile can
    // be shown before the tap.
    BWK_VideoAd_bs::VideoAdData_Current.goTo.clear();
    BWKVideoAdButton* tile = makeTile("Tile");
    BWK_VideoAd_bs::showVideoAdHere(tile);
    tile->myButton->Press();
    EXPECT_TRUE(hidden(tile));
    EXPECT_TRUE(engine->application().openedUrls.empty());
}

struct LevelListCase {
    const char* name;
    int currentLevel;
    std::vector<std::string> levels;
    bool staysShown;
    // When false the list is not consulted: the BeforeTheRemoteValues case has an empty list and
    // the tile still stays, while NoList, with the values read, hides it.
    bool valuesRead = true;  // the remote values have been fetched
};

class LevelListTest : public VideoAdsTest, public ::testing::WithParamInterface<LevelListCase> {};

TEST_P(LevelListTest, ATileThatBecomesActiveHidesTheVideoOutsideTheListedLevels) {
    const LevelListCase& c = GetParam();
    PlayerPrefs::SetInt("CurrentLevel", c.currentLevel);
    Firebase_Manager_bs::bwkVinThisLevels = c.levels;
    Firebase_Manager_bs::firebaseInitialized = c.valuesRead;
    current(kGood);
    BWKVideoAdButton* shownTile = makeTile("Shown");
    BWKVideoAdButton* other = makeTile("Other");
    // Switched off before the first tile is shown, so that switching it on again is the only thing
    // that can hide that tile.
    other->gameObject()->SetActive(false);
    BWK_VideoAd_bs::showVideoAdHere(shownTile);
    ASSERT_TRUE(shown(shownTile));
    other->gameObject()->SetActive(true);
    EXPECT_EQ(shown(shownTile), c.staysShown);
}

// TenIsNotOne guards against matching parts of a number: level 10 must not be found in a list
// holding "1" and "0".
INSTANTIATE_TEST_SUITE_P(Cases, LevelListTest,
                         ::testing::Values(LevelListCase{"Listed", 3, {"1", "3", "5"}, true},
                                           LevelListCase{"NotListed", 3, {"1", "5"}, false},
                                           LevelListCase{"NoList", 0, {}, false},
                                           LevelListCase{"TenIsNotOne", 10, {"1", "0"}, false},
                                           LevelListCase{"BeforeTheRemoteValues", 3, {}, true, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(VideoAdsTest, ThreePlaybackErrorsTryTheSecondVideoTwiceThenOnlyHide) {
    // The suffix makes the second address a different text that still leads to no file, so every
    // attempt fails and the two links can be told apart.
    current(kMissing, kMissing + "?second");
    BWKVideoAdButton* tile = makeTile("Tile");
    // Each pass gives one error, and the frames let it arrive and hide the tile. Three errors set
    // the second address only twice, so a video that keeps failing is not retried without end.
    for (int i = 0; i < 3; ++i) {
        BWK_VideoAd_bs::showVideoAdHere(tile);
        engine->stepFrames(2);
        EXPECT_TRUE(hidden(tile)) << "after error " << i + 1;
    }
    EXPECT_EQ(BWK_VideoAd_bs::counterForError, 3);
    EXPECT_EQ(log->count("setting new link..!+vlink2"), 2u);
    EXPECT_EQ(BWK_VideoAd_bs::videoStaticLink, kMissing + "?second");
}

TEST_F(VideoAdsTest, AfterAPlaybackErrorTheNextShowPlaysTheSecondVideo) {
    current(kMissing, kGood);
    BWKVideoAdButton* tile = makeTile("Tile");
    BWK_VideoAd_bs::showVideoAdHere(tile);
    engine->stepFrames(2);
    EXPECT_TRUE(hidden(tile));
    BWK_VideoAd_bs::showVideoAdHere(tile);
    engine->stepSeconds(0.3);
    EXPECT_TRUE(shown(tile));
    EXPECT_TRUE(player->isPrepared()) << player->lastError();
    EXPECT_EQ(player->url, kGood);
}

TEST_F(VideoAdsTest, ATileWithoutTheVideoComponentStaysHidden) {
    // Destroyed at once, not at the end of the frame, so mee is already empty on the next line.
    // The static calls must cope with that.
    engine->DestroyImmediate(video->gameObject());
    EXPECT_FALSE(BWK_VideoAd_bs::mee);
    BWKVideoAdButton* tile = makeTile("Tile");
    BWK_VideoAd_bs::showVideoAdHere(tile);
    EXPECT_TRUE(hidden(tile));
    // Called directly on the tile, past showVideoAdHere, to check that the tile itself also
    // refuses without the component.
    tile->showVideoImage();
    EXPECT_TRUE(log->contains("Can't show BWK Video Ad in UI"));
    EXPECT_TRUE(hidden(tile));
}

TEST_F(VideoAdsTest, TheSizeFromTheRemoteValueSetsTheTilesSize) {
    current(kGood);
    // Set before the tile is made; it must win over the 180 by 180 that makeTile gives.
    BWKVideoAdButton::VideoSizeFromYU = {240, 135};
    BWKVideoAdButton* tile = makeTile("Tile");
    BWK_VideoAd_bs::showVideoAdHere(tile);
    EXPECT_FLOAT_EQ(tile->myRect->sizeDelta.x, 240);
    EXPECT_FLOAT_EQ(tile->myRect->sizeDelta.y, 135);
    EXPECT_TRUE(log->contains("VideoSizeFromYU=240"));
}

TEST_F(VideoAdsTest, TheExtraTilePlaysTheThirdRecordWhileActive) {
    Vlinks third;
    third.vlink = kGood;
    third.goTo = "market://third";
    // The third record feeds only the extra tile. No record is made current for the main player,
    // and the extra tile has a player on its own object.
    BWK_VideoAd_bs::onRecord3(third);
    bw::SceneObject* o = engine->CreateObject("Extra", &canvas->transform());
    o->SetActive(false);
    o->AddComponent<bw::RectTransform>();
    o->AddComponent<bw::RawImage>();
    o->AddComponent<bw::Button>();
    auto* p = o->AddComponent<bw::VideoPlayer>();
    auto* extra = o->AddComponent<BWKVideoExtra>();
    o->SetActive(true);
    engine->stepFrames(3);
    EXPECT_TRUE(extra->isShowing());
    EXPECT_TRUE(p->isPrepared()) << p->lastError();
    EXPECT_EQ(extra->myRawImage->texture, p->texture());
    EXPECT_FALSE(player->isPlaying()) << "the main player is not used";
    o->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
}

// ---------------------------------------------------------------------------------------------
// The exit page's tile and the house-ad page

TEST_F(VideoAdsTest, TheExitPageShowsTheVideoAndItsTapIsAnExpectedFocusLoss) {
    current(kGood);
    bw::SceneObject* holder = engine->CreateObject("Exit", &canvas->transform());
    holder->AddComponent<bw::RectTransform>()->stretch();
    auto* exitPage = holder->AddComponent<ExitPopUp>();
    // The page provides its own tile as soon as it is added, so the test builds none. The ASSERT
    // protects the uses of the pointer below.
    BWKVideoAdButton* tile = exitPage->foundVideoImage.get();
    ASSERT_TRUE(tile);
    EXPECT_TRUE(hidden(tile));

    engine->input().keyDown[static_cast<int>(bw::Key::Escape)] = true;  // the back key opens it
    engine->stepFrames(1);
    // Released after one frame, so the key is not still down in the frames that follow, where it
    // could act on the open page.
    engine->input().keyDown[static_cast<int>(bw::Key::Escape)] = false;
    ASSERT_TRUE(exitPage->isNativeExtiOpened);
    EXPECT_TRUE(shown(tile));
    EXPECT_EQ(tile->myRawImage->texture, player->texture());
    engine->stepSeconds(0.5);  // the page has slid in
    EXPECT_TRUE(player->isPrepared()) << player->lastError();
    exitPage->expectedFocus = false;  // as once an earlier declaration has run out

    // The tap goes through the UI system and not straight to the button, so the layout is brought
    // up to date first. An empty answer is the result expected of a tap that gets through.
    bw::UISystem::of(*engine).layoutNow();
    EXPECT_EQ(bw::UISystem::of(*engine).tap(tile->gameObject()), "");
    engine->stepFrames(1);
    ASSERT_EQ(device->opened.size(), 1u);
    EXPECT_EQ(device->opened[0], BWK_VideoAd_bs::VideoAdData_Current.goTo);
    EXPECT_TRUE(exitPage->expectedFocus) << "leaving for the store is declared";

    exitPage->NoClick();
    EXPECT_TRUE(hidden(tile));
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoAdsTest, TheHouseAdPagePicksItsVideoAmongTheRecordsThatHaveOne) {
    EXPECT_EQ(HouseAdPage::videoFor(0), "") << "no record read: the art alone";
    Vlinks first;
    first.vlink = kGood;
    BWK_VideoAd_bs::onRecord1(first);
    Vlinks third;
    third.vlink = kGood2;
    // The second record is never delivered, so the list to pick from is first, third. Index 1
    // gives the third record's video and index 2 wraps round to the first.
    BWK_VideoAd_bs::onRecord3(third);
    EXPECT_EQ(HouseAdPage::videoFor(0), kGood);
    EXPECT_EQ(HouseAdPage::videoFor(1), kGood2) << "a record without a video is passed over";
    EXPECT_EQ(HouseAdPage::videoFor(2), kGood);
}

// An ad on the house-ad page, its creative the first record's video.
struct HouseAdCase {
    const char* name;
    std::string video;
    // The art and the video exclude each other: exactly one of them is visible while the ad is up.
    bool videoShown;  // else the still art stays
};

class HouseAdTest : public VideoAdsTest, public ::testing::WithParamInterface<HouseAdCase> {};

TEST_P(HouseAdTest, TheVideoReplacesTheArtOnceItsFirstPictureShows) {
    Vlinks first;
    first.vlink = GetParam().video;
    BWK_VideoAd_bs::onRecord1(first);
    bw::AdNetworkConfig ads;
    // Shorter than the 0.3 s stepped below, so an ad is ready by the time show() is called.
    ads.readyDelay = 0.1f;
    auto& network = bw::HouseAdNetwork::install(*engine, ads);
    // With a single creative the ad can only be the first one, which takes the first record's
    // video.
    network.creativeCount = 1;
    network.initialize("test", true);
    bw::SceneObject* o = engine->CreateObject("HouseAds");
    o->AddComponent<bw::Canvas>();
    auto* page = o->AddComponent<HouseAdPage>();
    engine->stepSeconds(0.3);

    network.show(bw::HouseAdNetwork::kInterstitial);
    ASSERT_TRUE(network.showing());
    engine->stepSeconds(0.3);
    EXPECT_EQ(page->Video->alpha() == 1.0f, GetParam().videoShown);
    EXPECT_EQ(page->Art->gameObject()->activeSelf(), !GetParam().videoShown);
    // Holds for the missing video too: the texture is attached either way, and the alpha alone
    // decides whether it is seen.
    EXPECT_EQ(page->Video->texture, page->Player->texture());
    EXPECT_FALSE(player->isPlaying()) << "the tiles' player is not used";

    // One call to close() may not be enough, so it is repeated every frame until the ad is gone.
    // The limit is 1200 frames, 20 s of engine time, so an ad that never closes fails the ASSERT
    // below and does not hang the test.
    for (int i = 0; i < 20 * 60 && network.showing(); ++i) {
        network.close();
        engine->stepFrames(1);
    }
    ASSERT_FALSE(network.showing());
    // Gives the page a frame to react to the closed ad before its player is checked.
    engine->stepFrames(1);
    EXPECT_FALSE(page->Player->isPlaying()) << "the video stops with the ad";
    EXPECT_EQ(page->Video->alpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, HouseAdTest,
                         ::testing::Values(HouseAdCase{"GoodVideo", kGood, true},
                                           HouseAdCase{"MissingVideo", kMissing, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
