// AI cars: recording names, the recording reader, and the replay in the play scene (a fake fetcher
// stands in for the file store, answering in the frame it is asked or later).
#include <charconv>
#include <cstring>
#include <map>

#include "online/firebase/Firebase_Manager_bs.h"
#include "tests/traffic/traffic_fixture.h"
#include "traffic/AiCarRecording.h"
#include "traffic/AiCars_Manager_bs.h"
#include "traffic/RecordingDownload.h"

namespace {

// Writes a recording in which z rises by one a sample, so a car's position tells which sample it
// shows: recording(10, -1, 20) runs from z 20 to 29. A negative rotSamples means as many rotations
// as positions; another number makes a mismatched file.
std::string recording(int samples, int rotSamples = -1, float z0 = 0) {
    std::vector<bw::Vec3> p, r;
    for (int i = 0; i < samples; ++i) p.push_back({1.0f, 0.0f, z0 + static_cast<float>(i)});
    for (int i = 0; i < (rotSamples < 0 ? samples : rotSamples); ++i) r.push_back({0.0f, 90.0f, 0.0f});
    return AiCarRecording::write(p, r);
}

// Answers downloads from a map. The installed fetcher holds this object's address, so it has to be
// taken out again before the store goes away.
struct FakeStore {
    std::map<std::string, std::string> files;  // name -> body; absent: 404
    std::vector<std::string> asked;
    std::vector<std::shared_ptr<RecordingDownload>> pending;
    bool answerLater = false;

    void install() {
        RecordingDownload::fetcher = [this](const std::string& url, std::shared_ptr<RecordingDownload> d) {
            asked.push_back(url);
            // Cuts the address down to the bare name, such as aicardata7c3, by dropping the server
            // prefix and everything from the suffix on. The address must begin with the server
            // link, since the prefix is removed by length alone.
            std::string name = url.substr(AiCars_Manager_bs::xmlServerLink.size());
            name = name.substr(0, name.find(".xml?alt=media"));
            auto it = files.find(name);
            d->ok = it != files.end();
            d->status = d->ok ? 200 : 404;
            if (d->ok) d->body = it->second;
            // The result is settled when the download is asked for, and a late answer holds back
            // only the done flag. A file added to the map after the request therefore does not
            // change that answer.
            if (answerLater)
                pending.push_back(d);
            else
                d->done = true;
        };
    }
    void answer() {
        for (auto& d : pending) d->done = true;
        pending.clear();
    }
};

}  // namespace

struct AiCarsTest : TrafficTest {
    FakeStore store;
    void SetUp() override {
        TrafficTest::SetUp();
        store.install();
    }
    void TearDown() override {
        // Cleared because the function refers to this test's store, which ends with the test.
        RecordingDownload::fetcher = nullptr;
        TrafficTest::TearDown();
    }
    // The play scene's manager on its own (no ad orchestrator), with the given templates.
    AiCars_Manager_bs* manager(int level, int templates = 2) {
        // Builds the list of template references: two templates give
        // "Templates/AiCar1","Templates/AiCar2", one gives just the first.
        std::string refs;
        for (int i = 0; i < templates; ++i)
            refs += std::string(i ? "," : "") + "\"Templates/AiCar" + std::to_string(i + 1) + "\"";
        scene(
            R"({"objects":[{"name":"AiCars","components":[{"type":"AiCars_Manager_bs","TestingSelectedLevel":)" +
            std::to_string(level) + R"(,"AICarsRefs":[)" + refs + "]}]}]}");
        return AiCars_Manager_bs::mee.get();
    }
    int cars() {
        std::vector<bw::SceneObject*> out;
        engine.FindObjectsWithTag("Car", out);
        int n = 0;
        // The tag matters as much as the name: the manager's own object is called AiCars and would
        // pass the prefix test, but the scene gives it no tag.
        for (auto* o : out)
            if (o->name().rfind("AiCar", 0) == 0) ++n;
        return n;
    }
};

TEST(AiCarNames, ReplayOfTheSameLevelTakesTheSecondPair) {
    struct Case {
        int level, previous;
        const char* car1;
        const char* car2;
    };
    // Slots 1 and 2 map to c1 and c2, or to c3 and c4 when the previous level equals the chosen
    // one. A previous level of -1 matches no level here, so level 0 still gets the first pair.
    const Case cases[] = {
        {7, 7, "aicardata7c3", "aicardata7c4"},
        {7, 6, "aicardata7c1", "aicardata7c2"},
        {0, -1, "aicardata0c1", "aicardata0c2"},
        {11, 11, "aicardata11c3", "aicardata11c4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AiCars_Manager_bs::carLink(c.level, 1, c.previous), c.car1);
        EXPECT_EQ(AiCars_Manager_bs::carLink(c.level, 2, c.previous), c.car2);
    }
}

TEST(AiCarRecordingReader, AcceptsWellFormedAndRejectsTheRest) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        size_t samples;
        const char* error;  // part of the reason
    };
    // The second row shows what is tolerated: any element names, blanks around numbers, a fourth
    // number, which is ignored, and exponents. In the last row "1,5;2;3" splits at its comma into
    // "1" and "5;2;3", so it is refused and not read as 1.5. The checks after the loop use that
    // second row by its index.
    const Case cases[] = {
        {"written by the recorder", recording(3), true, 3, ""},
        {"extra numbers and blanks",
         "<allparent><AllPOS><a> 1.5, 2 ,3,9</a><b>4,5,6</b></AllPOS>"
         "<AllROT><x>0,90,0</x><y>0,-90.25,1e1</y></AllROT></allparent>",
         true, 2, ""},
        {"not XML", "this is not a recording", false, 0, "not XML"},
        {"no root", "<other><AllPOS/><AllROT/></other>", false, 0, "allparent"},
        {"no rotations", "<allparent><AllPOS><p>1,2,3</p></AllPOS></allparent>", false, 0, "AllROT"},
        {"500 positions, 499 rotations", recording(500, 499), false, 0, "AiCars Pos and Rots mismatch..!"},
        {"a word for a number",
         "<allparent><AllPOS><p>1,x,3</p></AllPOS><AllROT><r>0,0,0</r></AllROT></allparent>", false, 0,
         "position sample 0"},
        {"two numbers", "<allparent><AllPOS><p>1,2,3</p></AllPOS><AllROT><r>0,0</r></AllROT></allparent>",
         false, 0, "rotation sample 0"},
        {"comma decimals",
         "<allparent><AllPOS><p>1,5;2;3</p></AllPOS><AllROT><r>0,0,0</r></AllROT></allparent>", false, 0,
         "position"},
    };
    for (const Case& c : cases) {
        // The positions start with a leftover entry, so the size check also shows that parse()
        // clears its output, on refusal as well as on success.
        std::vector<bw::Vec3> p{{9, 9, 9}}, r;
        std::string error;
        EXPECT_EQ(AiCarRecording::parse(c.text, p, r, error), c.ok) << c.what;
        EXPECT_EQ(p.size(), c.samples) << c.what;
        EXPECT_EQ(r.size(), c.samples) << c.what;
        if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
    std::vector<bw::Vec3> p, r;
    std::string error;
    ASSERT_TRUE(AiCarRecording::parse(cases[1].text, p, r, error));
    EXPECT_FLOAT_EQ(p[0].x, 1.5f);
    EXPECT_FLOAT_EQ(r[1].y, -90.25f);
    EXPECT_FLOAT_EQ(r[1].z, 10.0f);
}

// A sample's numbers are read as from_chars reads them, to the bit: the short decimals the recorder
// writes (read without from_chars) and every other spelling, taken or refused alike.
TEST(AiCarRecordingReader, ReadsEveryNumberAsFromCharsDoes) {
    // The expected reading: blanks at both ends are trimmed, then from_chars has to take all that
    // is left.
    auto reference = [](std::string_view s, float& out) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        // from_chars refuses a leading plus, so one is dropped first. That makes "+3.5" valid, and
        // "+-1" is read as -1.
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        if (s.empty()) return false;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // Text left over or a value out of range is a refusal: "1.2.3" stops at its second point,
        // and 1e39 is too large for a float.
        return ec == std::errc() && end == s.data() + s.size();
    };
    // Spellings at the edges: signs without digits, a point at either end, negative zero, seven
    // and eight digits, and values that a float has to round, such as 16777217, which becomes
    // 16777216.
    std::vector<std::string> numbers = {
        "0",         "-0",        "0.0",      "-0.00",   "5.",        "-5.",      ".5",           "-.5",
        ".",         "-",         "-.",       "",        " 1.25 ",    "+3.5",     "+-1",          "1.2.3",
        "1e3",       "1E-2",      "0x10",     "inf",     "-nan",      "1234567",  "12345678",     "1234.567",
        "1234.5678", "0.0000001", "00000001", "9999999", "-9999.999", "16777217", "3.4028235e38", "1e39",
        "7e-46",     "0.1",       "0.3",      "2.675",   "123.455",   "-87.9999"};
    // The recorder's form (centimetres, tenths of a degree) and denser ones, from a fixed sequence.
    uint32_t x = 12345;
    // Unsigned arithmetic wraps by definition, so the sequence is the same in every run and a
    // failure can be repeated.
    auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i) {
        const int decimals = static_cast<int>(next() % 8);
        const uint32_t digits = next() % 10000000u;
        std::string t = std::to_string(digits);
        if (decimals > 0) {
            // Pads with zeros so that a digit remains before the point: 42 with three decimals
            // becomes 0042 and then 0.042.
            if (t.size() <= static_cast<size_t>(decimals))
                t.insert(0, static_cast<size_t>(decimals) - t.size() + 1, '0');
            t.insert(t.size() - static_cast<size_t>(decimals), ".");
        }
        // The sign goes on last, so that the padding and the point are placed among digits alone.
        if (next() % 2) t.insert(0, "-");
        numbers.push_back(t);
    }
    for (const std::string& n : numbers) {
        float want = 0, got = 0;
        const bool ok = reference(n, want);
        // The number under test goes into x; the other two are always valid, so it alone decides
        // whether the sample is accepted.
        const std::string sample = n + ",1,2";
        bw::Vec3 v{};
        EXPECT_EQ(AiCarRecording::parseSample(sample, v), ok) << "\"" << n << "\"";
        if (ok) {
            got = v.x;
            // Compared as bytes because == would take -0 for 0 and would fail for two equal NaNs.
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << "\"" << n << "\" gave " << got << ", from_chars " << want;
        }
    }
}

TEST_F(AiCarsTest, ARecordingOfNSamplesShowsItsCarForNFrames) {
    const int n = 5;
    store.files["aicardata3c1"] = recording(n, -1, 0);
    // Two samples longer and starting at z 100, so the second car outlasts the first and the two
    // cannot be confused.
    store.files["aicardata3c2"] = recording(n + 2, -1, 100);
    AiCars_Manager_bs* m = manager(3);
    ASSERT_TRUE(m);
    EXPECT_EQ(CurrentSelection::SelectedLevelTemp, 3);
    EXPECT_EQ(AiCars_Manager_bs::previousLevel, 3);
    // Frames 1 to 4 show samples 0 to 3, and both cars stay.
    for (int frame = 1; frame < n; ++frame) {
        engine.step(1.0f / 60);
        ASSERT_EQ(cars(), 2) << "frame " << frame;
        // The car shows the sample of this frame (the first in the first frame).
        EXPECT_FLOAT_EQ(m->AiCar1->transform().position().z, static_cast<float>(frame - 1));
        EXPECT_NEAR(m->AiCar1->transform().eulerAngles().y, 90.0f, 1e-3f);
    }
    EXPECT_FALSE(log->contains("reached end frame AI"));
    engine.step(1.0f / 60);  // frame n: the last sample, and the car is taken away at the frame's end
    EXPECT_TRUE(log->contains("reached end frame AI"));
    EXPECT_FALSE(m->AiCar1AreReady);
    EXPECT_EQ(cars(), 1);
    // These are frames 6 and 7, and the second car's seven samples are then used up as well.
    engine.stepFrames(2);
    EXPECT_EQ(cars(), 0);
}

struct SlotCase {
    const char* what;
    std::string car1;  // "" : the download fails
    int templates;
    int expectCars;
    const char* logged;
};

// Found by GoogleTest when it prints a parameter; it gives the case's name instead of a whole
// recording.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.what; }

struct AiCarsSlotTest : AiCarsTest, ::testing::WithParamInterface<SlotCase> {};

TEST_P(AiCarsSlotTest, AFailingSlotLeavesTheOtherAlone) {
    const SlotCase& c = GetParam();
    if (!c.car1.empty()) store.files["aicardata2c1"] = c.car1;
    // Good in every case, and with 50 samples far from its end after the two frames stepped below.
    store.files["aicardata2c2"] = recording(50);
    manager(2, c.templates);
    engine.stepFrames(2);
    // One car means that the second slot played alone. With a single template none is expected,
    // although both recordings are good.
    EXPECT_EQ(cars(), c.expectCars);
    EXPECT_TRUE(log->contains(c.logged)) << c.logged;
}

INSTANTIATE_TEST_SUITE_P(Slots, AiCarsSlotTest,
                         ::testing::Values(SlotCase{"DownloadFails", "", 2, 1, "xml1 loading Errir..!"},
                                           SlotCase{"OneSample", recording(1), 2, 1, "c1 xml ready..!"},
                                           SlotCase{"CountMismatch", recording(500, 499), 2, 1,
                                                    "AiCars Pos and Rots mismatch..!"},
                                           SlotCase{"NotARecording", "garbage", 2, 1, "not XML"},
                                           SlotCase{"OneTemplate", recording(50), 1, 0, "c2 xml ready..!"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.what); });

TEST_F(AiCarsTest, ARecordingArrivingLaterIsPreparedAndPlacedInThatFrame) {
    store.answerLater = true;
    store.files["aicardata4c1"] = recording(10, -1, 20);
    store.files["aicardata4c2"] = recording(10, -1, 40);
    AiCars_Manager_bs* m = manager(4);
    // With the answers held back, the manager has to keep waiting and show no car, however many
    // frames pass.
    engine.stepFrames(3);
    EXPECT_TRUE(m->waitTillCar1XML);
    EXPECT_EQ(cars(), 0);
    // Sets only the done flags; the texts reach the manager's slots in the next frame, and the
    // cars appear in the one after it.
    store.answer();
    engine.step(1.0f / 60);  // the routines store the answers after this frame's updates
    EXPECT_FALSE(AiCars_Manager_bs::currentLV_Car1_XMLDATA.empty());
    EXPECT_EQ(cars(), 0);
    engine.step(1.0f / 60);  // prepared and given its first sample in the same frame
    ASSERT_EQ(cars(), 2);
    EXPECT_FLOAT_EQ(m->AiCar1->transform().position().z, 20.0f);
    EXPECT_FLOAT_EQ(m->AiCar2->transform().position().z, 40.0f);
    EXPECT_FALSE(m->waitTillCar1XML);
}

TEST_F(AiCarsTest, HeldRecordingsAreUsedAtTheFirstFrameAndTheReplayAsksForTheSecondPair) {
    // The same level as the one started below, which makes this a replay and selects the pair c3
    // and c4.
    AiCars_Manager_bs::previousLevel = 6;
    AiCars_Manager_bs::currentLV_Car1_XMLDATA = recording(10);
    AiCars_Manager_bs::currentLV_Car2_XMLDATA = recording(10);
    // No answer comes during this test, so the cars can only be made from the held texts.
    store.answerLater = true;
    manager(6);
    engine.step(1.0f / 60);
    EXPECT_EQ(cars(), 2);  // from the held text, before any answer
    ASSERT_EQ(store.asked.size(), 2u);
    EXPECT_NE(store.asked[0].find("aicardata6c3.xml?alt=media"), std::string::npos);
    EXPECT_NE(store.asked[1].find("aicardata6c4.xml?alt=media"), std::string::npos);
}

TEST_F(AiCarsTest, TheOnlineManagerEmptiesTheSlotsAndFetchesTheChosenLevel) {
    scene(R"({"objects":[{"name":"Firebase","components":[{"type":"Firebase_Manager_bs"}]}]})");
    ASSERT_TRUE(Firebase_Manager_bs::mee);
    // Any text will do: the slots have to be emptied by the call itself, before an answer arrives,
    // or the last level's recordings could be replayed.
    AiCars_Manager_bs::currentLV_Car1_XMLDATA = "old";
    AiCars_Manager_bs::currentLV_Car2_XMLDATA = "old";
    AiCars_Manager_bs::previousLevel = 7;
    CurrentSelection::SelectedLevelTemp = 7;
    store.answerLater = true;
    // Only the first of the replay pair exists. The second request ends as a 404, so its slot
    // stays empty and the failure is logged, while the first slot is still filled.
    store.files["aicardata7c3"] = recording(4);
    Firebase_Manager_bs::LoadAICARS_Data_ForThisLevels();
    EXPECT_TRUE(AiCars_Manager_bs::currentLV_Car1_XMLDATA.empty());
    EXPECT_TRUE(AiCars_Manager_bs::currentLV_Car2_XMLDATA.empty());
    EXPECT_EQ(AiCars_Manager_bs::previousLevel, 7);
    store.answer();
    engine.stepFrames(2);
    EXPECT_EQ(AiCars_Manager_bs::currentLV_Car1_XMLDATA, recording(4));
    EXPECT_TRUE(AiCars_Manager_bs::currentLV_Car2_XMLDATA.empty());
    EXPECT_TRUE(log->contains("xml2 loading Errir..!"));
}

// A recording run (--record-drive) drives the empty course: with the traffic off nothing is asked
// for and no car appears, even from recordings already held or answered in the first frame.
TEST_F(AiCarsTest, WithTheTrafficOffNothingIsAskedForOrReplayed) {
    // Set before the manager's scene is loaded. Both sources of cars are then made ready, held
    // texts and files answered at once, so a car would appear if either were used.
    AiCars_Manager_bs::trafficOn = false;
    AiCars_Manager_bs::currentLV_Car1_XMLDATA = recording(10);
    AiCars_Manager_bs::currentLV_Car2_XMLDATA = recording(10);
    store.files["aicardata5c1"] = recording(10);
    store.files["aicardata5c2"] = recording(10);
    manager(5);
    engine.stepFrames(3);
    EXPECT_TRUE(store.asked.empty());
    EXPECT_EQ(cars(), 0);
}
