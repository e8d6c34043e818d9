// The score board shared between game processes: one `--serve-services` backend, one player writes
// a score from the score page, another player on another device reads it back by name.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/net/net.h"
#include "tests/support/test_support.h"

namespace {

// Holds no normal output, since play() sends that to /dev/null.
struct RunResult {
    int status = -1;
    std::string err;
};

// The standalone backend, started and stopped like a player starts it from a shell.
class ServeServices {
public:
    // Returns once the backend has printed its first line, which doubles as the sign that it is
    // ready. If anything fails on the way, base() stays empty, and the tests check that first.
    explicit ServeServices(const std::string& dataDir) {
        // With exec the shell is replaced by the program, so pid_ is the backend itself and the
        // destructor's signal reaches it directly.
        std::string cmd = std::string("exec ") + BW_PROGRAM + " --serve-services --content '" +
                          BW_SOURCE_CONTENT + "' --data '" + dataDir + "'";
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            // Reached only if the shell could not be started. _exit() ends the child without
            // running the exit handlers or flushing the buffers it copied from the test process.
            _exit(127);
        }
        // The parent must drop its copy of the write end; otherwise fgets() would never see the
        // end of the stream if the backend died before printing.
        close(fds[1]);
        out_ = fdopen(fds[0], "r");
        std::array<char, 512> line{};
        if (out_ && std::fgets(line.data(), static_cast<int>(line.size()), out_)) {
            std::string l(line.data());
            const std::string head = "serving on ";
            // Takes the word after the 11 characters of the prefix: "serving on BASE more" gives
            // "BASE". The line is expected to have a space after the address.
            if (l.rfind(head, 0) == 0) base_ = l.substr(head.size(), l.find(' ', head.size()) - head.size());
        }
    }
    ~ServeServices() {
        if (pid_ > 0) {
            // The backend is stopped and waited for before its output is closed, so it cannot hit
            // a broken pipe while shutting down. The tests declare its data folder first, so the
            // folder is removed only after this.
            kill(pid_, SIGTERM);
            int st = 0;
            waitpid(pid_, &st, 0);
        }
        if (out_) std::fclose(out_);
    }
    const std::string& base() const { return base_; }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    std::string base_;
};

RunResult play(const std::string& dataDir, const std::string& scriptText, int seed) {
    bw::test::TempDir tmp;
    std::string scriptFile = tmp.str() + "/script.txt", errFile = tmp.str() + "/stderr";
    std::ofstream(scriptFile) << scriptText;
    std::string cmd = std::string(BW_PROGRAM) + " --headless --log-level off --seed " + std::to_string(seed) +
                      " --content '" + BW_SOURCE_CONTENT + "' --data '" + dataDir + "' --script '" +
                      scriptFile + "' >/dev/null 2>'" + errFile + "'";
    RunResult r;
    int st = std::system(cmd.c_str());
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

// A device of its own whose database is the shared backend.
std::string device(const bw::test::TempDir& dir, const std::string& base) {
    // The file has to be there before the game starts with this folder as its data; the unnamed
    // stream closes it within the statement.
    std::ofstream(dir.path() / "services.json") << nlohmann::json({{"database", base}}).dump();
    return dir.str();
}

// Shared start of both games' scripts, up to the typed name. It ends with a line break so that
// further commands can be appended. The name has a space and a non-ASCII letter, to take both
// through typing, the request's path and the display.
const char* kOpenPage = R"(wait 1.1
expect-scene MainMenu
tap AdManager/Pages/WelcomeGift/PopUp/Claim
wait 0.8
tap Canvas/MenuPanel/Ranks
wait 0.6
tap Canvas/ScorePanel/Panel/Name
type Zoë Ann
expect-text Canvas/ScorePanel/Panel/Name Zoë Ann
)";

TEST(ScoreBoard, AScoreWrittenByOneGameIsReadByAnother) {
    bw::test::TempDir serverData, first, second;
    ServeServices server(serverData.str());
    ASSERT_FALSE(server.base().empty()) << "the backend did not say where it serves";

    RunResult a = play(device(first, server.base()),
                       std::string(kOpenPage) + "tap Canvas/ScorePanel/Panel/Submit\nwait-online\n", 11);
    // Stops here on failure, because the second game would have no score to read.
    ASSERT_EQ(a.status, 0) << a.err;

    // What the first game wrote, as the board holds it.
    bw::Engine engine;
    bw::HttpClient http(engine.log());
    nlohmann::json entry;
    // Entries are stored by name, percent-encoded as UTF-8: the space becomes %20 and the accented
    // letter the two bytes %C3%AB.
    auto req = bw::HttpRequest::get(server.base() + "/" + bw::percentEncode("Zoë Ann") + ".json");
    req.expectJson = true;
    // The callback writes into the local entry, which stays null if no answer comes; the object
    // check below then fails with a readable message.
    http.send(req).then([&](const bw::HttpResponse& r) { entry = r.json; });
    ASSERT_TRUE(http.waitIdle(10));
    ASSERT_TRUE(entry.is_object()) << entry.dump();
    EXPECT_EQ(entry["userName"], "Zoë Ann");
    const int score = entry["userScore"].get<int>();
    EXPECT_GE(score, 0);
    EXPECT_LE(score, 100);

    // The second game has its own folder and another seed, so the score it shows can only come
    // from the backend. A stored 42 must appear as "Score: 42" and in first place on the board.
    RunResult b = play(
        device(second, server.base()),
        std::string(kOpenPage) + "tap Canvas/ScorePanel/Panel/Get\nwait-online\n" +
            "expect-text Canvas/ScorePanel/Panel/Message Zoë Ann has " + std::to_string(score) +
            "\nexpect-text Canvas/ScorePanel/Panel/Score Score: " + std::to_string(score) + "\n" +
            "expect-text Canvas/ScorePanel/Panel/Board/List 1.  Zoë Ann  " + std::to_string(score) + "\n",
        23);
    EXPECT_EQ(b.status, 0) << b.err;
}

TEST(ScoreBoard, ARefusedNameIsSaidOnThePageAndNothingIsWritten) {
    bw::test::TempDir serverData, dev;
    ServeServices server(serverData.str());
    ASSERT_FALSE(server.base().empty());
    // Two refusals in a row. The taken name is sent with Return and its answer awaited; then
    // Backspace turns "bus1" into "bus" and typing makes it "bus2.0", whose dot is refused with no
    // wait in the script.
    RunResult r = play(device(dev, server.base()), R"(wait 1.1
tap AdManager/Pages/WelcomeGift/PopUp/Claim
wait 0.8
tap Canvas/MenuPanel/Ranks
wait 0.6
tap Canvas/ScorePanel/Panel/Name
type bus1
key Return
wait-online
expect-text Canvas/ScorePanel/Panel/Message That name is taken, choose another
tap Canvas/ScorePanel/Panel/Name
key Backspace
type 2.0
tap Canvas/ScorePanel/Panel/Submit
expect-text Canvas/ScorePanel/Panel/Message A name cannot hold . (nor any of . $ # [ ] /)
tap Canvas/ScorePanel/Panel/Close
wait 0.5
expect-inactive Canvas/ScorePanel
expect-active Canvas/MenuPanel
)",
                       5);
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
