/*
 * Plays a text script against a live engine, a few lines per call of input(). A call releases the
 * keys of the previous one, notes the toast on screen, checks any pending wait, then hands lines
 * to exec() until it returns false, which means an action, a wait or a failure. Toasts and log
 * messages pile up in toasts_ and logs_ until the expect commands use them. fail() keeps the first
 * failure and moves next_ to the end, so nothing further runs.
 */
#include "ScriptRunner.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>
#include <stdexcept>

namespace {

struct KeyName {
    const char* name;
    bw::Key key;
};
const KeyName kKeys[] = {
    {"Up", bw::Key::Up},
    {"Down", bw::Key::Down},
    {"Left", bw::Key::Left},
    {"Right", bw::Key::Right},
    {"W", bw::Key::W},
    {"A", bw::Key::A},
    {"S", bw::Key::S},
    {"D", bw::Key::D},
    {"Space", bw::Key::Space},
    {"Escape", bw::Key::Escape},
    {"Back", bw::Key::Escape},
    {"Return", bw::Key::Return},
    {"L", bw::Key::L},
    {"F", bw::Key::F},
    {"H", bw::Key::H},
    {"P", bw::Key::P},
    {"M", bw::Key::M},
    {"R", bw::Key::R},
    {"N", bw::Key::N},
    {"C", bw::Key::C},
    {"G", bw::Key::G},
    {"Q", bw::Key::Q},
    {"E", bw::Key::E},
    {"F11", bw::Key::F11},
    {"Backspace", bw::Key::Backspace},
};

// The steady clock does not jump when the system time is set. Its zero point is arbitrary, so only
// differences between two readings mean anything.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Stripping "\r" lets scripts with Windows line ends work, since getline removes only the "\n". A
// blank string comes back empty.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A number of seconds for wait and wait-real: finite and >= 0 (inf would never end, nan acted as 0).
bool seconds(const std::string& s, double& out) {
    // strtod on an empty string gives 0 with end at the terminator, which would pass the check
    // below as a valid 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole string must be used up: "1.5" passes, "1.5s" stops at the "s" and is refused.
    // "1e999" overflows to infinity and is refused too.
    return end && *end == 0 && std::isfinite(out) && out >= 0;
}

// The command's first argument and what follows it. A quoted argument ("UI Toast/Panel") may hold
// spaces; `wholeLine` takes the rest of the line as the argument when it is not quoted.
struct Args {
    std::string arg, rest;
    bool unterminated = false;
};
// For "UI Toast/Panel" Hello there, with the quotes as shown, arg is UI Toast/Panel and rest is
// Hello there. A quoted argument ends at the next quote; there is no escape for one inside it.
Args split(const std::string& afterCommand, bool wholeLine) {
    Args a;
    std::string t = trim(afterCommand);
    if (!t.empty() && t[0] == '"') {
        size_t close = t.find('"', 1);
        if (close == std::string::npos) {
            a.unterminated = true;
            return a;
        }
        a.arg = t.substr(1, close - 1);
        a.rest = trim(t.substr(close + 1));
        return a;
    }
    if (wholeLine) {
        a.arg = t;
        return a;
    }
    size_t space = t.find_first_of(" \t");
    // When there is no blank, space is npos and substr takes the whole string, leaving rest empty.
    a.arg = t.substr(0, space);
    if (space != std::string::npos) a.rest = trim(t.substr(space + 1));
    return a;
}

}  // namespace

ScriptRunner::ScriptRunner(std::string file, std::vector<std::string> lines, Hooks hooks)
    : file_(std::move(file)), lines_(std::move(lines)), hooks_(std::move(hooks)) {}

// The observer captures this, so it must be removed before the runner goes away. The log must
// therefore outlive the runner.
ScriptRunner::~ScriptRunner() {
    if (log_) log_->setObserver(nullptr);
}

void ScriptRunner::attachLog(bw::Log& log) {
    log_ = &log;
    // The message is a view, so its text is copied into logs_. The level is ignored: expect-log
    // matches messages of any level the observer receives.
    log.setObserver([this](bw::LogLevel, std::string_view m) { logs_.emplace_back(m); });
}

// Makes script and game text printable in a failure message: a tab becomes \x09, a UTF-8 é becomes
// \xc3\xa9. The length is checked before each character, so 80 plain characters stay whole and the
// 81st turns into "...". An escape added at 79 characters may bring the text to 83 before the cut.
std::string ScriptRunner::shown(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would give
        // wrong indexes into hex.
        auto u = static_cast<unsigned char>(c);
        if (out.size() >= 80) {
            out += "...";
            break;
        }
        if (u < 0x20 || u >= 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> ScriptRunner::readFile(const std::string& file) {
    std::error_code ec;
    // Opening a folder as a stream can succeed and fail only on reading, so it is ruled out first.
    // With the error code a missing file does not throw here but is reported by the open below.
    if (std::filesystem::is_directory(file, ec))
        throw std::runtime_error("the script \"" + file + "\" is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the script \"" + file + "\"");
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
        if (l.find('\0') != std::string::npos)
            throw std::runtime_error("the script \"" + file + "\" is not a text file (line " +
                                     std::to_string(lines.size() + 1) + " holds a zero byte)");
        lines.push_back(l);
    }
    // getline ends the loop both at the end of the file and on a read error; bad() tells the error
    // apart, so a half-read script is not run.
    if (in.bad()) throw std::runtime_error("cannot read the script \"" + file + "\"");
    return lines;
}

// "Canvas/Panel/Ok" looks for a root named Canvas and asks its transform for "Panel/Ok". Roots may
// share a name: if one lacks the rest of the path, the search goes on to the next. The result is
// null when nothing matches.
bw::SceneObject* ScriptRunner::findPath(bw::Engine& e, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto* r : e.roots()) {
        if (r->name() != first || r->destroyed()) continue;
        if (slash == std::string::npos) return r;
        if (bw::Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// next_ has already moved past the running line, so it equals that line's number counted from 1:
// for index 2 it is 3. The message must be built before next_ jumps to the end.
void ScriptRunner::fail(const std::string& why) {
    if (failure_.empty()) failure_ = "script " + file_ + ":" + std::to_string(next_) + ": " + why;
    next_ = lines_.size();
    waiting_ = false;
}

void ScriptRunner::input(bw::Engine& e) {
    // Runs before the failure check, so a key pressed just before the script failed or ended is
    // still released.
    for (bw::Key k : releaseNext_) e.input().releaseKey(k);
    releaseNext_.clear();
    if (failed()) return;
    if (hooks_.toast) {
        std::optional<std::string> t = hooks_.toast();
        // A toast stays up for many frames; comparing with the last entry records it once.
        // Sampling comes before the waits, so toasts shown during a wait are kept for a later
        // expect-toast.
        if (t && (toasts_.empty() || toasts_.back() != *t)) toasts_.push_back(*t);
    }
    if (waiting_) {
        double now = waitReal_ ? e.time().unscaledTime : e.time().time;
        // Time added up from frame steps can land just below the target: 0.9999999 counts as
        // having reached 1.0, instead of costing another frame.
        if (now + 1e-6 < waitUntil_) return;
        waiting_ = false;
    }
    if (waitingOnline_) {
        // Without the hook the wait ends at once. Idleness is tested before the deadline, so a
        // network found idle after the deadline still passes.
        if (hooks_.networkIdle && !hooks_.networkIdle()) {
            if (steadySeconds() > onlineDeadline_) {
                waitingOnline_ = false;
                fail(onlineLine_ + ": the answers did not come in time");
                return;
            }
            // Headless frames do not sleep: give the network real time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        waitingOnline_ = false;
    }
    while (next_ < lines_.size() && !failed()) {
        // next_ advances before exec(), as fail() relies on it for the line number. Blank lines
        // and comments cost no frame.
        std::string line = trim(lines_[next_++]);
        if (line.empty() || line[0] == '#') continue;
        if (!exec(e, line)) break;
    }
}

// Returns true when the next line may run in the same input() call, as after a passed check, and
// false when the call must end: after an action, at a wait or on failure.
bool ScriptRunner::exec(bw::Engine& e, const std::string& line) {
    size_t cmdEnd = line.find_first_of(" \t");
    std::string cmd = line.substr(0, cmdEnd);
    std::string after = cmdEnd == std::string::npos ? std::string() : line.substr(cmdEnd + 1);
    // Commands whose only argument is a path or a text take the rest of the line.
    bool wholeLine = cmd == "tap" || cmd == "tap-if-active" || cmd == "expect-active" ||
                     cmd == "expect-inactive" || cmd == "expect-scene" || cmd == "expect-toast" ||
                     cmd == "expect-log";
    Args parts = split(after, wholeLine);
    if (parts.unterminated) {
        fail(shown(cmd) + ": the quote is not closed");
        return false;
    }
    const std::string& arg = parts.arg;
    const std::string& rest = parts.rest;
    // Reports the failure itself, so callers just return false. A quoted empty argument counts as
    // missing too.
    auto needArg = [&](const char* what) {
        if (arg.empty()) fail(shown(cmd) + " needs " + what);
        return !arg.empty();
    };
    if (cmd == "wait" || cmd == "wait-real") {
        if (!needArg("a number of seconds")) return false;
        double s = 0;
        if (!seconds(arg, s)) {
            fail(cmd + " expects a finite number of seconds >= 0, got \"" + shown(arg) + "\"");
            return false;
        }
        waiting_ = true;
        waitReal_ = cmd == "wait-real";
        // The target must be on the clock that input() compares it with. wait-real uses the
        // unscaled time, so slowing or stopping game time does not stretch it. A wait of 0 still
        // ends this call.
        waitUntil_ = (waitReal_ ? e.time().unscaledTime : e.time().time) + s;
        return false;
    }
    if (cmd == "expect-toast" || cmd == "expect-log") {
        if (!needArg("a text")) return false;
        bool toast = cmd == "expect-toast";
        std::vector<std::string>& seen = toast ? toasts_ : logs_;
        // A toast reads exactly the text; a log line contains it. What was seen up to the match is used up.
        for (size_t i = 0; i < seen.size(); ++i)
            if (toast ? seen[i] == arg : seen[i].find(arg) != std::string::npos) {
                // With A, B, C seen, expecting B leaves only C, so a later check for A fails:
                // expectations must follow the order of events.
                seen.erase(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return true;
            }
        if (toast && !hooks_.toast) {
            fail("expect-toast: there is no user interface to show a toast");
        } else if (!toast && !log_) {
            fail("expect-log: the log is not watched in this run");
        } else {
            std::string what = toast ? "a toast \"" : "a log line with \"";
            std::string got = seen.empty() ? std::string(toast ? "there was no toast" : "there was no line")
                                           : "the last was \"" + shown(seen.back()) + "\"";
            fail("expected " + what + shown(arg) + "\" since the last " + cmd + ", but " + got);
        }
        return false;
    }
    if (cmd == "tap" || cmd == "tap-if-active") {
        if (!needArg("a path")) return false;
        // tap-if-active moves on in the same frame when the object is missing or inactive;
        // otherwise it behaves as tap, and a refused tap fails the script.
        bw::SceneObject* o = findPath(e, arg);
        // What shows only sometimes (a first launch's welcome gift) is tapped when it is there.
        if (cmd == "tap-if-active" && !(o && o->activeInHierarchy())) return true;
        if (!o) {
            fail("tap " + shown(arg) + ": there is no such object");
            return false;
        }
        if (!o->activeInHierarchy()) {
            fail("tap " + shown(arg) + ": the object is inactive");
            return false;
        }
        if (!hooks_.tap) {
            fail("tap " + shown(arg) + ": there is no user interface to tap");
            return false;
        }
        std::string err = hooks_.tap(o);
        if (!err.empty()) {
            fail("tap " + shown(arg) + ": " + err);
            return false;
        }
        return false;  // one action a frame, so the UI sees each
    }
    // Takes the raw line after the four letters of the command, not arg, so spaces inside the text
    // are kept and quotes are typed as well.
    if (cmd == "type") {
        // The text as the platform's text input delivers it to the focused field.
        std::string text = trim(line.substr(4));
        if (text.empty()) {
            fail("type needs a text");
            return false;
        }
        e.input().typeText(text);
        return false;
    }
    if (cmd == "wait-online") {
        double s = 10;
        if (!arg.empty()) {
            char* end = nullptr;
            s = std::strtod(arg.c_str(), &end);
            if (!end || *end || s <= 0) {
                fail("wait-online expects a number of seconds, got \"" + arg + "\"");
                return false;
            }
        }
        waitingOnline_ = true;
        // The deadline is in real time because game time in headless frames can run far ahead of
        // the network. The default is 10 seconds.
        onlineDeadline_ = steadySeconds() + s;
        onlineLine_ = "wait-online";
        return false;
    }
    if (cmd == "key") {
        if (!needArg("a key name")) return false;
        for (auto& k : kKeys)
            if (arg == k.name) {
                // Besides the key press, editing keys feed the input's counters: Left takes one
                // from caretMoves and Right adds one. The key is stored in releaseNext_, so the
                // next input() call lets it go.
                if (k.key == bw::Key::Backspace) ++e.input().backspaces;
                if (k.key == bw::Key::Left) --e.input().caretMoves;
                if (k.key == bw::Key::Right) ++e.input().caretMoves;
                e.input().pressKey(k.key);
                releaseNext_.push_back(k.key);
                return false;
            }
        fail("key " + shown(arg) + ": unknown key name");
        return false;
    }
    if (cmd == "autopilot") {
        // A missing argument ends up here as well. Switching costs no frame, so the next line runs
        // at once.
        if (arg != "on" && arg != "off") {
            fail("autopilot expects on or off");
            return false;
        }
        if (!hooks_.autopilot) {
            fail("autopilot: this build has no autopilot");
            return false;
        }
        hooks_.autopilot(arg == "on");
        return true;
    }
    if (cmd == "expect-active" || cmd == "expect-inactive") {
        if (!needArg("a path")) return false;
        bw::SceneObject* o = findPath(e, arg);
        bool want = cmd == "expect-active";
        if (!o) {
            // An object that does not exist counts as inactive.
            if (!want) return true;
            fail("expected " + shown(arg) + " to be active, but there is no such object");
            return false;
        }
        if (o->activeInHierarchy() != want) {
            fail("expected " + shown(arg) + " to be " + (want ? "active" : "inactive") + ", but it is " +
                 (want ? "inactive" : "active"));
            return false;
        }
        return true;
    }
    if (cmd == "expect-text") {
        if (!needArg("a path and a text")) return false;
        bw::SceneObject* o = findPath(e, arg);
        if (!o) {
            fail("expected text \"" + shown(rest) + "\" on " + shown(arg) + ", but there is no such object");
            return false;
        }
        // A missing hook gives the same answer as an object without a label.
        std::optional<std::string> t = hooks_.textOf ? hooks_.textOf(o) : std::nullopt;
        if (!t) {
            fail("expected text \"" + shown(rest) + "\" on " + shown(arg) + ", but it has no text label");
            return false;
        }
        // The comparison is exact. Only the first argument loses its quotes; quotes in rest belong
        // to the expected text, and an empty rest expects an empty label.
        if (*t != rest) {
            fail("expected text \"" + shown(rest) + "\" on " + shown(arg) + ", got \"" + shown(*t) + "\"");
            return false;
        }
        return true;
    }
    if (cmd == "expect-pref") {
        if (!needArg("a key and a value")) return false;
        // As with expect-text, no hook reads as a missing key, and the value is compared as text:
        // a stored "1.0" does not match 1.
        std::optional<std::string> v = hooks_.pref ? hooks_.pref(arg) : std::nullopt;
        if (!v) {
            fail("expected stored \"" + shown(arg) + "\" = " + shown(rest) + ", but the key is missing");
            return false;
        }
        if (*v != rest) {
            fail("expected stored \"" + shown(arg) + "\" = " + shown(rest) + ", got " + shown(*v));
            return false;
        }
        return true;
    }
    if (cmd == "expect-scene") {
        if (!needArg("a scene name")) return false;
        if (e.activeSceneName() != arg) {
            fail("expected the scene " + shown(arg) + ", but it is " + e.activeSceneName());
            return false;
        }
        return true;
    }
    // Every command above returns from its own branch, so only an unknown name gets here. Names
    // are case-sensitive: "Tap" is unknown.
    fail("unknown command \"" + shown(cmd) + "\"");
    return false;
}
