// The script runner against a bare engine: waits in game and real time, paths with spaces, toasts and
// log lines, and bad lines that stop the run with one readable message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/ScriptRunner.h"
#include "tests/support/test_support.h"

namespace {

// An engine with one script runner whose hooks record into this struct. The hooks hold its
// address, so it has to stay where it was built. The engine owns the runner, and the pointer kept
// here is only for looking at it.
struct ScriptedRun {
    bw::Engine engine;
    ScriptRunner* runner = nullptr;
    std::vector<std::string> tapped;
    std::optional<std::string> toast;

    explicit ScriptedRun(std::vector<std::string> lines) {
        ScriptRunner::Hooks h;
        // Records the path instead of pressing anything; the empty string it returns lets the
        // script go on.
        h.tap = [this](bw::SceneObject* o) {
            tapped.push_back(o->path());
            return std::string();
        };
        // Reads the member at each call, so a test can set the toast after construction.
        h.toast = [this] { return toast; };
        auto r = std::make_unique<ScriptRunner>("test.txt", std::move(lines), std::move(h));
        // Must come before the move below, which leaves r empty.
        r->attachLog(engine.log());
        runner = engine.addSystem(std::move(r));
    }
    // Steps until the script ends or fails, at most `frames` frames.
    void play(int frames = 600) {
        // The frame limit keeps a script that never ends, such as a wait in a paused game, from
        // hanging the test.
        for (int i = 0; i < frames && !runner->finished() && !runner->failed(); ++i)
            engine.step(engine.fixedFrameDelta());
    }
};

TEST(ScriptRunner, BadLinesStopTheRunWithOneReadableMessage) {
    struct Case {
        std::string line;
        const char* message;
    };
    const Case cases[] = {
        {"wait inf", "script test.txt:1: wait expects a finite number of seconds >= 0, got \"inf\""},
        {"wait nan", "script test.txt:1: wait expects a finite number of seconds >= 0, got \"nan\""},
        {"wait 1e309", "script test.txt:1: wait expects a finite number of seconds >= 0, got \"1e309\""},
        {"wait -1", "script test.txt:1: wait expects a finite number of seconds >= 0, got \"-1\""},
        {"wait-real inf",
         "script test.txt:1: wait-real expects a finite number of seconds >= 0, got \"inf\""},
        {"wait", "script test.txt:1: wait needs a number of seconds"},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\x1b[2J"),
         "script test.txt:1: unknown command \"\\x7fELF\\x02\\x01\\x01\\x1b[2J\""},
        {"tap \"UI Toast/Panel", "script test.txt:1: tap: the quote is not closed"},
        {"expect-toast Saved",
         "script test.txt:1: expected a toast \"Saved\" since the last expect-toast, but there was no toast"},
    };
    for (const Case& c : cases) {
        // A new engine for each line, as a failed runner stays failed.
        ScriptedRun r({c.line});
        r.play();
        EXPECT_TRUE(r.runner->failed()) << c.line;
        EXPECT_EQ(r.runner->failure(), c.message) << ScriptRunner::shown(c.line);
    }
}

TEST(ScriptRunner, WaitCountsGameTimeAndWaitRealCountsRealTime) {
    // While the game is paused game time stands still: wait never ends, wait-real does.
    for (const char* cmd : {"wait 1", "wait-real 1"}) {
        ScriptedRun r({cmd});
        r.engine.time().timeScale = 0;
        r.play(300);
        // One check for both commands: the expected value is true for wait-real and false for
        // wait.
        EXPECT_EQ(r.runner->finished(), std::string(cmd) == "wait-real 1") << cmd;
        EXPECT_FALSE(r.runner->failed()) << r.runner->failure();
    }
}

TEST(ScriptRunner, PathsWithSpacesAreQuotedOrTakeTheRestOfTheLine) {
    ScriptedRun r({"tap UI Toast/Panel", "tap \"UI Toast/Panel\"", "expect-active UI Toast",
                   "expect-inactive No Such Thing"});
    // The objects are made after the script was handed over, so paths have to be looked up when a
    // line runs.
    bw::SceneObject* root = r.engine.CreateObject("UI Toast");
    r.engine.CreateObject("Panel", &root->transform());
    r.play();
    EXPECT_FALSE(r.runner->failed()) << r.runner->failure();
    EXPECT_EQ(r.tapped, (std::vector<std::string>{"UI Toast/Panel", "UI Toast/Panel"}));
}

TEST(ScriptRunner, TapIfActiveTapsWhatIsShownAndPassesOverWhatIsNot) {
    ScriptedRun r({"tap-if-active Gift/Claim", "tap-if-active Offer/Close", "tap-if-active No Such Thing",
                   "tap-if-active", "tap Menu/Play"});
    bw::SceneObject* gift = r.engine.CreateObject("Gift");
    r.engine.CreateObject("Claim", &gift->transform());
    bw::SceneObject* offer = r.engine.CreateObject("Offer");
    r.engine.CreateObject("Close", &offer->transform());
    // Only the parent is switched off; Close itself stays active, so the runner has to look at the
    // whole chain of parents.
    offer->SetActive(false);
    bw::SceneObject* menu = r.engine.CreateObject("Menu");
    r.engine.CreateObject("Play", &menu->transform());
    r.play();
    ASSERT_TRUE(r.runner->failed());
    EXPECT_EQ(r.runner->failure(), "script test.txt:4: tap-if-active needs a path");
    EXPECT_EQ(r.tapped, (std::vector<std::string>{"Gift/Claim"}));
}

TEST(ScriptRunner, ToastsAndLogLinesSinceTheLastExpectationAreMatched) {
    ScriptedRun r({"wait 0.1", "expect-toast NOT ENOUGH COINS", "expect-log walk Ended", "wait 0.1",
                   "expect-log walk Ended"});
    r.engine.log().setLevel(bw::LogLevel::Off);  // matched whatever is printed
    r.toast = "NOT ENOUGH COINS";
    r.engine.log().trace("walk Ended");
    r.play();
    EXPECT_TRUE(r.runner->failed());
    EXPECT_EQ(
        r.runner->failure(),
        "script test.txt:5: expected a log line with \"walk Ended\" since the last expect-log, but there was "
        "no line");
}

TEST(ScriptRunner, AFolderOrABinaryFileIsNoScript) {
    bw::test::TempDir dir;
    EXPECT_THROW(ScriptRunner::readFile(dir.str()), std::runtime_error);
    std::string bin = dir.str() + "/bin";
    // The length is given because the text holds zero bytes, at which a plain literal would be cut
    // off. The temporary stream closes at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(bin, std::ios::binary) << std::string(
        "wait 1\n\x7f"
        "ELF\0\0\x01",
        13);
    try {
        ScriptRunner::readFile(bin);
        // Reached only if readFile accepts the file.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("is not a text file (line 2"), std::string::npos) << e.what();
    }
    std::ofstream(dir.str() + "/ok.txt") << "wait 1\n# note\n";
    // The note counts as a line, which keeps line numbers in messages equal to those in the file;
    // the final newline adds no third line.
    EXPECT_EQ(ScriptRunner::readFile(dir.str() + "/ok.txt").size(), 2u);
}

}  // namespace
