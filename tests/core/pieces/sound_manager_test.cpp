// The sound manager: one source per named sound, play and Stop by name, and the 3D bus sound that is
// only on in the play scene.
#include "core/pieces/SoundManager.h"
#include "core/pieces/soundInGame3d.h"
#include "pieces_fixture.h"

namespace {

// The fixture registers a silent clip for each built-in sound name before any manager exists, so a
// source can play without sound files. Tests then build a manager from JSON through makeManager(),
// drive it by sound name and read the result from the audio source behind that name. The manager
// member follows the last makeManager() call, and source() looks only there, so it must not be
// used earlier. SoundManager::_instance is static and is checked apart from that member.
struct SoundManagerTest : PiecesTest {
    SoundManager* manager = nullptr;

    void SetUp() override {
        PiecesTest::SetUp();
        for (const auto& s : SoundManager::defaultSounds()) addClip(s.name);
    }
    SoundManager* makeManager(const std::string& soundsJson = "") {
        // Without an argument the sounds field is left out altogether, and the manager keeps its
        // built-in list.
        std::string fields = soundsJson.empty() ? "" : ", \"sounds\": " + soundsJson;
        scene(R"({"objects": [{"name": "Sounds", "components": [{"type": "SoundManager")" + fields + "}]}]}");
        manager = object("Sounds")->GetComponent<SoundManager>();
        return manager;
    }
    bw::AudioSource* source(const std::string& name) {
        // A name that is not in the list gives null, which lets a test check that an entry is
        // absent.
        const sound* s = manager->find(name);
        return s ? s->source.get() : nullptr;
    }
};

TEST_F(SoundManagerTest, EveryNameTheGamePlaysHasASourceWithTheClipOfThatName) {
    makeManager();
    ASSERT_EQ(SoundManager::_instance.get(), manager);
    // The names are written out here rather than taken from defaultSounds(), so a name dropped
    // from the built-in list fails the test.
    const char* names[] = {"bg",         "bg1",       "bg2",         "CLICK", "Click2",        "BACK",
                           "BUY",        "Reload",    "EngineStart", "Horn",  "Horn2",         "warningbeep",
                           "slowmotion", "starsound", "Savelife",    "Cheer", "levelcomplete", "levelfail"};
    std::vector<bw::AudioSource*> sources;
    object("Sounds")->GetComponents(sources);
    // An equal count means that the object carries no source beyond the 18 names.
    EXPECT_EQ(sources.size(), std::size(names));
    for (const char* n : names) {
        SCOPED_TRACE(n);
        bw::AudioSource* s = source(n);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->gameObject(), object("Sounds"));
        EXPECT_EQ(s->clip, n);
        EXPECT_FALSE(s->isPlaying()) << "nothing plays before it is asked for";
        EXPECT_EQ(s->outputGroup, "Master");
        // Nothing is stopped between the rounds: each name has its own source, so earlier sounds
        // may go on playing.
        manager->play(n);
        EXPECT_TRUE(s->isPlaying());
        ASSERT_NE(s->currentClip(), nullptr);
        EXPECT_EQ(s->currentClip()->name(), n);
    }
    EXPECT_FALSE(log->contains("check the sound"));
    EXPECT_TRUE(source("bg")->loop && source("bg1")->loop && source("bg2")->loop) << "music loops";
    EXPECT_FALSE(source("CLICK")->loop);
}

// The built-in list against the clips the synthesis tool writes: every name finds its file.
TEST(SoundManagerClips, EveryBuiltInNameHasASynthesisedClip) {
#ifdef BW_SOUNDS_DIR
    // This world is asked for the game's sounds, and no silent clips are added, so a clip missing
    // for a built-in name shows up here.
    bw::test::TestWorld world({.gameSounds = true});
    bw::AudioSystem& audio = bw::AudioSystem::of(world.engine());
    bw::test::LogCapture& log = world.log();
    auto* manager = world.engine().CreateObject("Sounds")->AddComponent<SoundManager>();
    for (const auto& s : manager->sounds) {
        SCOPED_TRACE(s.name);
        auto clip = audio.loadClip(s.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.0);
        manager->play(s.name);
        EXPECT_TRUE(s.source->isPlaying());
    }
    // GoogleTest evaluates the streamed message only when the check fails, and then the log has at
    // least one line, so front() is valid.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
#else
    GTEST_SKIP() << "the sound synthesis tool is not part of this build";
#endif
}

TEST_F(SoundManagerTest, AuthoredEntriesSetTheirSourcesAndRouteToMaster) {
    addClip("hornClip");
    // The clip is named differently from the sound, which shows that lookups go by the name while
    // the source plays the clip.
    makeManager(
        R"([{"name": "Horn", "clip": "hornClip", "volume": 0.4, "pitch": 1.5, "loop": true, "blend": 1}])");
    bw::AudioSource* s = source("Horn");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, "hornClip");
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    EXPECT_FLOAT_EQ(s->pitch, 1.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
    EXPECT_EQ(s->outputGroup, manager->Master);
    EXPECT_EQ(source("bg"), nullptr) << "an authored list replaces the built-in one";
}

TEST_F(SoundManagerTest, PlayStartsFromTheBeginningEvenWhenPlaying) {
    makeManager();
    addClip("bg", 10.0f);
    manager->play("bg");
    // The position must be clearly above 0 first, or the 0 after the second play would prove
    // nothing.
    engine.stepSeconds(0.5);
    EXPECT_NEAR(source("bg")->time(), 0.5f, 0.05f);
    manager->play("bg");
    EXPECT_TRUE(source("bg")->isPlaying());
    EXPECT_FLOAT_EQ(source("bg")->time(), 0.0f);
}

TEST_F(SoundManagerTest, UnknownNamesWarnOncePerCallAndPlayNothing) {
    makeManager();
    struct Case {
        // Names must match exactly: "click" is not "CLICK", and "bg " with its trailing space is
        // not "bg".
        const char* name;
    } cases[] = {{"click"}, {"Horn3"}, {""}, {"bg "}};
    size_t calls = 0;
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        manager->play(c.name);
        ++calls;
        // The count rises with each call, so a warning is not held back because an earlier one had
        // the same text.
        EXPECT_EQ(log->count("check the sound"), calls);
    }
    EXPECT_EQ(bw::AudioSystem::of(engine).activeSourceCount(), 0u);
    for (const auto& line : log->lines)
        if (line.second == "check the sound") {
            EXPECT_EQ(line.first, bw::LogLevel::Warning);
        }
}

TEST_F(SoundManagerTest, StopSilencesUntilTheNextPlay) {
    makeManager();
    manager->play("bg");
    manager->play("bg1");
    manager->Stop("bg");  // what the result pages do: "bg1" and "bg2" are not stopped by it
    EXPECT_FALSE(source("bg")->isPlaying());
    // Stop also disables the source, so play has to enable it again before it can sound.
    EXPECT_FALSE(source("bg")->enabled());
    EXPECT_TRUE(source("bg1")->isPlaying());
    // A few frames make sure that nothing starts the stopped source again by itself.
    engine.stepFrames(3);
    EXPECT_FALSE(source("bg")->isPlaying());
    manager->play("bg");
    EXPECT_TRUE(source("bg")->enabled());
    EXPECT_TRUE(source("bg")->isPlaying());

    manager->Stop("no such sound");
    manager->Stop("Cheer");  // never played: nothing to silence
    EXPECT_FALSE(log->contains("check the sound")) << "Stop ignores unknown names silently";
}

TEST_F(SoundManagerTest, OnlyTheFirstEntryOfANameIsPlayedOrStopped) {
    makeManager(R"([{"name": "Horn"}, {"name": "Horn", "clip": "Horn2"}])");
    // Both entries answer to "Horn", so a lookup by name could not reach the second; the sources
    // are taken by index.
    bw::AudioSource* first = manager->sounds[0].source.get();
    bw::AudioSource* second = manager->sounds[1].source.get();
    ASSERT_NE(first, second);
    manager->play("Horn");
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    // The second source is started directly, past the manager, so that Stop has something playing
    // that it must leave alone.
    second->Play();
    manager->Stop("Horn");
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
}

TEST_F(SoundManagerTest, TheManagerCreatedLastIsTheInstance) {
    makeManager();
    SoundManager* first = manager;
    scene(R"({"objects": [{"name": "Sounds2", "components": [{"type": "SoundManager"}]}]})");
    EXPECT_EQ(SoundManager::_instance.get(), object("Sounds2")->GetComponent<SoundManager>());
    EXPECT_NE(SoundManager::_instance.get(), first);
    // Destroy takes effect with the next frame, so one is stepped before the pointer is read.
    engine.Destroy(object("Sounds2"));
    engine.stepFrames(1);
    // The first manager still exists, but the instance does not fall back to it.
    EXPECT_FALSE(SoundManager::_instance) << "a destroyed manager reads as absent";
}

TEST_F(SoundManagerTest, BusSoundIsOnOnlyInThePlayScene) {
    addClip("engine3d");
    auto bus = [](bw::Engine& e) {
        // The bus is built in parts so that the source has its clip and loop set before
        // finishBuild completes the object.
        auto* o = e.createUnbuilt("Bus", nullptr);
        auto* s = o->AddComponent<bw::AudioSource>();
        s->clip = "engine3d";
        s->loop = true;
        o->AddComponent<soundInGame3d>();
        e.finishBuild(o);
    };
    // Both scenes use the same builder, so only the scene itself can account for a difference in
    // the sound.
    engine.addScene({"MainMenu", 1, bus});
    engine.addScene({"Brindlewick", 2, bus});
    struct Case {
        const char* scene;
        bool on;
    } cases[] = {{"MainMenu", false}, {"Brindlewick", true}, {"MainMenu", false}};
    // The return to the menu in the last row shows that the choice is made anew with each load and
    // does not stick after the play scene.
    for (auto c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(engine.LoadSceneNow(c.scene));
        auto* s = engine.Find("Bus")->GetComponent<bw::AudioSource>();
        EXPECT_EQ(s->enabled(), c.on);
        EXPECT_EQ(s->isPlaying(), c.on);
        EXPECT_EQ(engine.Find("Bus")->GetComponent<soundInGame3d>()->Car3d_audio.get(), s);
    }
}

}  // namespace
