// A game killed at any moment keeps everything it committed up to its last finished frame.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <variant>

#include "prefs_fixture.h"

using namespace bw;
using bw::test::PrefsTest;

namespace {

// What one frame of play writes; run on the real store in the child and on a model in the parent.
template <class Store>
void playFrame(Store& s, int f) {
    s.SetInt("frame", f);
    s.SetInt("TotalCoins", f * 7);
    s.SetInt("slot" + std::to_string(f % 8), f);
    s.SetString("name" + std::to_string(f % 5), "frame " + std::to_string(f) + std::string(f % 60, '+'));
    s.SetFloat("speed", static_cast<float>(f) * 0.5f);
    if (f % 3 == 0)
        s.DeleteKey("flag");
    else
        s.SetString("flag", "true");
}

// Every key a frame can touch.
std::vector<std::string> allKeys() {
    std::vector<std::string> keys = {"frame", "TotalCoins", "speed", "flag"};
    for (int i = 0; i < 8; ++i) keys.push_back("slot" + std::to_string(i));
    for (int i = 0; i < 5; ++i) keys.push_back("name" + std::to_string(i));
    return keys;
}

struct Model {
    std::map<std::string, std::variant<int, float, std::string>> values;
    void SetInt(const std::string& k, int v) { values[k] = v; }
    void SetFloat(const std::string& k, float v) { values[k] = v; }
    void SetString(const std::string& k, std::string v) { values[k] = std::move(v); }
    void DeleteKey(const std::string& k) { values.erase(k); }
};

// Runs frames from where the store stands, reporting each finished one through fd, until killed.
[[noreturn]] void child(const std::string& dir, int fd) {
    Log quiet;
    quiet.setLevel(LogLevel::Off);
    try {
        auto p = Prefs::open(dir, quiet);
        for (int f = p->GetInt("frame") + 1;; ++f) {
            playFrame(*p, f);
            if (!p->Save()) _exit(3);
            if (write(fd, &f, sizeof f) != sizeof f) _exit(4);
        }
    } catch (...) {
        _exit(2);
    }
}

struct Round {
    int reports;      // frames to wait for before the kill (0: kill at once, during start-up)
    int extraSpinUs;  // then spin this long, so the kill lands anywhere inside a frame, µs
};

TEST_F(PrefsTest, AKilledProcessKeepsEveryFinishedFrame) {
    prefs.reset();  // no connection may cross a fork
    const Round rounds[] = {{0, 0},    {0, 300}, {0, 2000},  {1, 0},    {37, 13},   {500, 0},
                            {2500, 7}, {3, 150}, {1200, 60}, {4000, 1}, {800, 333}, {60, 25}};
    Model model;
    int modelFrame = 0;
    int lastReported = 0;

    for (const Round& round : rounds) {
        SCOPED_TRACE("kill after " + std::to_string(round.reports) + " frames + " +
                     std::to_string(round.extraSpinUs) + " us");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            child(dir.str(), fds[1]);
        }
        close(fds[1]);

        int got = 0, frame = 0;
        while (got < round.reports && read(fds[0], &frame, sizeof frame) == sizeof frame) {
            ++got;
            lastReported = frame;
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(round.extraSpinUs);
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        while (read(fds[0], &frame, sizeof frame) == sizeof frame) lastReported = frame;
        close(fds[0]);

        Prefs& p = reopen();
        EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
        // The frame after the last reported one may have committed before its report went out;
        // nothing later was begun.
        const int stored = p.GetInt("frame");
        ASSERT_GE(stored, lastReported);
        ASSERT_LE(stored, lastReported + 1);
        for (; modelFrame < stored;) playFrame(model, ++modelFrame);
        for (const std::string& key : allKeys()) {
            auto it = model.values.find(key);
            ASSERT_EQ(p.HasKey(key), it != model.values.end()) << key << " at frame " << stored;
            if (it == model.values.end()) continue;
            if (auto* i = std::get_if<int>(&it->second)) {
                EXPECT_EQ(p.GetInt(key, -1), *i) << key;
            } else if (auto* f = std::get_if<float>(&it->second)) {
                EXPECT_EQ(p.GetFloat(key, -1), *f) << key;
            } else {
                EXPECT_EQ(p.GetString(key, "?"), std::get<std::string>(it->second)) << key;
            }
        }
        EXPECT_EQ(p.size(), model.values.size());
        lastReported = stored;
        prefs.reset();
    }
    EXPECT_GT(modelFrame, 5000);  // the rounds together ran thousands of frames
}

}  // namespace
