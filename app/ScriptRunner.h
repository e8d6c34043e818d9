// Runs a plain-text script of player actions against the real UI, one command a line:
//   wait SECONDS | wait-real SECONDS | tap PATH | tap-if-active PATH | key NAME | autopilot on|off
//   expect-active PATH | expect-inactive PATH | expect-text PATH TEXT | expect-pref KEY VALUE | expect-scene
//   NAME expect-toast TEXT | expect-log TEXT | type TEXT | wait-online [SECONDS] | # comment
// A PATH holding spaces is quoted ("UI Toast/Panel"); a command that takes only a path also takes the
// rest of the line. A refused action or a failed expectation stops the run with one line naming the
// script line (docs/script.md).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

class ScriptRunner : public bw::System {
public:
    struct Hooks {
        // Pointer down and up on the element; returns an error text when refused.
        std::function<std::string(bw::SceneObject*)> tap;
        // The text of a label on the object, or nothing when it has none.
        std::function<std::optional<std::string>(bw::SceneObject*)> textOf;
        std::function<void(bool)> autopilot;
        // The stored value of a key as text, or nothing when the key is missing.
        std::function<std::optional<std::string>(const std::string&)> pref;
        // The text of the toast on screen, or nothing when none is shown.
        std::function<std::optional<std::string>()> toast;
        // Whether no HTTP request is waiting for its answer.
        std::function<bool()> networkIdle;
    };

    ScriptRunner(std::string file, std::vector<std::string> lines, Hooks hooks);
    ~ScriptRunner() override;
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;
    // Reads a script file; throws std::runtime_error with a clear message when it cannot (no such
    // file, a folder, not text).
    static std::vector<std::string> readFile(const std::string& file);
    // Text of a script as it may be shown in a message: control and non-ASCII bytes as \xNN, cut at
    // 80 characters.
    static std::string shown(std::string_view text);

    // Every line written to the engine's log while the runner is attached, whatever is printed.
    void attachLog(bw::Log& log);

    void input(bw::Engine& e) override;

    bool finished() const { return next_ >= lines_.size() && !waiting_ && !waitingOnline_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

    // Finds an object by its path from a root, inactive ones included.
    static bw::SceneObject* findPath(bw::Engine& e, const std::string& path);

private:
    bool exec(bw::Engine& e, const std::string& line);  // false: stop for this frame
    void fail(const std::string& why);

    std::string file_;
    std::vector<std::string> lines_;
    Hooks hooks_;
    size_t next_ = 0;
    bool waiting_ = false;
    bool waitReal_ = false;  // the wait counts real (unscaled) time
    double waitUntil_ = 0;
    std::vector<std::string> toasts_;  // toasts shown since the last expect-toast
    std::vector<std::string> logs_;    // log lines written since the last expect-log
    bw::Log* log_ = nullptr;
    bool waitingOnline_ = false;  // wait-online: until nothing is in flight
    double onlineDeadline_ = 0;   // real seconds (steady clock)
    std::string onlineLine_;
    std::vector<bw::Key> releaseNext_;
    std::string failure_;
};
