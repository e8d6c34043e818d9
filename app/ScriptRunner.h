// Runs a plain-text script of player actions against the real UI, one command a line:
//   wait SECONDS | tap PATH | key NAME | autopilot on|off | expect-active PATH | expect-inactive PATH
//   expect-text PATH TEXT | expect-pref KEY VALUE | expect-scene NAME | # comment
// A refused action or a failed expectation stops the run with one line naming the script line.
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
    };

    ScriptRunner(std::string file, std::vector<std::string> lines, Hooks hooks);
    // Reads a script file; throws std::runtime_error with a clear message when it cannot.
    static std::vector<std::string> readFile(const std::string& file);

    void input(bw::Engine& e) override;

    bool finished() const { return next_ >= lines_.size() && !waiting_; }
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
    double waitUntil_ = 0;
    std::vector<bw::Key> releaseNext_;
    std::string failure_;
};
