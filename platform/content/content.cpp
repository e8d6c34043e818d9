#include "content.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <algorithm>
#include <map>
#include <optional>
#include <type_traits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace bw {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string describe(const json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

std::string escapePointerToken(const std::string& t) {
    std::string out;
    for (char c : t) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// A reference or binding whose target is known only once the whole tree exists.
struct PendingRef {
    FieldKind kind;
    const FieldInfo* field;
    void* address;
    json value;
    std::string pointer;
    std::string base;  // path prefix the reference is relative to ("" for the file's top)
};

class Builder;
class JsonTemplate;

// Deepest nesting of arrays and objects a content file may have (the game's deepest file has 20).
constexpr size_t kMaxJsonDepth = 100;
// Deepest chain of templates inside templates one build may go through.
constexpr size_t kMaxTemplateNesting = 32;

// The builds under way on this thread: a template that appears twice includes itself. Zero of them
// means the call came from the game (a spawner, a level start), where a content error is reported
// to the application rather than thrown through game code.
thread_local std::vector<const ObjectTemplate*> tBuilding;
thread_local int tActiveBuilds = 0;

struct BuildScope {
    BuildScope() { ++tActiveBuilds; }
    ~BuildScope() { --tActiveBuilds; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// Runs f; called from the game (no build under way), a content error ends the run through the
// application instead of unwinding through routines and timers, and f's result is empty.
template <class F>
auto atGameBoundary(Engine& engine, F&& f) -> decltype(f()) {
    if (tActiveBuilds > 0) return f();
    try {
        return f();
    } catch (const ContentError& err) {
        engine.application().fail(err.what());
        if constexpr (!std::is_void_v<decltype(f())>) return {};
    }
}

// "A -> B -> A" for a template met again while it is being built.
std::string includeChain(const ObjectTemplate* t) {
    auto first = std::find(tBuilding.begin(), tBuilding.end(), t);
    if (first == tBuilding.end()) return {};
    std::string chain;
    for (auto it = first; it != tBuilding.end(); ++it) chain += (*it)->path() + " \u2192 ";
    return chain + t->path();
}

// A parsed template file; every instantiation builds a fresh tree from the document.
class JsonTemplate : public ObjectTemplate {
public:
    JsonTemplate(ContentLibrary& lib, std::string path, std::string file, json doc)
        : lib_(lib), file_(std::move(file)), doc_(std::move(doc)) {
        path_ = std::move(path);
    }
    SceneObject* build(Engine& engine, Transform* parent) override;
    const std::string& file() const { return file_; }
    // Builds the template once without running anything and drops it again, so that a content
    // error in it shows when the file that names it loads, not when the game first makes one.
    void check();

private:
    SceneObject* buildTree(Transform* parent);
    bool checked_ = false;
    ContentLibrary& lib_;
    std::string file_;
    json doc_;
};

class Builder {
public:
    Builder(ContentLibrary& lib, std::string file, Transform* top)
        : lib_(lib), engine_(lib.engine()), file_(std::move(file)), top_(top) {}
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    [[noreturn]] void fail(const std::string& pointer, const std::string& what) const {
        throw ContentError("content error: " + file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " +
                           what);
    }

    // Builds one node (and its subtree) under parent; records paths relative to the file's top.
    SceneObject* node(const json& n, Transform* parent, const std::string& pointer,
                      const std::string& parentPath) {
        if (!n.is_object()) fail(pointer, "expected an object (a scene object), got " + describe(n));
        static const char* known[] = {"name",  "tag",      "layer",      "active",   "position", "rotation",
                                      "scale", "template", "components", "children", "comment"};
        for (auto it = n.begin(); it != n.end(); ++it) {
            bool ok = false;
            for (const char* k : known)
                if (it.key() == k) ok = true;
            if (!ok) fail(pointer + "/" + escapePointerToken(it.key()), "unknown key of a scene object");
        }
        SceneObject* o = nullptr;
        std::string name;
        if (n.contains("template")) {
            const json& t = n["template"];
            if (!t.is_string()) fail(pointer + "/template", "expected a template path, got " + describe(t));
            auto tpl = lib_.loadTemplate(t.get<std::string>());
            if (!tpl) fail(pointer + "/template", "no template \"" + t.get<std::string>() + "\"");
            if (std::string chain = includeChain(tpl.get()); !chain.empty())
                fail(pointer + "/template", "template includes itself: " + chain);
            if (tBuilding.size() >= kMaxTemplateNesting)
                fail(pointer + "/template",
                     "templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
            o = tpl->build(engine_, parent);
            if (!o)
                fail(pointer + "/template", "the template \"" + t.get<std::string>() + "\" built nothing");
            if (parent == top_) built_.push_back(o);
            name = n.contains("name") ? str(n["name"], pointer + "/name") : o->name();
            o->setName(name);
            std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            registerTree(o, path);
        } else {
            if (!n.contains("name")) fail(pointer, "a scene object needs a \"name\"");
            name = str(n["name"], pointer + "/name");
            o = engine_.createUnbuilt(name, parent);
            if (parent == top_) built_.push_back(o);
            std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            if (!paths_.count(path)) paths_[path] = o;
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (n.contains("tag")) o->setTag(str(n["tag"], pointer + "/tag"));
        if (n.contains("layer")) {
            int l = integer(n["layer"], pointer + "/layer");
            if (l < 0 || l > 31)
                fail(pointer + "/layer", "expected a layer from 0 to 31, got " + std::to_string(l));
            o->setLayer(l);
        }
        if (n.contains("active")) o->SetActive(boolean(n["active"], pointer + "/active"));
        Transform& tr = o->transform();
        if (n.contains("position")) tr.setLocalPosition(vec3(n["position"], pointer + "/position"));
        if (n.contains("rotation")) tr.setLocalEulerAngles(vec3(n["rotation"], pointer + "/rotation"));
        if (n.contains("scale")) tr.setLocalScale(vec3(n["scale"], pointer + "/scale"));
        if (n.contains("components")) {
            const json& cs = n["components"];
            if (!cs.is_array()) fail(pointer + "/components", "expected a list of components");
            for (size_t i = 0; i < cs.size(); ++i)
                component(o, cs[i], pointer + "/components/" + std::to_string(i), path);
        }
        if (n.contains("children")) {
            const json& ch = n["children"];
            if (!ch.is_array()) fail(pointer + "/children", "expected a list of scene objects");
            for (size_t i = 0; i < ch.size(); ++i)
                node(ch[i], &o->transform(), pointer + "/children/" + std::to_string(i), path);
        }
        return o;
    }

    void component(SceneObject* o, const json& c, const std::string& pointer, const std::string& objPath) {
        if (!c.is_object()) fail(pointer, "expected an object (a component), got " + describe(c));
        if (!c.contains("type") || !c["type"].is_string()) fail(pointer, "a component needs a \"type\"");
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = lib_.registry().find(typeName);
        if (!type) fail(pointer + "/type", "unknown component class \"" + typeName + "\"");
        if (!type->create)
            fail(pointer + "/type", "the component class \"" + typeName + "\" cannot be created");
        Component* comp = o->addComponentOfType(*type);
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            std::string p = pointer + "/" + escapePointerToken(key);
            if (key == "type" || key == "comment") continue;
            if (key == "enabled") {
                comp->setEnabled(boolean(it.value(), p));
                continue;
            }
            const FieldInfo* f = type->fields.find(key);
            if (!f) fail(p, "the component class \"" + typeName + "\" has no field \"" + key + "\"");
            value(*f, f->address(comp), it.value(), p, objPath);
        }
    }

    // Sets one field from its JSON value; references wait for the second pass.
    void value(const FieldInfo& f, void* addr, const json& v, const std::string& p, const std::string& base) {
        switch (f.kind) {
            case FieldKind::Int:
                *static_cast<int*>(addr) = integer(v, p);
                break;
            case FieldKind::Float:
                *static_cast<float*>(addr) = number(v, p);
                break;
            case FieldKind::Bool:
                *static_cast<bool*>(addr) = boolean(v, p);
                break;
            case FieldKind::String:
                *static_cast<std::string*>(addr) = str(v, p);
                break;
            case FieldKind::Vec2: {
                auto a = floats(v, p, 2, 2);
                *static_cast<Vec2*>(addr) = {a[0], a[1]};
                break;
            }
            case FieldKind::Vec3:
                *static_cast<Vec3*>(addr) = vec3(v, p);
                break;
            case FieldKind::Vec4: {
                auto a = floats(v, p, 4, 4);
                *static_cast<Vec4*>(addr) = {a[0], a[1], a[2], a[3]};
                break;
            }
            case FieldKind::Color:
                *static_cast<Color*>(addr) = color(v, p);
                break;
            case FieldKind::Enum: {
                if (v.is_number_integer()) {
                    f.setEnum(addr, integer(v, p));
                } else if (v.is_string()) {
                    std::string s = v.get<std::string>();
                    const EnumEntry* e = nullptr;
                    for (auto& en : f.enumEntries)
                        if (s == en.name) e = &en;
                    if (!e) {
                        std::string names;
                        for (auto& en : f.enumEntries)
                            names += std::string(names.empty() ? "" : ", ") + en.name;
                        fail(p, "expected one of " + names + ", got " + describe(v));
                    }
                    f.setEnum(addr, e->value);
                } else {
                    fail(p, "expected an enum name or number, got " + describe(v));
                }
                break;
            }
            case FieldKind::Template: {
                auto* t = static_cast<TemplateRef*>(addr);
                if (v.is_null()) {
                    *t = {};
                    break;
                }
                std::string path = str(v, p);
                *t = engine_.Load(path);
                if (!t->asset) fail(p, "expected a template path, and there is no template \"" + path + "\"");
                if (auto* jt = dynamic_cast<JsonTemplate*>(t->asset.get())) jt->check();
                break;
            }
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
            case FieldKind::Event:
                if (f.kind != FieldKind::Event && !v.is_null() && !v.is_string())
                    fail(p, "expected a path to a scene object, got " + describe(v));
                if (f.kind == FieldKind::Event && !v.is_array())
                    fail(p, "expected a list of \"path:method\" calls, got " + describe(v));
                pending_.push_back({f.kind, &f, addr, v, p, base});
                break;
            case FieldKind::List: {
                if (!v.is_array()) fail(p, "expected a list, got " + describe(v));
                f.listResize(addr, v.size());
                for (size_t i = 0; i < v.size(); ++i)
                    value(*f.element, f.listAt(addr, i), v[i], p + "/" + std::to_string(i), base);
                break;
            }
            case FieldKind::Struct: {
                if (!v.is_object()) fail(p, "expected an object, got " + describe(v));
                for (auto it = v.begin(); it != v.end(); ++it) {
                    const FieldInfo* sf = nullptr;
                    for (auto& x : *f.structFields)
                        if (x.name == it.key()) sf = &x;
                    std::string sp = p + "/" + escapePointerToken(it.key());
                    if (!sf) fail(sp, "unknown field \"" + it.key() + "\"");
                    value(*sf, sf->address(addr), it.value(), sp, base);
                }
                break;
            }
        }
    }

    SceneObject* lookup(const std::string& path) const {
        auto it = paths_.find(path);
        return it == paths_.end() ? nullptr : it->second;
    }

    void resolve() {
        for (auto& r : pending_) {
            if (r.kind == FieldKind::ObjectRef) {
                auto* ref = static_cast<Ref<SceneObject>*>(r.address);
                if (r.value.is_null()) {
                    ref->reset();
                    continue;
                }
                SceneObject* o = lookup(r.value.get<std::string>());
                if (!o)
                    fail(r.pointer,
                         "expected a path to a scene object of this file, got " + describe(r.value));
                ref->set(o);
            } else if (r.kind == FieldKind::ComponentRef) {
                if (r.value.is_null()) {
                    r.field->bindComponent(r.address, nullptr);
                    continue;
                }
                SceneObject* o = lookup(r.value.get<std::string>());
                if (!o)
                    fail(r.pointer,
                         "expected a path to a scene object of this file, got " + describe(r.value));
                if (!r.field->bindComponent(r.address, o)) {
                    std::string t = r.field->refTypeName;
                    auto pos = t.rfind("::");
                    if (pos != std::string::npos) t = t.substr(pos + 2);
                    fail(r.pointer,
                         "expected a path to an object with a " + t + " component, got " + describe(r.value));
                }
            } else {
                auto* ev = static_cast<Event*>(r.address);
                ev->targets.clear();
                for (size_t i = 0; i < r.value.size(); ++i) {
                    const json& e = r.value[i];
                    std::string p = r.pointer + "/" + std::to_string(i);
                    std::string call;
                    MethodArg arg;
                    if (e.is_string()) {
                        call = e.get<std::string>();
                    } else if (e.is_object() && e.contains("call") && e["call"].is_string()) {
                        call = e["call"].get<std::string>();
                        if (e.contains("arg")) arg = methodArg(e["arg"], p + "/arg");
                    } else {
                        fail(p,
                             "expected \"path:method\" or {\"call\": \"path:method\", \"arg\": ...}, got " +
                                 describe(e));
                    }
                    auto colon = call.rfind(':');
                    if (colon == std::string::npos) fail(p, "expected \"path:method\", got " + describe(e));
                    std::string path = call.substr(0, colon), method = call.substr(colon + 1);
                    SceneObject* o = lookup(path);
                    if (!o) fail(p, "expected a path to a scene object of this file, got \"" + path + "\"");
                    Event::Target target;
                    for (auto& c : o->components()) {
                        const MethodInfo* m = c->type().methods.find(method);
                        if (m) {
                            target.component = Ref<Component>(c.get());
                            target.method = m;
                            break;
                        }
                    }
                    if (!target.method)
                        fail(p, "no component on \"" + path + "\" has a method \"" + method + "\"");
                    // A method that takes an argument and is bound without one gets the control's own
                    // value when a control calls it (a slider's value), else zero of its kind.
                    if (target.method->arg == MethodArg::Kind::Object && arg.kind != MethodArg::Kind::None) {
                        // A method that takes a scene object gets it by its path in this file.
                        if (arg.kind != MethodArg::Kind::String)
                            fail(p + "/arg", "expected a path to a scene object for \"" + method + "\"");
                        arg.object = lookup(arg.s);
                        if (!arg.object)
                            fail(p + "/arg",
                                 "expected a path to a scene object of this file, got \"" + arg.s + "\"");
                        arg.kind = MethodArg::Kind::Object;
                    }
                    if (target.method->arg != MethodArg::Kind::None && arg.kind == MethodArg::Kind::None)
                        arg.kind = target.method->arg;
                    target.arg = std::move(arg);
                    ev->targets.push_back(std::move(target));
                }
            }
        }
        pending_.clear();
    }

    // Drops everything this build made; no hooks have run on any of it.
    void abandon() {
        for (auto* o : built_) engine_.DestroyImmediate(o);
        built_.clear();
    }

    void registerTree(SceneObject* o, const std::string& path) {
        if (!paths_.count(path)) paths_[path] = o;
        for (auto* c : o->transform().children())
            registerTree(&c->gameObject(), path + "/" + c->gameObject().name());
    }

    std::vector<SceneObject*> built_;

private:
    std::string str(const json& v, const std::string& p) const {
        if (!v.is_string()) fail(p, "expected a string, got " + describe(v));
        return v.get<std::string>();
    }
    int integer(const json& v, const std::string& p) const {
        if (!v.is_number_integer()) fail(p, "expected a whole number, got " + describe(v));
        // Above the int64 range the value is held unsigned and would wrap when read signed.
        bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t{INT32_MAX}
                                           : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
        if (!fits) fail(p, "expected a 32-bit whole number, got " + describe(v));
        return static_cast<int>(v.get<int64_t>());
    }
    float number(const json& v, const std::string& p) const {
        if (!v.is_number()) fail(p, "expected a number, got " + describe(v));
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            fail(p, "expected a finite number of at most 3.4e38 either way, got " + describe(v));
        return static_cast<float>(d);
    }
    bool boolean(const json& v, const std::string& p) const {
        if (!v.is_boolean()) fail(p, "expected true or false, got " + describe(v));
        return v.get<bool>();
    }
    std::vector<float> floats(const json& v, const std::string& p, size_t min, size_t max) const {
        if (!v.is_array() || v.size() < min || v.size() > max) {
            std::string want =
                min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
            fail(p, "expected a list of " + want + " numbers, got " + describe(v));
        }
        std::vector<float> out;
        for (size_t i = 0; i < v.size(); ++i) out.push_back(number(v[i], p + "/" + std::to_string(i)));
        return out;
    }
    Vec3 vec3(const json& v, const std::string& p) const {
        auto a = floats(v, p, 3, 3);
        return {a[0], a[1], a[2]};
    }
    Color color(const json& v, const std::string& p) const {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            auto hex = [&](size_t i) {
                int x = 0;
                for (size_t k = i; k < i + 2; ++k) {
                    char c = s[k];
                    int d = (c >= '0' && c <= '9')   ? c - '0'
                            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                     : -1;
                    if (d < 0) fail(p, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describe(v));
                    x = x * 16 + d;
                }
                return static_cast<float>(x) / 255.0f;
            };
            if (s.size() != 7 && s.size() != 9)
                fail(p, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describe(v));
            if (s[0] != '#') fail(p, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describe(v));
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        }
        auto a = floats(v, p, 3, 4);
        return {a[0], a[1], a[2], a.size() == 4 ? a[3] : 1.0f};
    }
    MethodArg methodArg(const json& v, const std::string& p) const {
        if (v.is_number_integer()) return MethodArg::ofInt(integer(v, p));
        if (v.is_number()) return MethodArg::ofFloat(number(v, p));
        if (v.is_boolean()) return MethodArg::ofBool(v.get<bool>());
        if (v.is_string()) return MethodArg::ofString(v.get<std::string>());
        fail(p, "expected a number, true/false or a string, got " + describe(v));
    }

    ContentLibrary& lib_;
    Engine& engine_;
    std::string file_;
    std::map<std::string, SceneObject*> paths_;
    std::vector<PendingRef> pending_;
    Transform* top_;
};

SceneObject* JsonTemplate::buildTree(Transform* parent) {
    BuildScope scope;
    tBuilding.push_back(this);
    Builder b(lib_, file_, parent);
    SceneObject* root = nullptr;
    try {
        root = b.node(doc_["root"], parent, "/root", "");
        b.resolve();
    } catch (...) {
        tBuilding.pop_back();
        b.abandon();
        throw;
    }
    tBuilding.pop_back();
    return root;
}

SceneObject* JsonTemplate::build(Engine& engine, Transform* parent) {
    return atGameBoundary(engine, [&] { return buildTree(parent); });
}

void JsonTemplate::check() {
    // Marked first: a template may name itself in a template field (a spawner of its own kind).
    if (checked_) return;
    checked_ = true;
    if (includeChain(this).size()) return;  // being built right now: that build checks it
    BuildScope scope;
    Builder b(lib_, file_, nullptr);
    // Built at the top and dropped before any hook runs.
    b.built_.push_back(buildTree(nullptr));
    b.abandon();
}

// The pointer to the first place nested deeper than kMaxJsonDepth, or nothing. The parser and
// everything after it (the builder, the dump in messages) recurse once a level.
std::optional<std::string> tooDeep(const std::string& text) {
    struct Level {
        bool array;
        size_t index;
        std::string key;
    };
    std::vector<Level> stack;
    std::string lastString;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            size_t start = ++i;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            lastString = text.substr(start, std::min(i, text.size()) - start);
        } else if (c == ':' && !stack.empty() && !stack.back().array) {
            stack.back().key = lastString;
        } else if (c == ',' && !stack.empty() && stack.back().array) {
            ++stack.back().index;
        } else if (c == '[' || c == '{') {
            if (stack.size() >= kMaxJsonDepth) {
                std::string pointer;
                for (auto& l : stack)
                    pointer += "/" + (l.array ? std::to_string(l.index) : escapePointerToken(l.key));
                return pointer.empty() ? "/" : pointer;
            }
            stack.push_back({c == '[', 0, {}});
        } else if ((c == ']' || c == '}') && !stack.empty()) {
            stack.pop_back();
        }
    }
    return std::nullopt;
}

// Every way a text can fail to be JSON the game reads gives the same message form.
json parseText(const std::string& text, const std::string& label) {
    if (auto at = tooDeep(text))
        throw ContentError("content error: " + label + ": " + *at + ": nested more than " +
                           std::to_string(kMaxJsonDepth) + " levels deep");
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 1, ...": the part after the
        // tag.
        std::string what = e.what();
        if (what.size() > 1 && what[0] == '[') {
            auto close = what.find("] ");
            if (close != std::string::npos) what = what.substr(close + 2);
        }
        throw ContentError("content error: " + label + ": not valid JSON (" + what + ")");
    }
}

json parseFile(const std::string& file, const std::string& label) {
    std::error_code ec;
    if (fs::is_directory(file, ec))
        throw ContentError("content error: " + label + ": is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError("content error: " + label + ": cannot read the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseText(ss.str(), label);
}

}  // namespace

struct ContentLibrary::Impl {
    std::map<std::string, std::shared_ptr<ObjectTemplate>, std::less<>> cache;
};

ContentLibrary::ContentLibrary(Engine& engine, const ComponentRegistry& registry, std::string contentDir)
    : engine_(engine), registry_(registry), dir_(std::move(contentDir)), impl_(std::make_unique<Impl>()) {}

ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::defaultDir(const char* argv0) {
    if (const char* env = std::getenv("BW_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    for (fs::path p = exe.parent_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "content" / "scenes" / "index.json", ec)) return (p / "content").string();
        if (p == p.root_path()) break;
    }
    return "content";
}

static std::string labelOf(const std::string& dir, const std::string& rel) {
    fs::path d(dir);
    return (d.filename().empty() ? d.parent_path().filename() : d.filename()).string() + "/" + rel;
}

void ContentLibrary::install() {
    std::string rel = "scenes/index.json";
    json idx = parseFile(dir_ + "/" + rel, labelOf(dir_, rel));
    std::string label = labelOf(dir_, rel);
    auto fail = [&](const std::string& ptr, const std::string& what) {
        throw ContentError("content error: " + label + ": " + ptr + ": " + what);
    };
    if (!idx.is_object() || !idx.contains("scenes") || !idx["scenes"].is_array())
        fail("/scenes", "expected a list of scenes");
    const json& list = idx["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& s = list[i];
        std::string p = "/scenes/" + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
            !s["file"].is_string())
            fail(p, "expected {\"name\": ..., \"buildIndex\": ..., \"file\": ...}");
        int index = -1;
        if (s.contains("buildIndex")) {
            const json& bi = s["buildIndex"];
            bool fits = bi.is_number_integer() && !bi.is_number_unsigned()
                            ? bi.get<int64_t>() >= -1 && bi.get<int64_t>() <= INT32_MAX
                            : bi.is_number_unsigned() && bi.get<uint64_t>() <= uint64_t{INT32_MAX};
            if (!fits) fail(p + "/buildIndex", "expected a whole number >= 0, got " + describe(bi));
            index = static_cast<int>(bi.get<int64_t>());
        }
        std::string file = s["file"].get<std::string>();
        if (file.find("..") != std::string::npos || (!file.empty() && file[0] == '/'))
            fail(p + "/file", "expected a path inside the content folder");
        if (!fs::exists(dir_ + "/" + file)) fail(p + "/file", "no file \"" + file + "\"");
        engine_.addScene({s["name"].get<std::string>(), index,
                          [this, file](Engine& e) { atGameBoundary(e, [&] { buildSceneFile(file); }); }});
    }
    engine_.setTemplateLoader([this](std::string_view path) {
        return atGameBoundary(engine_, [&] { return loadTemplate(path); });
    });
}

std::shared_ptr<ObjectTemplate> ContentLibrary::loadTemplate(std::string_view resourcePath) {
    auto it = impl_->cache.find(resourcePath);
    if (it != impl_->cache.end()) return it->second;
    std::string path(resourcePath);
    // Resource paths name files inside the content folder and nothing else.
    if (path.empty() || path.find("..") != std::string::npos || path[0] == '/' ||
        path.find('\\') != std::string::npos)
        return nullptr;
    std::string rel = path + ".json";
    std::string file = dir_ + "/" + rel;
    if (!fs::exists(file)) return nullptr;
    std::string label = labelOf(dir_, rel);
    json doc = parseFile(file, label);
    if (!doc.is_object() || !doc.contains("root"))
        throw ContentError("content error: " + label + ": /root: a template file needs a \"root\" object");
    auto t = std::make_shared<JsonTemplate>(*this, path, label, std::move(doc));
    impl_->cache[path] = t;
    return t;
}

static std::vector<SceneObject*> buildScene(ContentLibrary& lib, const json& doc, const std::string& label) {
    BuildScope scope;
    Builder b(lib, label, nullptr);
    std::vector<SceneObject*> roots;
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            b.fail("/objects", "a scene file needs a list \"objects\"");
        const json& objs = doc["objects"];
        for (size_t i = 0; i < objs.size(); ++i)
            roots.push_back(b.node(objs[i], nullptr, "/objects/" + std::to_string(i), ""));
        b.resolve();
    } catch (...) {
        b.abandon();
        throw;
    }
    for (auto* r : roots) lib.engine().finishBuild(r);
    return roots;
}

void ContentLibrary::buildSceneFile(const std::string& relativeFile) {
    std::string label = labelOf(dir_, relativeFile);
    json doc = parseFile(dir_ + "/" + relativeFile, label);
    buildScene(*this, doc, label);
}

std::shared_ptr<ObjectTemplate> ContentLibrary::templateFromString(const std::string& text,
                                                                   const std::string& label) {
    json doc = parseText(text, label);
    if (!doc.is_object() || !doc.contains("root"))
        throw ContentError("content error: " + label + ": /root: a template file needs a \"root\" object");
    return std::make_shared<JsonTemplate>(*this, label, label, std::move(doc));
}

std::vector<SceneObject*> ContentLibrary::buildSceneFromString(const std::string& text,
                                                               const std::string& label) {
    return buildScene(*this, parseText(text, label), label);
}

}  // namespace bw
