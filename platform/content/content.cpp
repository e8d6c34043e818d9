/*
 * Turns JSON content into scene objects and keeps the templates it has loaded. Text is parsed into
 * a JsonDocument, which a Builder walks in two passes: the first creates objects and sets plain
 * fields while queueing references and events, the second resolves these by path once the tree
 * exists. JsonTemplate repeats this for each instance, and buildScene() does it for a scene and
 * then finishes its objects. Errors are thrown as ContentError with file and JSON pointer; at a
 * call from the game, atGameBoundary() turns them into an application failure. Thread-local
 * records of running builds reveal templates that include themselves.
 */
#include "content.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <future>
#include <algorithm>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/detail/json_document.h"

namespace bw {

using json = nlohmann::json;
using content::detail::JsonDocument;
using content::detail::JsonValue;
namespace fs = std::filesystem;

namespace {

// A value as the file would show it, cut short.
std::string describe(const JsonValue& v) {
    std::string s = v.toJson().dump();
    // 57 bytes and three dots make 60 at most, so a whole subtree in the wrong place does not
    // flood the message.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// Applies the escapes of JSON pointers: "a/b~c" becomes "a~1b~0c". Left as it is, a slash in a key
// would read as another level.
std::string escapePointerToken(std::string_view t) {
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

// Where a value sits in its file: a chain up to the top (up == null), spelled out as a JSON pointer
// only for a message or for a reference that waits for the second pass.
struct Where {
    // Points to its parent's Where, which sits on the stack of the calling build step and has to
    // outlive this one. Nothing may store a Where for later; PendingRef keeps the spelled-out text
    // for that reason.
    const Where* up = nullptr;
    std::string_view key;  // a member's name, unless element
    size_t index = 0;
    bool element = false;

    Where member(std::string_view k) const { return {this, k, 0, false}; }
    Where at(size_t i) const { return {this, {}, i, true}; }
    // Writes the parents first, which gives the order from the top down, such as
    // "/root/children/2/name". The top itself adds nothing.
    void appendTo(std::string& out) const {
        if (!up) return;
        up->appendTo(out);
        out += '/';
        if (element)
            out += std::to_string(index);
        else
            out += escapePointerToken(key);
    }
    std::string str() const {
        std::string out;
        appendTo(out);
        return out;
    }
};

// A reference or binding whose target is known only once the whole tree exists. The value lives in
// the document being built, which outlives the build.
struct PendingRef {
    // The address leads straight into a component's field or a list's element, so that storage
    // must not move between queueing and resolve().
    FieldKind kind;
    const FieldInfo* field;
    void* address;
    const JsonValue* value;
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

// Counts in its constructor and destructor, so the count is also right after an exception.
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
    // Inside another build the error has to pass through, so that the outer build can drop its own
    // half-made objects and report to its caller.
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
    // Empty when the template is not being built, so callers use it both as the test and as the
    // text of the message. The chain starts at the first occurrence and leaves out the templates
    // that merely led there.
    auto first = std::find(tBuilding.begin(), tBuilding.end(), t);
    if (first == tBuilding.end()) return {};
    std::string chain;
    for (auto it = first; it != tBuilding.end(); ++it) chain += (*it)->path() + " \u2192 ";
    return chain + t->path();
}

// A parsed template file; every instantiation builds a fresh tree from the document.
class JsonTemplate : public ObjectTemplate {
public:
    JsonTemplate(ContentLibrary& lib, std::string path, std::string file, JsonDocument doc)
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
    JsonDocument doc_;
};

// Carries the state of one build of one file. node() comes first, once per top object, then
// resolve(); if either throws, the caller has to call abandon() to remove what was made.
class Builder {
public:
    Builder(ContentLibrary& lib, std::string file, Transform* top)
        : lib_(lib), engine_(lib.engine()), file_(std::move(file)), top_(top) {}
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // The empty pointer, which means the whole document, is shown as "/" so the message has no
    // gap.
    [[noreturn]] void fail(const std::string& pointer, const std::string& what) const {
        throw ContentError("content error: " + file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " +
                           what);
    }
    [[noreturn]] void fail(const Where& at, const std::string& what) const { fail(at.str(), what); }

    // Builds one node (and its subtree) under parent; records paths relative to the file's top.
    SceneObject* node(const JsonValue& n, Transform* parent, const Where& at, const std::string& parentPath) {
        // First pass for one object: sort its keys, create it or instantiate its template, apply
        // the settings, then add components and children. References met on the way are only
        // queued, since their targets may come later in the file.
        if (!n.isObject()) fail(at, "expected an object (a scene object), got " + describe(n));
        // The node's members by name, found in one pass; a name a node does not have is an error.
        enum Key {
            kName,
            kTag,
            kLayer,
            kActive,
            kPosition,
            kRotation,
            kScale,
            kTemplate,
            kComponents,
            kChildren,
            kKeys
        };
        static constexpr std::string_view known[] = {"name",       "tag",      "layer",  "active",
                                                     "position",   "rotation", "scale",  "template",
                                                     "components", "children", "comment"};
        // Indexed by Key, so the order of known must follow the enum. "comment" stands at index
        // kKeys, 10, which is why there is one slot more; it is accepted and never read.
        const JsonValue* given[kKeys + 1] = {};
        for (const auto& m : n) {
            const std::string_view* k = std::find(std::begin(known), std::end(known), m.key);
            if (k == std::end(known)) fail(at.member(m.key), "unknown key of a scene object");
            given[k - std::begin(known)] = &m.value;
        }
        SceneObject* o = nullptr;
        std::string name;
        const JsonValue* nameValue = given[kName];
        if (const JsonValue* t = given[kTemplate]) {
            Where tAt = at.member("template");
            if (!t->isString()) fail(tAt, "expected a template path, got " + describe(*t));
            std::string tplPath(t->string());
            auto tpl = lib_.loadTemplate(tplPath);
            if (!tpl) fail(tAt, "no template \"" + tplPath + "\"");
            // Has to come before build(), which would otherwise recurse into the same template
            // without end.
            if (std::string chain = includeChain(tpl.get()); !chain.empty())
                fail(tAt, "template includes itself: " + chain);
            // Limits chains of templates that are all different, which the test for self-inclusion
            // does not stop.
            if (tBuilding.size() >= kMaxTemplateNesting)
                fail(tAt, "templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
            // The template is built by a Builder of its own, so references inside it are resolved
            // against its own top before it returns. Paths of the including file play no part
            // there.
            o = tpl->build(engine_, parent);
            if (!o) fail(tAt, "the template \"" + tplPath + "\" built nothing");
            // Recorded as soon as it exists, so that an error further down in this node still
            // leads to its removal. Deeper objects are not listed, because they go with their top
            // object.
            if (parent == top_) built_.push_back(o);
            name = nameValue ? str(*nameValue, at.member("name")) : o->name();
            // The name is set before the tree is registered, since it is part of every path in it.
            // Without a name in this node the template's own name stays.
            o->setName(name);
            std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            // Enters the template's inner objects as well, so that references in this file can
            // reach into it, as in "Door/Handle" for a template placed as "Door".
            registerTree(o, path);
        } else {
            if (!nameValue) fail(at, "a scene object needs a \"name\"");
            name = str(*nameValue, at.member("name"));
            o = engine_.createUnbuilt(name, parent);
            if (parent == top_) built_.push_back(o);
            std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            // The first object with a path keeps it; a later sibling of the same name is built but
            // cannot be reached by a reference.
            paths_.try_emplace(std::move(path), o);
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // From here on the same steps serve both kinds of node. On a template they override what
        // it set, for keys that are present, while components and children are added to its own.
        if (const JsonValue* v = given[kTag]) o->setTag(str(*v, at.member("tag")));
        if (const JsonValue* v = given[kLayer]) {
            int l = integer(*v, at.member("layer"));
            // Layers run from 0 to 31.
            if (l < 0 || l > 31)
                fail(at.member("layer"), "expected a layer from 0 to 31, got " + std::to_string(l));
            o->setLayer(l);
        }
        if (const JsonValue* v = given[kActive]) o->SetActive(boolean(*v, at.member("active")));
        Transform& tr = o->transform();
        if (const JsonValue* v = given[kPosition]) tr.setLocalPosition(vec3(*v, at.member("position")));
        if (const JsonValue* v = given[kRotation]) tr.setLocalEulerAngles(vec3(*v, at.member("rotation")));
        if (const JsonValue* v = given[kScale]) tr.setLocalScale(vec3(*v, at.member("scale")));
        if (const JsonValue* cs = given[kComponents]) {
            Where csAt = at.member("components");
            if (!cs->isArray()) fail(csAt, "expected a list of components");
            for (size_t i = 0; i < cs->size(); ++i) component(o, (*cs)[i], csAt.at(i), path);
        }
        if (const JsonValue* ch = given[kChildren]) {
            Where chAt = at.member("children");
            if (!ch->isArray()) fail(chAt, "expected a list of scene objects");
            // Children get this object's path as their prefix, so a reference names its target
            // from the top of the file, as in "Town/Block2/Door".
            for (size_t i = 0; i < ch->size(); ++i) node((*ch)[i], &o->transform(), chAt.at(i), path);
        }
        return o;
    }

    void component(SceneObject* o, const JsonValue& c, const Where& at, const std::string& objPath) {
        if (!c.isObject()) fail(at, "expected an object (a component), got " + describe(c));
        const JsonValue* typeValue = c.find("type");
        if (!typeValue || !typeValue->isString()) fail(at, "a component needs a \"type\"");
        std::string_view typeName = typeValue->string();
        // The class name is looked up in the registry, whose entry supplies both the way to create
        // the component and the table of its fields.
        const ComponentType* type = lib_.registry().find(typeName);
        if (!type) fail(at.member("type"), "unknown component class \"" + std::string(typeName) + "\"");
        if (!type->create)
            fail(at.member("type"),
                 "the component class \"" + std::string(typeName) + "\" cannot be created");
        Component* comp = o->addComponentOfType(*type);
        for (const auto& m : c) {
            const std::string_view key = m.key;
            if (key == "type" || key == "comment") continue;
            Where p = at.member(key);
            // Handled apart because it goes through setEnabled() and not through the class's table
            // of fields.
            if (key == "enabled") {
                comp->setEnabled(boolean(m.value, p));
                continue;
            }
            // An unknown key stops the build, so a misspelt field does not silently keep its
            // default value.
            const FieldInfo* f = type->fields.find(key);
            if (!f)
                fail(p, "the component class \"" + std::string(typeName) + "\" has no field \"" +
                            std::string(key) + "\"");
            value(*f, f->address(comp), m.value, p, objPath);
        }
    }

    // Sets one field from its JSON value; references wait for the second pass.
    void value(const FieldInfo& f, void* addr, const JsonValue& v, const Where& p, const std::string& base) {
        // The address has no type of its own: f.kind says what lies there, and each cast relies on
        // that. Lists and structs call this method again with the inner field's description and
        // address, so nesting works to any depth the file may have.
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
                if (v.isInteger()) {
                    // A number is stored as it stands, without a look at the entries; a name has
                    // to match an entry exactly, including case.
                    f.setEnum(addr, integer(v, p));
                } else if (v.isString()) {
                    std::string_view s = v.string();
                    const EnumEntry* e = nullptr;
                    for (auto& en : f.enumEntries)
                        if (s == en.name) e = &en;
                    if (!e) {
                        // Collects the valid names for the message, separated by commas.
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
                // Null clears the reference, so a file can undo a default.
                if (v.isNull()) {
                    *t = {};
                    break;
                }
                std::string path = str(v, p);
                *t = engine_.Load(path);
                if (!t->asset) fail(p, "expected a template path, and there is no template \"" + path + "\"");
                // Builds the named template once on trial. A mistake in it then appears while this
                // file loads, and not later when the game first makes an instance.
                if (auto* jt = dynamic_cast<JsonTemplate*>(t->asset.get())) jt->check();
                break;
            }
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
            case FieldKind::Event:
                // The JSON kind is checked already here; whether the path leads anywhere can only
                // be told in resolve().
                if (f.kind != FieldKind::Event && !v.isNull() && !v.isString())
                    fail(p, "expected a path to a scene object, got " + describe(v));
                if (f.kind == FieldKind::Event && !v.isArray())
                    fail(p, "expected a list of \"path:method\" calls, got " + describe(v));
                // Keeps pointers to the field's description and to the JSON value instead of
                // copies, so the registry and the document must stay in place until resolve() is
                // through.
                pending_.push_back({f.kind, &f, addr, &v, p.str(), base});
                break;
            case FieldKind::List: {
                if (!v.isArray()) fail(p, "expected a list, got " + describe(v));
                // Sized before the loop, because a later growth could move the elements whose
                // addresses queued references hold. The list ends up exactly as long as in the
                // file, and an empty one clears it.
                f.listResize(addr, v.size());
                for (size_t i = 0; i < v.size(); ++i)
                    value(*f.element, f.listAt(addr, i), v[i], p.at(i), base);
                break;
            }
            case FieldKind::Struct: {
                if (!v.isObject()) fail(p, "expected an object, got " + describe(v));
                // Goes by the members in the file: struct fields that it does not mention keep
                // their present value.
                for (const auto& m : v) {
                    const FieldInfo* sf = nullptr;
                    for (auto& x : *f.structFields)
                        if (x.name == m.key) sf = &x;
                    Where sp = p.member(m.key);
                    // Nested structs are as strict as components: an unknown name is an error at
                    // its own place in the file.
                    if (!sf) fail(sp, "unknown field \"" + std::string(m.key) + "\"");
                    value(*sf, sf->address(addr), m.value, sp, base);
                }
                break;
            }
        }
    }

    // Takes a view without making a string, which the transparent hash of paths_ allows. The path
    // must match in full from the top of the file; null means there is no such object.
    SceneObject* lookup(std::string_view path) const {
        auto it = paths_.find(path);
        return it == paths_.end() ? nullptr : it->second;
    }

    // Second pass, run when all nodes of the file exist, so the order of objects in it does not
    // matter. Each entry is bound through the address noted in the first pass, and messages use
    // the pointer text saved with it.
    void resolve() {
        for (auto& r : pending_) {
            if (r.kind == FieldKind::ObjectRef) {
                auto* ref = static_cast<Ref<SceneObject>*>(r.address);
                if (r.value->isNull()) {
                    // An explicit null empties the reference and is no error, unlike a path that
                    // is not found.
                    ref->reset();
                    continue;
                }
                SceneObject* o = lookup(r.value->string());
                if (!o)
                    fail(r.pointer,
                         "expected a path to a scene object of this file, got " + describe(*r.value));
                ref->set(o);
            } else if (r.kind == FieldKind::ComponentRef) {
                if (r.value->isNull()) {
                    r.field->bindComponent(r.address, nullptr);
                    continue;
                }
                SceneObject* o = lookup(r.value->string());
                if (!o)
                    fail(r.pointer,
                         "expected a path to a scene object of this file, got " + describe(*r.value));
                // Fails if the object exists but has no fitting component, which gets a message of
                // its own.
                if (!r.field->bindComponent(r.address, o)) {
                    std::string t = r.field->refTypeName;
                    // Drops the namespace for the message: "bw::AudioSource" is shown as
                    // "AudioSource".
                    auto pos = t.rfind("::");
                    if (pos != std::string::npos) t = t.substr(pos + 2);
                    fail(r.pointer, "expected a path to an object with a " + t + " component, got " +
                                        describe(*r.value));
                }
            } else {
                auto* ev = static_cast<Event*>(r.address);
                // The list in the file replaces any targets that the event already had.
                ev->targets.clear();
                for (size_t i = 0; i < r.value->size(); ++i) {
                    const JsonValue& e = (*r.value)[i];
                    std::string p = r.pointer + "/" + std::to_string(i);
                    std::string call;
                    MethodArg arg;
                    const JsonValue* callValue = e.find("call");
                    // An entry is either the plain text "path:method" or an object with "call" and
                    // an optional "arg"; both end up in call and arg below.
                    if (e.isString()) {
                        call = e.string();
                    } else if (callValue && callValue->isString()) {
                        call = callValue->string();
                        if (const JsonValue* a = e.find("arg")) arg = methodArg(*a, p + "/arg");
                    } else {
                        fail(p,
                             "expected \"path:method\" or {\"call\": \"path:method\", \"arg\": ...}, got " +
                                 describe(e));
                    }
                    // Splits at the last colon, so an object's name may contain one:
                    // "Menu/a:b:Play" gives the path "Menu/a:b" and the method "Play".
                    auto colon = call.rfind(':');
                    if (colon == std::string::npos) fail(p, "expected \"path:method\", got " + describe(e));
                    std::string path = call.substr(0, colon), method = call.substr(colon + 1);
                    SceneObject* o = lookup(path);
                    if (!o) fail(p, "expected a path to a scene object of this file, got \"" + path + "\"");
                    Event::Target target;
                    // Components are asked in their order on the object, and the first one with a
                    // method of that name is bound.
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
                        // The argument arrives as a string and is replaced by the object itself;
                        // its kind changes with it, so the call sees an object and not a path.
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
        // built_ holds only the objects directly under the build's top, which are enough to take
        // their subtrees along. The parent that was passed in is left alone.
        for (auto* o : built_) engine_.DestroyImmediate(o);
        built_.clear();
    }

    void registerTree(SceneObject* o, const std::string& path) {
        // Uses the names the objects have now, so the caller renames the template's root first.
        // Paths already taken are not overwritten.
        paths_.try_emplace(path, o);
        for (auto* c : o->transform().children())
            registerTree(&c->gameObject(), path + "/" + c->gameObject().name());
    }

    std::vector<SceneObject*> built_;

private:
    // The place of a list's element, for either form of a place.
    static Where elementOf(const Where& p, size_t i) { return p.at(i); }
    static std::string elementOf(const std::string& p, size_t i) { return p + "/" + std::to_string(i); }

    // The readers accept the place as a Where in the first pass or as a pointer text in the
    // second, when the chain of Where objects is gone. The text is spelled out only if something
    // fails.
    template <class P>
    std::string str(const JsonValue& v, const P& p) const {
        if (!v.isString()) fail(p, "expected a string, got " + describe(v));
        return std::string(v.string());
    }
    template <class P>
    int integer(const JsonValue& v, const P& p) const {
        if (!v.isInteger()) fail(p, "expected a whole number, got " + describe(v));
        // Above the int64 range the value is held unsigned and would wrap when read signed.
        bool fits = v.isUnsigned() ? v.uint64() <= uint64_t{INT32_MAX}
                                   : v.int64() >= INT32_MIN && v.int64() <= INT32_MAX;
        // 2147483647 is the largest value accepted; 2147483648 gives this error instead of
        // wrapping to a negative number.
        if (!fits) fail(p, "expected a 32-bit whole number, got " + describe(v));
        return static_cast<int>(v.int64());
    }
    template <class P>
    float number(const JsonValue& v, const P& p) const {
        if (!v.isNumber()) fail(p, "expected a number, got " + describe(v));
        double d = v.number();
        // Checked as a double, because converting a value beyond float's range, such as 1e39, has
        // no defined result.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            fail(p, "expected a finite number of at most 3.4e38 either way, got " + describe(v));
        return static_cast<float>(d);
    }
    template <class P>
    bool boolean(const JsonValue& v, const P& p) const {
        if (!v.isBool()) fail(p, "expected true or false, got " + describe(v));
        return v.boolean();
    }
    // Two to four numbers; how many the list had goes to count.
    std::array<float, 4> floats(const JsonValue& v, const Where& p, size_t min, size_t max,
                                size_t* count = nullptr) const {
        if (!v.isArray() || v.size() < min || v.size() > max) {
            std::string want =
                min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
            fail(p, "expected a list of " + want + " numbers, got " + describe(v));
        }
        // Starts out as zeros, so places the list does not fill are 0. A caller that needs another
        // default, as color() does for alpha, goes by count.
        std::array<float, 4> out{};
        for (size_t i = 0; i < v.size(); ++i) out[i] = number(v[i], elementOf(p, i));
        if (count) *count = v.size();
        return out;
    }
    Vec3 vec3(const JsonValue& v, const Where& p) const {
        auto a = floats(v, p, 3, 3);
        return {a[0], a[1], a[2]};
    }
    Color color(const JsonValue& v, const Where& p) const {
        if (v.isString()) {
            std::string_view s = v.string();
            // Reads two hex digits as one channel from 0 to 1. "#FF8000" gives 255/255 = 1,
            // 128/255 = about 0.502 and 0; with no fourth pair alpha is 1.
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
            // The length is checked first, because hex() and the test for '#' index the text
            // without looking at its size.
            if (s.size() != 7 && s.size() != 9)
                fail(p, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describe(v));
            if (s[0] != '#') fail(p, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describe(v));
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        }
        size_t n = 0;
        auto a = floats(v, p, 3, 4, &n);
        return {a[0], a[1], a[2], n == 4 ? a[3] : 1.0f};
    }
    MethodArg methodArg(const JsonValue& v, const std::string& p) const {
        // Whole numbers are tried before numbers in general, so 3 becomes an int argument and 2.5
        // a float one.
        if (v.isInteger()) return MethodArg::ofInt(integer(v, p));
        if (v.isNumber()) return MethodArg::ofFloat(number(v, p));
        if (v.isBool()) return MethodArg::ofBool(v.boolean());
        if (v.isString()) return MethodArg::ofString(std::string(v.string()));
        fail(p, "expected a number, true/false or a string, got " + describe(v));
    }

    ContentLibrary& lib_;
    Engine& engine_;
    std::string file_;
    // Paths share long beginnings ("L3/Town/Block2/..."): hashed, not compared a dozen times each.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, SceneObject*, PathHash, std::equal_to<>> paths_;
    std::vector<PendingRef> pending_;
    Transform* top_;
};

SceneObject* JsonTemplate::buildTree(Transform* parent) {
    // Marks the template as being built before its first node is read, since that node may already
    // name another template. The Builder's top is parent, so the new root is recorded for
    // abandon().
    BuildScope scope;
    tBuilding.push_back(this);
    Builder b(lib_, file_, parent);
    SceneObject* root = nullptr;
    try {
        const Where top;
        // The dereference relies on checkTemplate(), which every document has passed before a
        // JsonTemplate is made from it.
        root = b.node(*doc_.root().find("root"), parent, top.member("root"), "");
        b.resolve();
    } catch (...) {
        // Takes the mark off and removes the partial tree before the error goes on. In nested
        // templates each level does the same for its own objects as the exception passes through.
        tBuilding.pop_back();
        b.abandon();
        throw;
    }
    // Once the mark is off, the same template may be used again beside this instance; only use
    // within itself is refused.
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
    // This Builder reads nothing; it just holds the trial tree so that abandon() can destroy it.
    // The build goes through buildTree() directly, so an error reaches the file that named the
    // template.
    Builder b(lib_, file_, nullptr);
    // Built at the top and dropped before any hook runs.
    b.built_.push_back(buildTree(nullptr));
    b.abandon();
}

// The pointer to the first place nested deeper than kMaxJsonDepth, or nothing. The parser and
// everything after it (the builder, the dump in messages) recurse once a level.
std::optional<std::string> tooDeep(const std::string& text) {
    // One open array or object: an array counts its commas as the index, an object remembers its
    // latest key. Together they give the pointer without parsing any values.
    struct Level {
        bool array;
        size_t index;
        std::string key;
    };
    std::vector<Level> stack;
    std::string lastString;
    // Walks the text in a loop, with its own stack instead of recursion, so the depth of the input
    // cannot exhaust the call stack here.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            // Skips whole strings, so that brackets, commas and colons inside them are not
            // counted. A backslash takes the next character along, which keeps an escaped quote
            // from ending the string.
            size_t start = ++i;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            // The minimum covers text that breaks off inside a string, where i may have stepped
            // past the end.
            lastString = text.substr(start, std::min(i, text.size()) - start);
        } else if (c == ':' && !stack.empty() && !stack.back().array) {
            // The string read just before a colon is the key of the member that follows.
            stack.back().key = lastString;
        } else if (c == ',' && !stack.empty() && stack.back().array) {
            ++stack.back().index;
        } else if (c == '[' || c == '{') {
            // Tested before pushing: 100 levels may be open, and the bracket that would open the
            // next one is reported with the path leading to it.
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

// Every way a text can fail to be JSON the game reads gives the same message form. Content files are
// read in one pass (JsonDocument::readFast); a text outside what that reads (not JSON at all, \u escapes,
// numbers past 64 bits, ...) goes through nlohmann::json, which also words the message.
JsonDocument parseText(const std::string& text, const std::string& label) {
    if (auto doc = JsonDocument::readFast(text, kMaxJsonDepth)) return std::move(*doc);
    // Has to come before json::parse(), which gets the text only once its depth is known to be
    // within the limit.
    if (auto at = tooDeep(text))
        throw ContentError("content error: " + label + ": " + *at + ": nested more than " +
                           std::to_string(kMaxJsonDepth) + " levels deep");
    try {
        return JsonDocument::fromJson(json::parse(text));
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

JsonDocument parseFile(const std::string& file, const std::string& label) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on Linux and fail only when reading, so it gets its
    // own message here.
    if (fs::is_directory(file, ec))
        throw ContentError("content error: " + label + ": is a folder, not a file");
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw ContentError("content error: " + label + ": cannot read the file");
    std::string text;
    std::streamoff size = in.tellg();
    // The stream was opened at its end, so tellg() gives the size. Where it reports none, as for
    // files whose length is not known beforehand, the other branch reads until the end.
    if (size > 0) {
        // One read of the whole file; a file that changed size meanwhile is read to its end as before.
        text.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(text.data(), size);
        // Cuts the text to what was really read, in case the file has become shorter.
        text.resize(static_cast<size_t>(in.gcount()));
        // A full read with more data behind it means the file has grown; the rest is appended.
        if (in.gcount() == size && in.peek() != std::char_traits<char>::eof()) {
            std::stringstream rest;
            rest << in.rdbuf();
            text += rest.str();
        }
    } else {
        std::stringstream ss;
        in.seekg(0);
        ss << in.rdbuf();
        text = ss.str();
    }
    return parseText(text, label);
}

// A template's document: an object with a "root".
void checkTemplate(const JsonDocument& doc, const std::string& label) {
    if (!doc.root().isObject() || !doc.root().find("root"))
        throw ContentError("content error: " + label + ": /root: a template file needs a \"root\" object");
}

}  // namespace

struct ContentLibrary::Impl {
    // Templates by resource path. The comparator std::less<> lets them be looked up with a
    // string_view without making a string.
    std::map<std::string, std::shared_ptr<ObjectTemplate>, std::less<>> cache;
    // Scene name -> its file, from the index.
    std::map<std::string, std::string, std::less<>> sceneFiles;
    // Files being read on threads of their own (readAhead), by their full path.
    std::map<std::string, std::future<JsonDocument>, std::less<>> ahead;

    // The file's document: the one read ahead, else read now. Either way the same document or the
    // same error.
    JsonDocument read(const std::string& file, const std::string& label) {
        auto it = ahead.find(file);
        if (it == ahead.end()) return parseFile(file, label);
        std::future<JsonDocument> f = std::move(it->second);
        // Each document read ahead is handed out once; a later read of the same file parses it
        // anew. get() waits for the thread if need be and rethrows the error it met.
        ahead.erase(it);
        return f.get();
    }
    void readAhead(const std::string& file, const std::string& label) {
        if (ahead.count(file)) return;
        // The lambda copies both strings, because the thread may outlast the caller's references.
        // A future from std::async waits in its destructor, so destroying the library also waits
        // for reads still running.
        ahead.emplace(file, std::async(std::launch::async, [file, label] { return parseFile(file, label); }));
    }
};

ContentLibrary::ContentLibrary(Engine& engine, const ComponentRegistry& registry, std::string contentDir)
    : engine_(engine), registry_(registry), dir_(std::move(contentDir)), impl_(std::make_unique<Impl>()) {}

ContentLibrary::~ContentLibrary() = default;

// The environment variable comes first, then the nearest folder above the executable with a
// content/scenes/index.json in it, and last "content" in the working directory.
std::string ContentLibrary::defaultDir(const char* argv0) {
    if (const char* env = std::getenv("BW_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    for (fs::path p = exe.parent_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "content" / "scenes" / "index.json", ec)) return (p / "content").string();
        // The parent of the root path is the root itself, so without this the loop would not end.
        if (p == p.root_path()) break;
    }
    return "content";
}

// Resource paths name files inside the content folder and nothing else.
static bool insideFolder(const std::string& path) {
    // Refuses an empty path, absolute paths, backslashes and every "..", even one within a name
    // such as "a..b".
    return !path.empty() && path.find("..") == std::string::npos && path[0] != '/' &&
           path.find('\\') == std::string::npos;
}

static std::string labelOf(const std::string& dir, const std::string& rel) {
    fs::path d(dir);
    // Shortens the folder to its last part: "/game/content" gives "content/scenes/index.json".
    // After a trailing slash filename() is empty, and the parent's name is used.
    return (d.filename().empty() ? d.parent_path().filename() : d.filename()).string() + "/" + rel;
}

// Reads the scene index and registers its scenes and the template loader with the engine. The
// lambdas keep this pointer, so the library must live as long as the engine may call them. An
// invalid index throws out of here, as no boundary is wrapped around it.
void ContentLibrary::install() {
    std::string rel = "scenes/index.json";
    JsonDocument idx = parseFile(dir_ + "/" + rel, labelOf(dir_, rel));
    std::string label = labelOf(dir_, rel);
    auto fail = [&](const std::string& ptr, const std::string& what) {
        throw ContentError("content error: " + label + ": " + ptr + ": " + what);
    };
    const JsonValue* list = idx.root().find("scenes");
    if (!list || !list->isArray()) fail("/scenes", "expected a list of scenes");
    for (size_t i = 0; i < list->size(); ++i) {
        const JsonValue& s = (*list)[i];
        std::string p = "/scenes/" + std::to_string(i);
        const JsonValue* name = s.find("name");
        const JsonValue* fileValue = s.find("file");
        if (!name || !name->isString() || !fileValue || !fileValue->isString())
            fail(p, "expected {\"name\": ..., \"buildIndex\": ..., \"file\": ...}");
        // A scene without a "buildIndex" is registered with -1.
        int index = -1;
        if (const JsonValue* bi = s.find("buildIndex")) {
            bool fits = bi->isInteger() && !bi->isUnsigned()
                            ? bi->int64() >= -1 && bi->int64() <= INT32_MAX
                            : bi->isUnsigned() && bi->uint64() <= uint64_t{INT32_MAX};
            if (!fits) fail(p + "/buildIndex", "expected a whole number >= 0, got " + describe(*bi));
            index = static_cast<int>(bi->int64());
        }
        std::string file(fileValue->string());
        if (file.find("..") != std::string::npos || (!file.empty() && file[0] == '/'))
            fail(p + "/file", "expected a path inside the content folder");
        // Looks for every scene file now, so a wrong entry shows at once and not when that scene
        // is first loaded.
        if (!fs::exists(dir_ + "/" + file)) fail(p + "/file", "no file \"" + file + "\"");
        impl_->sceneFiles[std::string(name->string())] = file;
        // Registers just a way to build the scene; its file is read when the scene loads, and an
        // error then ends the run through the application.
        engine_.addScene({std::string(name->string()), index,
                          [this, file](Engine& e) { atGameBoundary(e, [&] { buildSceneFile(file); }); }});
    }
    // The same loader serves the game and builds under way: within a build a content error passes
    // on to that build, otherwise it goes to the application.
    engine_.setTemplateLoader([this](std::string_view path) {
        return atGameBoundary(engine_, [&] { return loadTemplate(path); });
    });
}

std::shared_ptr<ObjectTemplate> ContentLibrary::loadTemplate(std::string_view resourcePath) {
    // Null means that the path is refused or has no file, and the caller words that message; a
    // file that exists but is broken throws instead.
    auto it = impl_->cache.find(resourcePath);
    if (it != impl_->cache.end()) return it->second;
    std::string path(resourcePath);
    if (!insideFolder(path)) return nullptr;
    std::string rel = path + ".json";
    std::string file = dir_ + "/" + rel;
    if (!fs::exists(file)) return nullptr;
    std::string label = labelOf(dir_, rel);
    JsonDocument doc = impl_->read(file, label);
    checkTemplate(doc, label);
    auto t = std::make_shared<JsonTemplate>(*this, path, label, std::move(doc));
    // Stored only after the document has passed its checks, so a file that failed is read again at
    // the next request. All users share this one object, and with it the mark that check() has
    // been done.
    impl_->cache[path] = t;
    return t;
}

static std::vector<SceneObject*> buildScene(ContentLibrary& lib, const JsonDocument& doc,
                                            const std::string& label) {
    // Stays open until the function returns, so a content error raised while the objects are being
    // finished also travels up to the caller.
    BuildScope scope;
    Builder b(lib, label, nullptr);
    std::vector<SceneObject*> roots;
    try {
        const JsonValue* objs = doc.root().find("objects");
        if (!objs || !objs->isArray()) b.fail("/objects", "a scene file needs a list \"objects\"");
        const Where top;
        const Where objsAt = top.member("objects");
        // All top objects go through the same Builder before references are resolved, so they may
        // refer to each other in any order.
        for (size_t i = 0; i < objs->size(); ++i)
            roots.push_back(b.node((*objs)[i], nullptr, objsAt.at(i), ""));
        b.resolve();
    } catch (...) {
        b.abandon();
        throw;
    }
    // Finishing starts only when the whole scene is built and its references are bound, so no
    // object is finished in a half-made scene.
    for (auto* r : roots) lib.engine().finishBuild(r);
    return roots;
}

void ContentLibrary::buildSceneFile(const std::string& relativeFile) {
    std::string label = labelOf(dir_, relativeFile);
    JsonDocument doc = impl_->read(dir_ + "/" + relativeFile, label);
    buildScene(*this, doc, label);
}

void ContentLibrary::readAhead(const std::vector<std::string>& templates,
                               const std::vector<std::string>& scenes) {
    // Only reading and parsing happen on other threads; objects are built later by whoever asks.
    // An error found ahead waits in the future and appears when the file is actually needed.
    for (const std::string& path : templates) {
        // Templates already loaded or with a refused path are left out, as is one without a file
        // below; loadTemplate() gives the answer for those.
        if (impl_->cache.count(path) || !insideFolder(path)) continue;
        std::string rel = path + ".json";
        if (fs::exists(dir_ + "/" + rel)) impl_->readAhead(dir_ + "/" + rel, labelOf(dir_, rel));
    }
    for (const std::string& name : scenes) {
        // Scene names are known from install() on; one that is not in the index is passed over.
        auto it = impl_->sceneFiles.find(name);
        if (it != impl_->sceneFiles.end())
            impl_->readAhead(dir_ + "/" + it->second, labelOf(dir_, it->second));
    }
}

std::shared_ptr<ObjectTemplate> ContentLibrary::templateFromString(const std::string& text,
                                                                   const std::string& label) {
    JsonDocument doc = parseText(text, label);
    checkTemplate(doc, label);
    // Not entered in the cache, so each call gives a separate template, and the label stands in
    // for both its path and its file name in messages.
    return std::make_shared<JsonTemplate>(*this, label, label, std::move(doc));
}

std::vector<SceneObject*> ContentLibrary::buildSceneFromString(const std::string& text,
                                                               const std::string& label) {
    // Content errors are thrown to the caller here, as this path does not go through
    // atGameBoundary().
    return buildScene(*this, parseText(text, label), label);
}

}  // namespace bw
