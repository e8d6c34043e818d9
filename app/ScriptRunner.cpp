#include "ScriptRunner.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

struct KeyName {
    const char* name;
    bw::Key key;
};
const KeyName kKeys[] = {
    {"Up", bw::Key::Up},         {"Down", bw::Key::Down},   {"Left", bw::Key::Left},
    {"Right", bw::Key::Right},   {"W", bw::Key::W},         {"A", bw::Key::A},
    {"S", bw::Key::S},           {"D", bw::Key::D},         {"Space", bw::Key::Space},
    {"Escape", bw::Key::Escape}, {"Back", bw::Key::Escape}, {"Return", bw::Key::Return},
    {"L", bw::Key::L},           {"F", bw::Key::F},         {"H", bw::Key::H},
    {"P", bw::Key::P},           {"M", bw::Key::M},         {"R", bw::Key::R},
    {"N", bw::Key::N},           {"C", bw::Key::C},         {"G", bw::Key::G},
    {"Q", bw::Key::Q},           {"E", bw::Key::E},         {"F11", bw::Key::F11},
};

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

ScriptRunner::ScriptRunner(std::string file, std::vector<std::string> lines, Hooks hooks)
    : file_(std::move(file)), lines_(std::move(lines)), hooks_(std::move(hooks)) {}

std::vector<std::string> ScriptRunner::readFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the script \"" + file + "\"");
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    return lines;
}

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

void ScriptRunner::fail(const std::string& why) {
    if (failure_.empty()) failure_ = "script " + file_ + ":" + std::to_string(next_) + ": " + why;
    next_ = lines_.size();
    waiting_ = false;
}

void ScriptRunner::input(bw::Engine& e) {
    for (bw::Key k : releaseNext_) e.input().releaseKey(k);
    releaseNext_.clear();
    if (failed()) return;
    if (waiting_) {
        if (e.time().time + 1e-6 < waitUntil_) return;
        waiting_ = false;
    }
    while (next_ < lines_.size() && !failed()) {
        std::string line = trim(lines_[next_++]);
        if (line.empty() || line[0] == '#') continue;
        if (!exec(e, line)) break;
    }
}

bool ScriptRunner::exec(bw::Engine& e, const std::string& line) {
    std::istringstream in(line);
    std::string cmd, arg;
    in >> cmd >> arg;
    std::string rest;
    std::getline(in, rest);
    rest = trim(rest);
    auto needArg = [&](const char* what) {
        if (arg.empty()) fail(cmd + " needs " + what);
        return !arg.empty();
    };
    if (cmd == "wait") {
        if (!needArg("a number of seconds")) return false;
        char* end = nullptr;
        double s = std::strtod(arg.c_str(), &end);
        if (!end || *end || s < 0) {
            fail("wait expects a number of seconds, got \"" + arg + "\"");
            return false;
        }
        waiting_ = true;
        waitUntil_ = e.time().time + s;
        return false;
    }
    if (cmd == "tap") {
        if (!needArg("a path")) return false;
        bw::SceneObject* o = findPath(e, arg);
        if (!o) {
            fail("tap " + arg + ": there is no such object");
            return false;
        }
        if (!o->activeInHierarchy()) {
            fail("tap " + arg + ": the object is inactive");
            return false;
        }
        if (!hooks_.tap) {
            fail("tap " + arg + ": there is no user interface to tap");
            return false;
        }
        std::string err = hooks_.tap(o);
        if (!err.empty()) {
            fail("tap " + arg + ": " + err);
            return false;
        }
        return false;  // one action a frame, so the UI sees each
    }
    if (cmd == "key") {
        if (!needArg("a key name")) return false;
        for (auto& k : kKeys)
            if (arg == k.name) {
                e.input().pressKey(k.key);
                releaseNext_.push_back(k.key);
                return false;
            }
        fail("key " + arg + ": unknown key name");
        return false;
    }
    if (cmd == "autopilot") {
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
            if (!want) return true;
            fail("expected " + arg + " to be active, but there is no such object");
            return false;
        }
        if (o->activeInHierarchy() != want) {
            fail("expected " + arg + " to be " + (want ? "active" : "inactive") + ", but it is " +
                 (want ? "inactive" : "active"));
            return false;
        }
        return true;
    }
    if (cmd == "expect-text") {
        if (!needArg("a path and a text")) return false;
        bw::SceneObject* o = findPath(e, arg);
        if (!o) {
            fail("expected text \"" + rest + "\" on " + arg + ", but there is no such object");
            return false;
        }
        std::optional<std::string> t = hooks_.textOf ? hooks_.textOf(o) : std::nullopt;
        if (!t) {
            fail("expected text \"" + rest + "\" on " + arg + ", but it has no text label");
            return false;
        }
        if (*t != rest) {
            fail("expected text \"" + rest + "\" on " + arg + ", got \"" + *t + "\"");
            return false;
        }
        return true;
    }
    if (cmd == "expect-pref") {
        if (!needArg("a key and a value")) return false;
        std::optional<std::string> v = hooks_.pref ? hooks_.pref(arg) : std::nullopt;
        if (!v) {
            fail("expected stored \"" + arg + "\" = " + rest + ", but the key is missing");
            return false;
        }
        if (*v != rest) {
            fail("expected stored \"" + arg + "\" = " + rest + ", got " + *v);
            return false;
        }
        return true;
    }
    if (cmd == "expect-scene") {
        if (!needArg("a scene name")) return false;
        if (e.activeSceneName() != arg) {
            fail("expected the scene " + arg + ", but it is " + e.activeSceneName());
            return false;
        }
        return true;
    }
    fail("unknown command \"" + cmd + "\"");
    return false;
}
