// The brindlewick program as a player or a script starts it: options, the summary line, exit codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "tests/support/test_support.h"

namespace {

// The status starts at -1, so a run that could not be started, or whose shell did not exit
// normally, matches none of the exit codes the tests expect.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Starts the program through the shell and waits for it to end. The pipe of popen carries stdout,
// and stderr goes to a file so that the two can be checked apart. The args text is pasted in
// unquoted, which lets a test pass several options at once, so a value with spaces or an empty
// value must bring its own quotes. The data folder is wrapped in single quotes and must not
// contain one.
RunResult run(const std::string& args, const std::string& dataDir) {
    // A folder for this call alone, apart from the data folder, so the stderr file does not mix
    // with what the program stores. It has to outlive the reading of that file at the end.
    bw::test::TempDir tmp;
    std::string errFile = tmp.str() + "/stderr";
    std::string cmd = std::string(BW_PROGRAM) + " --data '" + dataDir + "' " + args + " 2>'" + errFile + "'";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // The output is drained until fread returns 0, before pclose. Closing the pipe early would
    // lose the rest and could end a program that is still writing. Appending with an explicit
    // length keeps zero bytes in the output.
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int st = pclose(p);
    // The exit code is valid only after a normal exit. A program killed by a signal can also show
    // up here as 128 plus the signal number, when the shell outlives it and reports it.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // Opened after pclose, when the program has ended and its stderr is complete.
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

// 120 frames must make 2.0 game seconds, so a headless run advances the game by 1/60 s a frame,
// however long the frame takes on the wall clock.
TEST(Program, HeadlessRunPrintsItsSummaryLine) {
    bw::test::TempDir data;
    RunResult r = run("--headless --frames 120 --summary --log-level off", data.str());
    // Asserted rather than expected: after a failed run the parse below would throw and hide the
    // stderr text printed here.
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole of stdout is parsed, so any other text printed beside the summary makes the parse
    // throw and the test fail.
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["frames"], 120);
    EXPECT_NEAR(j["game_seconds"].get<double>(), 2.0, 1e-3);
    EXPECT_TRUE(j.contains("scene"));
    EXPECT_TRUE(j.contains("wall_seconds"));
    // These keys are asserted because reading a missing one with [] yields null, and get<double>()
    // on null throws.
    ASSERT_TRUE(j.contains("first_frame_seconds"));
    ASSERT_TRUE(j.contains("first_frame_from_main_seconds"));
    // From the launch: the program's loading before main counts as well.
    EXPECT_LE(j["first_frame_from_main_seconds"].get<double>(), j["wall_seconds"].get<double>());
    EXPECT_GE(j["first_frame_seconds"].get<double>(), j["first_frame_from_main_seconds"].get<double>());
    EXPECT_EQ(j["saved"], true);
    // Backs up the reported "saved" with a look at the disk: the folder was new, so the file comes
    // from this run.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.db"));
}

// The stop is given in game time here: 0.5 s at 60 frames a second is 30 frames, and one frame too
// many or too few fails the test.
TEST(Program, StopsAtGameSecondsAndStartsInTheNamedScene) {
    bw::test::TempDir data;
    RunResult r = run("--headless --seconds 0.5 --scene MainMenu --summary", data.str());
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["scene"], "MainMenu");
    EXPECT_EQ(j["frames"], 30);
}

TEST(Program, BrokenContentFileExitsNonZeroWithOneMessage) {
    bw::test::TempDir data, content;
    // The real content is copied and one scene in the copy is replaced, which leaves the source
    // tree untouched. Without the recursive option the subfolders would not be copied.
    std::filesystem::copy(BW_SOURCE_CONTENT, content.path(), std::filesystem::copy_options::recursive);
    {
        // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
        // closed before the program starts.
        std::ofstream(content.path() / "scenes" / "Start.json") << R"({ "objects": [ { "name": "Boot",
            "components": [ { "type": "NoSuchComponent" } ] } ] })";
    }
    RunResult r = run("--headless --frames 10 --content '" + content.str() + "'", data.str());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("content error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("scenes/Start.json: /objects/0/components/0/type: unknown component class "
                         "\"NoSuchComponent\""),
              std::string::npos)
        << r.err;
    // A single newline means the error is reported once and on one line, not again by each caller
    // it passes through.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(Program, BadOptionsAreRefusedWithAMessage) {
    bw::test::TempDir data;
    // These fail while the options are read: a value that is no number, an unknown name and a
    // missing value. run() puts args last, so nothing follows --scene that could be taken for its
    // value.
    for (const char* args : {"--frames lots", "--no-such-option", "--scene"}) {
        RunResult r = run(std::string("--headless ") + args, data.str());
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("brindlewick: "), std::string::npos) << args;
    }
    // The option itself is well formed here and the name is what cannot be found, which gives exit
    // code 1 instead of the 2 of a malformed command line.
    RunResult r = run("--headless --scene NoSuchScene", data.str());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("NoSuchScene"), std::string::npos);
}

// The shell command that runs a script in a mount namespace of its own, where it may mount a small
// tmpfs that vanishes with it; empty when this machine allows neither form.
std::string privateMountShell(const std::string& probeDir) {
    // The first form needs the right to mount. The second makes a user namespace in which the
    // caller counts as root, for machines that grant that to ordinary users.
    for (const char* prefix :
         {"unshare --mount --propagation private", "unshare --user --map-root-user --mount"}) {
        // The probe really mounts a tmpfs, because unshare can succeed where the mount inside it
        // is still refused. The mount ends with the probe's namespace, so probeDir is left as it
        // was.
        std::string probe = std::string(prefix) + " sh -c 'mount -t tmpfs -o size=64k tmpfs \"" + probeDir +
                            "\"' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return prefix;
    }
    return {};
}

// A real disk that fills up: the data folder on a small tmpfs, filled to the last few blocks after a
// first launch has made the store. With room for SQLite's -shm but not for a commit, the level's
// coins cannot be saved: the program says so, reports the stored balance and exits non-zero. With
// no room at all the store cannot be opened, and the message says why.
TEST(Program, AFullDiskIsReportedAndTheSummaryTellsWhatWasStored) {
    bw::test::TempDir tmp;
    // Only the mount point lies on the small disk. The script and the two output files stay beside
    // it in tmp, where they take none of its space, can be written when it is full and are still
    // there after the namespace has gone.
    const std::string mnt = tmp.str() + "/disk";
    std::filesystem::create_directory(mnt);
    const std::string shell = privateMountShell(mnt);
    if (shell.empty()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root or user namespaces)";
    // With 32 KiB free the game runs and prints a summary, but ends with 3. With 0 it stops at
    // opening the store with 1, and there is no summary to read.
    struct Case {
        const char* name;
        int freeKb;  // left free after the first launch
        int status;
        const char* message;
        bool summary;
    };
    const Case cases[] = {
        {"room for the -shm only", 32, 3, "brindlewick: progress not saved: disk full", true},
        {"no room at all", 0, 1, "disk full", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prog = std::string(BW_PROGRAM) + " --headless --log-level off --data '" + mnt + "'";
        // Mounts the disk, launches once to create the store, fills the disk and launches again.
        // If df shows 500 KiB free and freeKb is 32, dd writes 468 blocks of 1 KiB. Codes 90 and
        // 91 mark a failed mount or first launch. The second launch is the last command, so its
        // exit code becomes that of the script.
        const std::string script = "mount -t tmpfs -o size=768k tmpfs '" + mnt + "' || exit 90; " + prog +
                                   " --frames 5 || exit 91; "
                                   "avail=$(df -k --output=avail '" +
                                   mnt +
                                   "' | tail -1); "
                                   "dd if=/dev/zero of='" +
                                   mnt + "/fill' bs=1k count=$((avail - " + std::to_string(c.freeKb) +
                                   ")) 2>/dev/null; " + prog +
                                   " --scene Brindlewick --level 0 --autopilot --summary >'" + tmp.str() +
                                   "/out' 2>'" + tmp.str() + "/err'";
        std::ofstream(tmp.path() / "run.sh") << script;
        // Each case gets a new namespace, so the second one mounts an empty disk again at the same
        // place.
        int st = std::system((shell + " sh '" + tmp.str() + "/run.sh'").c_str());
        ASSERT_TRUE(WIFEXITED(st));
        std::ifstream outFile(tmp.path() / "out"), errFile(tmp.path() / "err");
        std::string out(std::istreambuf_iterator<char>(outFile), {}),
            err(std::istreambuf_iterator<char>(errFile), {});
        // Keeps a failed preparation apart from the codes of the program under test, which are 3
        // and 1 here.
        ASSERT_LT(WEXITSTATUS(st), 90) << "setting up the disk failed";
        EXPECT_EQ(WEXITSTATUS(st), c.status) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // A full disk has to be named as such and not passed off as a general I/O error.
        EXPECT_EQ(err.find("I/O error"), std::string::npos) << err;
        // Parsing the missing summary would throw.
        if (!c.summary) continue;
        auto j = nlohmann::json::parse(out);
        EXPECT_EQ(j["result"], "completed");
        EXPECT_EQ(j["saved"], false);
        // The store dates from the five-frame first launch, so its balance is still 0 although the
        // level was completed and paid coins.
        EXPECT_EQ(j["coins"], 0) << "the stored balance, not the one that could not be saved";
    }
}

// Command lines a player or a hostile tester may type: each gets one clear message and a non-zero exit
// instead of idling, running for ever or exiting 0.
TEST(Program, CommandLinesThatCannotRunSayWhy) {
    bw::test::TempDir data, files;
    std::string folder = files.str() + "/scripts";
    std::filesystem::create_directories(folder);
    std::string garbage = files.str() + "/garbage.txt";
    // The literal is split after \x7f because a hex escape takes in all hex digits that follow,
    // and the E of "ELF" is one. Binary mode writes the bytes unchanged.
    std::ofstream(garbage, std::ios::binary) << "\x7f"
                                                "ELF\x02\x01\x01\x1b[2J\x1b]0;owned\x07\n";
    std::string waitInf = files.str() + "/wait_inf.txt";
    std::ofstream(waitInf) << "wait 0.1\nwait inf\n";
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // Values refused by the option itself give 2, while a scene or script that turns out to be
    // unusable gives 1. Level 12 is the first past the end. The long scene number does not fit in
    // 64 bits and must come back unchanged in the message. 1e309 is beyond the range of a double
    // and is refused like inf.
    const Case cases[] = {
        {"--scene Brindlewick --level 99", 2, "brindlewick: --level expects a level from 0 to 11, got 99"},
        {"--scene Brindlewick --level 12", 2, "brindlewick: --level expects a level from 0 to 11, got 12"},
        {"--scene Brindlewick --bus 42", 2, "brindlewick: --bus expects a bus from 0 to 9, got 42"},
        {"--scene 99999999999999999999", 1, "brindlewick: no scene \"99999999999999999999\" in the build"},
        {"--frames ''", 2, "brindlewick: --frames needs a value"},
        {"--seconds inf", 2, "brindlewick: --seconds expects a finite number >= 0, got \"inf\""},
        {"--seconds 1e309", 2, "brindlewick: --seconds expects a finite number >= 0, got \"1e309\""},
        {"--script '" + folder + "'", 1,
         "brindlewick: the script \"" + folder + "\" is a folder, not a file"},
        {"--screenshot shot.png", 2, "brindlewick: --screenshot needs a window to draw the frame"},
        {"--script '" + garbage + "'", 1,
         "script " + garbage + ":1: unknown command \"\\x7fELF\\x02\\x01\\x01\\x1b[2J\\x1b]0;owned\\x07\""},
        {"--script '" + waitInf + "'", 1,
         "script " + waitInf + ":2: wait expects a finite number of seconds >= 0, got \"inf\""},
    };
    for (const Case& c : cases) {
        RunResult r = run("--headless " + c.args, data.str());
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        // rfind with position 0 matches at the very start only, so nothing may be printed before
        // the message.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.args << "\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << "\n" << r.err;
        // Bytes taken from a script must be shown as escapes, as in the garbage case above. Where
        // char is signed, bytes from 0x80 up are negative and fail the lower bound; where it is
        // unsigned, they fail the upper one.
        for (char ch : r.err)
            EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << c.args << ": a raw byte";
    }
}

TEST(Program, AContentErrorMidLevelEndsWithItsMessageAndExitOne) {
    // The meteor of level 11's shower is first made by a timed routine; its error used to terminate.
    bw::test::TempDir data, content;
    std::filesystem::copy(BW_SOURCE_CONTENT, content.path(), std::filesystem::copy_options::recursive);
    {
        // The file is valid JSON and wrong only in the type of one value, so the error appears
        // when the radius is read. Levels count from 0 on the command line, so --level 10 is level
        // 11.
        std::ofstream(content.path() / "Levels" / "Pieces" / "Meteor.json")
            << R"({ "root": { "name": "Meteor", "components": [ { "type": "SphereCollider", "radius": "big" } ] } })";
    }
    RunResult r = run("--headless --scene Brindlewick --level 10 --autopilot --seconds 20 --content '" +
                          content.str() + "'",
                      data.str());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("content error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Levels/Pieces/Meteor.json: /root/components/0/radius: expected a number"),
              std::string::npos)
        << r.err;
    // The C++ runtime usually prints this word when an exception is caught by nobody.
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
}

TEST(Program, APlainRunPrintsNoneOfTheGamesOwnTraces) {
    // A level start writes its progress lines at error level; they show only when a log level is asked for.
    bw::test::TempDir data;
    RunResult plain = run("--headless --scene Brindlewick --level 0 --seconds 3", data.str());
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err.find("currentMissionRef"), std::string::npos) << plain.err;
    EXPECT_EQ(plain.err.find("RunActions"), std::string::npos) << plain.err;
    EXPECT_EQ(plain.err.find("[error]"), std::string::npos) << plain.err;
    // The counterpart of the run above: the same start with a log level asked for does print the
    // trace, which shows that the plain run kept it back and that the text searched for still
    // exists.
    RunResult asked =
        run("--headless --scene Brindlewick --level 0 --seconds 3 --log-level error", data.str());
    ASSERT_EQ(asked.status, 0) << asked.err;
    EXPECT_NE(asked.err.find("[error] currentMissionRef: "), std::string::npos) << asked.err;
}

TEST(Program, TheDemoPlaysAFreshStartFromTheMenuToTheEndOfLevelOne) {
    // A fresh start shows the welcome gift over the menu; the demo claims it and goes on.
    bw::test::TempDir data;
    RunResult r = run("--headless --demo --log-level error", data.str());
    ASSERT_EQ(r.status, 0) << r.err;
    // The demo prints its result without --summary being given. The fields are searched for as
    // plain text, so they must be written without spaces after the colon.
    EXPECT_NE(r.out.find("\"result\":\"completed\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"saved\":true"), std::string::npos) << r.out;
}

TEST(Program, AScriptExpectsTheToastAndLogLinesOfTheRealGame) {
    // The welcome gift claimed: its toast over the menu; the page action is one of the game's traces,
    // not printed in this run but seen by expect-log.
    bw::test::TempDir data, files;
    std::string script = files.str() + "/toast.txt";
    // The checks are made by the script, and the test asks for exit code 0 and an empty stderr.
    // The path in expect-text is quoted because it contains a space and more text follows it; in
    // expect-active the path is all there is.
    std::ofstream(script) << "wait 1.9\n"
                             "tap AdManager/Pages/WelcomeGift/PopUp/Claim\n"
                             "wait-real 0.3\n"
                             "expect-toast 500 Coins added..!\n"
                             "expect-active UI Toast/Panel\n"
                             "expect-text \"UI Toast/Panel/Label\" 500 Coins added..!\n"
                             "expect-log ----- RunActions pageType=Menu\n";
    RunResult r = run("--headless --script '" + script + "'", data.str());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(Program, PlayWithoutADisplayRunsTheDemoWithTheGivenOptionsOrSaysWhatItRuns) {
    struct Case {
        std::string args;
        std::string runs;  // empty: refused
    };
    // Without a display the demo is filled in when the options name neither a scene nor an end,
    // and a --demo already given is not doubled. --seconds or --script ends the run by itself, so
    // no demo is added. A scene alone would never end and is refused.
    const Case cases[] = {
        {"", "--headless --demo"},
        {"--data /tmp/x", "--headless --demo --data /tmp/x"},
        {"--demo --seed 3", "--headless --demo --seed 3"},
        {"--seconds 2", "--headless --seconds 2"},
        {"--script s.txt", "--headless --script s.txt"},
        {"--scene MainMenu", ""},
    };
    for (const Case& c : cases) {
        // Both display variables are removed, so the result does not depend on the desktop the
        // tests run on. Stderr is merged in because the notices and the command line are looked
        // for in one text.
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY BW_PLAY_DRY=1 '" + std::string(BW_PLAY_SCRIPT) +
                          "' " + c.args + " 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::array<char, 4096> buf{};
        while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        int st = pclose(p);
        int status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        if (c.runs.empty()) {
            EXPECT_EQ(status, 2) << c.args << "\n" << out;
            EXPECT_NE(out.find("needs --frames, --seconds, --script or --autopilot"), std::string::npos)
                << out;
            continue;
        }
        EXPECT_EQ(status, 0) << c.args << "\n" << out;
        // The newline at the end pins the end of the command, so an extra option after the
        // expected ones is noticed.
        EXPECT_NE(out.find("app/brindlewick " + c.runs + "\n"), std::string::npos) << c.args << "\n" << out;
        bool demo = c.runs.find("--demo") != std::string::npos;
        // Comparing the two truth values checks both directions: the notice appears when the demo
        // runs and stays away when it does not.
        EXPECT_EQ(out.find("running the headless demo") != std::string::npos, demo) << c.args << "\n" << out;
    }
}

}  // namespace
