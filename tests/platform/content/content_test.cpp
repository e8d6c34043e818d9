// Reading scenes and templates: every field kind, references in two passes, and one clear message per
// kind of error with nothing left half-built.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/content.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

// The gap between 0 and 2 is deliberate input: a loader that took the position in the list of
// names as the value would give 1 for "Wheel".
enum class Mode { Touch = 0, Wheel = 2 };

// A plain struct, not a component. It needs no registration of its own and is read as an element
// of the list "table".
struct Reward {
    int coins = 0;
    std::string label;
    // Ties each JSON key to a member. A key that is not listed here is an error when a file uses
    // it, not something skipped.
    static void fields(Fields<Reward>& f) {
        f("coins", &Reward::coins);
        f("label", &Reward::label);
    }
};

// Serves as the target of component references: a Ref<Label> is written as the path of an object
// and resolves to the Label on it.
struct Label : Component {
    std::string text;
    Color color;
    static void fields(Fields<Label>& f) {
        f("text", &Label::text);
        f("color", &Label::color);
    }
};

// Holds one field of each kind that the loader reads. The defaults differ from what kScene sets
// (80 against 120, fog on against off, Touch against Wheel), so a value that was not applied shows
// up.
struct Manager : Component {
    int levelTime = 80;
    float speed = 1;
    bool fog = true;
    Vec3 offset;
    Vec2 size;
    Mode mode = Mode::Touch;
    Ref<SceneObject> page;
    Ref<Label> timeText;
    std::vector<Ref<SceneObject>> stars;
    std::vector<int> rewards;
    std::vector<Reward> table;
    Event onClick;
    // Written by the methods below and not listed in fields(), so files cannot set it; it tells a
    // test which calls arrived.
    int clicks = 0;
    int lastArg = 0;
    TemplateRef effect;
    void Click() { ++clicks; }
    SceneObject* picked = nullptr;
    // The event gives a path, such as "Canvas/Time", and the method receives the object found
    // there. Pick covers the number argument and Click the call without any.
    void PickObject(SceneObject* o) { picked = o; }
    void Pick(int i) { lastArg = i; }
    static void fields(Fields<Manager>& f) {
        f("levelTime", &Manager::levelTime);
        f("speed", &Manager::speed);
        f("fog", &Manager::fog);
        f("offset", &Manager::offset);
        f("size", &Manager::size);
        // Enums carry their names with the numbers. The names, in this order, are also what the
        // error for an unknown one lists: "expected one of Touch, Wheel".
        f("mode", &Manager::mode, {{"Touch", 0}, {"Wheel", 2}});
        f("page", &Manager::page);
        f("timeText", &Manager::timeText);
        f("stars", &Manager::stars);
        f("rewards", &Manager::rewards);
        f("table", &Manager::table);
        f("onClick", &Manager::onClick);
        f("effect", &Manager::effect);
    }
    // Only methods listed here can be named by an event; anything else, like "A:Fly", is reported
    // as an unknown method.
    static void methods(Methods<Manager>& m) {
        m("Click", &Manager::Click);
        m("Pick", &Manager::Pick);
        m("PickObject", &Manager::PickObject);
    }
    bool awakeSawRefs = false;
    // Records whether both references were already set when the hook ran. Were they filled in
    // after the hooks, this would stay false.
    void Awake() override { awakeSawRefs = timeText && page; }
};

// Members are destroyed in reverse order: the library goes first, then the registry and engine it
// was given, and the temporary folder last.
struct ContentTest : ::testing::Test {
    test::TempDir dir;
    Engine engine;
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> lib;
    void SetUp() override {
        // Both classes are registered before the library is made, and before any file that names
        // them is read.
        registry.add<Label>();
        registry.add<Manager>();
        lib = std::make_unique<ContentLibrary>(engine, registry, dir.str());
    }
    // A message with the temporary folder's name taken out of its file labels.
    std::string local(const std::string& message) {
        // Labels of files read from disk begin with the folder's own name, which differs from run
        // to run. With a folder called tmp1, "tmp1/T/A.json: /root" becomes "T/A.json: /root",
        // which can be compared with a fixed text.
        std::string dirName = dir.path().filename().string() + "/";
        std::string out = message;
        // Each pass removes one occurrence and searches again from the start, so the loop ends
        // when none is left.
        for (size_t at; (at = out.find(dirName)) != std::string::npos;) out.erase(at, dirName.size());
        return out;
    }
    void write(const std::string& rel, const std::string& text) {
        auto p = dir.path() / rel;
        // Lets tests write "Buses/B1.json" without making the folder first; folders that exist
        // already are left as they are.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
};

// Game comes before Canvas on purpose: its references point to objects further down, so they can
// be resolved only after the whole tree exists. The list of stars ends in a null, and onClick
// mixes a bare string with calls that carry an argument.
const char* kScene = R"({
  "objects": [
    { "name": "Game", "components": [ {
        "type": "Manager", "levelTime": 120, "speed": 0.5, "fog": false, "offset": [1, 2, 3], "size": [4, 5],
        "mode": "Wheel", "page": "Canvas/Pause", "timeText": "Canvas/Time",
        "stars": ["Canvas/Star1", "Canvas/Star2", null], "rewards": [10, 20, 30],
        "table": [ { "coins": 5, "label": "first" } ],
        "onClick": ["Game:Click", { "call": "Game:Pick", "arg": 7 }, { "call": "Game:PickObject", "arg": "Canvas/Time" }],
        "effect": "Effects/Burst" } ] },
    { "name": "Canvas", "position": [0, 1, 0], "children": [
        { "name": "Pause", "active": false },
        { "name": "Time", "components": [ { "type": "Label", "text": "80", "color": "#FF8000" } ] },
        { "name": "Star1" }, { "name": "Star2", "tag": "Star", "layer": 5 } ] }
  ]
})";

TEST_F(ContentTest, EveryFieldKindIsSetAndReferencesResolveBeforeTheHooks) {
    write("Effects/Burst.json", R"({ "root": { "name": "Burst" } })");
    // Without a loader the engine could not turn the "effect" path into a template. The lambda
    // captures the fixture, which outlives its use by the engine here.
    engine.setTemplateLoader([this](std::string_view p) { return lib->loadTemplate(p); });
    // The second argument is a label for messages; no such file is written.
    auto roots = lib->buildSceneFromString(kScene, "scenes/Test.json");
    ASSERT_EQ(roots.size(), 2u);
    auto* m = roots[0]->GetComponent<Manager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->levelTime, 120);
    EXPECT_FLOAT_EQ(m->speed, 0.5f);
    EXPECT_FALSE(m->fog);
    EXPECT_EQ(m->offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(m->size, (Vec2{4, 5}));
    EXPECT_EQ(m->mode, Mode::Wheel);
    EXPECT_EQ(m->page->name(), "Pause");
    // The page is found although it is inactive, so resolving a path does not depend on the active
    // state.
    EXPECT_FALSE(m->page->activeSelf());
    EXPECT_EQ(m->timeText->text, "80");
    // The green part of #FF8000 is 0x80 = 128, scaled to 128/255.
    EXPECT_NEAR(m->timeText->color.g, 128 / 255.0f, 1e-6);
    ASSERT_EQ(m->stars.size(), 3u);
    EXPECT_EQ(m->stars[1]->tag(), "Star");
    EXPECT_EQ(m->stars[1]->layer(), 5);
    // A null in the list keeps its place as an empty reference, so the list still has three
    // entries and the indices of the others hold.
    EXPECT_FALSE(m->stars[2]);
    EXPECT_EQ(m->rewards, (std::vector<int>{10, 20, 30}));
    ASSERT_EQ(m->table.size(), 1u);
    EXPECT_EQ(m->table[0].label, "first");
    EXPECT_TRUE(m->effect);
    EXPECT_TRUE(m->awakeSawRefs);
    // One Invoke runs the three calls, and each leaves its trace in a different member.
    m->onClick.Invoke();
    EXPECT_EQ(m->clicks, 1);
    EXPECT_EQ(m->lastArg, 7);
    EXPECT_EQ(m->picked, m->timeText->gameObject()) << "an object argument is given by its path";
}

TEST_F(ContentTest, TemplateInstancesAreFreshTreesWithTheirOwnReferences) {
    // Paths inside a template start with the name of its root, so "Bus/Door" is the child of Bus.
    // The same path serves for an object reference and for a component reference.
    auto t = lib->templateFromString(R"({ "root": { "name": "Bus", "components": [
        { "type": "Manager", "page": "Bus/Door", "timeText": "Bus/Door" } ],
        "children": [ { "name": "Door", "components": [ { "type": "Label" } ] } ] } })",
                                     "Buses/Test.json");
    // The reference is put together from the path and the template already in hand, so no loader
    // is needed.
    TemplateRef ref{"Buses/Test", t};
    SceneObject* a = engine.Instantiate(ref);
    SceneObject* b = engine.Instantiate(ref);
    auto* ma = a->GetComponent<Manager>();
    auto* mb = b->GetComponent<Manager>();
    EXPECT_EQ(ma->page.get(), &a->transform().Find("Door")->gameObject());
    // The second instance must point to its own Door. Had the references been resolved once for
    // the template, both instances would share the first one.
    EXPECT_EQ(mb->page.get(), &b->transform().Find("Door")->gameObject());
    EXPECT_NE(ma->timeText.get(), mb->timeText.get());
}

TEST_F(ContentTest, NestedTemplateNodesOverrideAndCanBeReferencedInto) {
    write("Buses/B1.json", R"({ "root": { "name": "Bus", "children": [ { "name": "Door" } ] } })");
    engine.setTemplateLoader([this](std::string_view p) { return lib->loadTemplate(p); });
    // The node takes its children from the template and its name and position from the scene. The
    // path in the second object therefore goes through Bus3, the new name, and on to Door, which
    // exists only in the template file.
    auto roots = lib->buildSceneFromString(R"({ "objects": [
        { "name": "Showroom", "children": [ { "template": "Buses/B1", "name": "Bus3", "position": [3, 0, 0] } ] },
        { "name": "Game", "components": [ { "type": "Manager", "page": "Showroom/Bus3/Door" } ] } ] })",
                                           "scenes/Menu.json");
    auto* m = roots[1]->GetComponent<Manager>();
    ASSERT_TRUE(m->page);
    // Checks the name of the parent as well, to show that the Door found is the one inside the
    // renamed instance.
    EXPECT_EQ(m->page->transform().parent()->gameObject().name(), "Bus3");
    EXPECT_EQ(m->page->transform().parent()->position(), (Vec3{3, 0, 0}));
}

// json is the whole scene text, and message the complete text of the exception, with the file
// label and the pointer to the offending value.
struct ErrorCase {
    const char* name;
    const char* json;
    const char* message;
};

// ContentTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in Test a second time.
class ContentErrors : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentErrors, StopWithOneMessageAndLeaveNothingBuilt) {
    const ErrorCase& c = GetParam();
    engine.setTemplateLoader([this](std::string_view p) { return lib->loadTemplate(p); });
    // An object from before the failed load. It makes the count start above zero, so a cleanup
    // that removed too much would be noticed as well as one that removed too little.
    engine.CreateObject("Existing");
    size_t before = engine.objectCount();
    try {
        lib->buildSceneFromString(c.json, "scenes/Bad.json");
        // Reached only if nothing was thrown. FAIL also returns, so the count is then not
        // compared.
        FAIL() << "no error for " << c.name;
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    EXPECT_EQ(engine.objectCount(), before) << c.name;
}

// The pointer counts from 0: /objects/0/components/0/rewards/1 is the second element of the list.
// The limits are taken from several sides: 3000000000 fits 64 bits but not the 32-bit maximum of
// 2147483647, 18446744073709551615 is 2^64 - 1 and fits no signed type, and 1e39 is a valid double
// but too large for a float. 1e999 is too large even for a double, so the parser itself refuses it
// and the message has no pointer.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ContentErrors,
    ::testing::Values(
        ErrorCase{
            "unknown class", R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/type: unknown component class \"Nope\""},
        ErrorCase{
            "unknown field",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Label", "txt": "x" } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/txt: the component class \"Label\" has "
            "no field \"txt\""},
        ErrorCase{
            "wrong type",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "levelTime": "80" } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/levelTime: expected a whole number, got "
            "\"80\""},
        ErrorCase{
            "bad enum",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "mode": "Joystick" } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/mode: expected one of Touch, Wheel, got "
            "\"Joystick\""},
        ErrorCase{
            "dangling object path",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "page": "A/Nope" } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/page: expected a path to a scene object "
            "of this file, got \"A/Nope\""},
        ErrorCase{
            "component missing on target",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "timeText": "A" } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/timeText: expected a path to an object "
            "with a Label component, got \"A\""},
        ErrorCase{
            "unknown method",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "onClick": ["A:Fly"] } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/onClick/0: no component on \"A\" has a "
            "method \"Fly\""},
        ErrorCase{
            "missing template",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "effect": "X/Y" } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/effect: expected a template path, and "
            "there is no template \"X/Y\""},
        ErrorCase{"unknown node key", R"({ "objects": [ { "name": "A", "posiiton": [0, 0, 0] } ] })",
                  "content error: scenes/Bad.json: /objects/0/posiiton: unknown key of a scene object"},
        ErrorCase{
            "short vector", R"({ "objects": [ { "name": "A", "position": [0, 0] } ] })",
            "content error: scenes/Bad.json: /objects/0/position: expected a list of 3 numbers, got [0,0]"},
        ErrorCase{"no objects", R"({ "roots": [] })",
                  "content error: scenes/Bad.json: /objects: a scene file needs a list \"objects\""},
        // Numbers that do not fit their field: a float past its range became infinity and a whole number
        // past int64 wrapped to a small negative one.
        ErrorCase{
            "float overflow",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "speed": -1e39 } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/speed: expected a finite number of at "
            "most 3.4e38 either way, got -1e+39"},
        ErrorCase{
            "vector element overflow", R"({ "objects": [ { "name": "A", "position": [0, 0, 1e39] } ] })",
            "content error: scenes/Bad.json: /objects/0/position/2: expected a finite number of at most "
            "3.4e38 either way, got 1e+39"},
        ErrorCase{
            "whole number past int64",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "levelTime": 18446744073709551615 } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/levelTime: expected a 32-bit whole "
            "number, got 18446744073709551615"},
        ErrorCase{
            "list element past int32",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "rewards": [1, 3000000000] } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/rewards/1: expected a 32-bit whole "
            "number, got 3000000000"},
        ErrorCase{
            "enum number past int32",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "mode": 9999999999 } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/mode: expected a 32-bit whole number, "
            "got 9999999999"},
        ErrorCase{
            "call argument overflow",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Manager", "onClick": [ { "call": "A:Pick", "arg": 1e39 } ] } ] } ] })",
            "content error: scenes/Bad.json: /objects/0/components/0/onClick/0/arg: expected a finite number "
            "of at most 3.4e38 either way, got 1e+39"},
        ErrorCase{"number past double", R"({ "objects": [ { "name": "A", "position": [0, 0, 1e999] } ] })",
                  "content error: scenes/Bad.json: not valid JSON (number overflow parsing '1e999')"}),
    [](const auto& caseInfo) {
        std::string n = caseInfo.param.name;
        // gtest does not accept spaces in names, so "unknown class" becomes "unknown_class". The
        // cast matters because isalnum is undefined for negative char values.
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ContentTest, SyntaxErrorNamesTheFile) {
    try {
        lib->buildSceneFromString("{ \"objects\": [ ", "scenes/Bad.json");
        FAIL();
    } catch (const ContentError& e) {
        // Compares the beginning of the message; what follows is the JSON parser's own wording.
        EXPECT_NE(std::string(e.what()).find("content error: scenes/Bad.json: not valid JSON"),
                  std::string::npos);
    }
}

TEST_F(ContentTest, DeepNestingStopsWithThePointerWhereItGoesTooDeep) {
    // Ten thousand levels overflowed the stack in the builder and in the message's dump.
    for (std::string open : {"[", "{ \"name\": \"A\", \"children\": ["}) {
        std::string text = "{ \"objects\": [";
        // Nothing is ever closed, so the text is also invalid JSON. The depth message is expected
        // all the same, which means that the limit has to act before the end of the text is
        // reached.
        for (int i = 0; i < 10000; ++i) text += open;
        try {
            lib->buildSceneFromString(text, "scenes/Bad.json");
            FAIL() << open;
        } catch (const ContentError& e) {
            std::string m = e.what();
            // rfind with position 0 tests for a prefix. The pointer is long at this depth, so a
            // failure prints just the first 200 characters.
            EXPECT_EQ(m.rfind("content error: scenes/Bad.json: /objects/0/", 0), 0u) << m.substr(0, 200);
            EXPECT_NE(m.find(": nested more than 100 levels deep"), std::string::npos) << m.substr(0, 200);
            if (open != "[") {
                // For nested children the pointer must follow the real path, with "children" and
                // an index at each level.
                EXPECT_NE(m.find("/0/children/0/children/"), std::string::npos) << m.substr(0, 200);
            }
        }
    }
}

// files holds pairs of a relative path and its JSON text. All of them are written before the load
// starts.
struct CycleCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
    const char* message;  // empty: loads
};

// Combines the content fixture with a parameter in the same way as ContentErrors.
class TemplateIncludes : public ContentTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(TemplateIncludes, ACycleIsAnErrorNotAStackOverflow) {
    const CycleCase& c = GetParam();
    // T/A may name T/B and the other way round, so every file has to be on disk before the first
    // one is read.
    for (auto& [rel, text] : c.files) write(rel, text);
    engine.setTemplateLoader([this](std::string_view p) { return lib->loadTemplate(p); });
    size_t before = engine.objectCount();
    try {
        lib->buildSceneFromString(R"({ "objects": [ { "template": "T/A" } ] })", "scenes/S.json");
        // Reached when nothing was thrown, which is right only for cases whose message is empty.
        EXPECT_STREQ(c.message, "") << c.name;
    } catch (const ContentError& e) {
        EXPECT_EQ(local(e.what()), c.message) << c.name;
        // Compared on the error path alone: a scene that loads leaves its objects in the engine.
        EXPECT_EQ(engine.objectCount(), before) << c.name;
    }
}

// The message names the file that closes the circle and lists the chain from the first template to
// the repeated one: T/A includes T/B, and T/B names T/A again, so the label is T/B.json. Two uses
// side by side must load, so what counts is the chain of templates still being expanded, not every
// template met so far. A field holds just the name of a template and expands nothing, so it may
// name its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateIncludes,
    ::testing::Values(
        CycleCase{"itself at the root",
                  {{"T/A.json", R"({ "root": { "template": "T/A" } })"}},
                  "content error: T/A.json: /root/template: template includes itself: T/A \u2192 T/A"},
        CycleCase{
            "through another",
            {{"T/A.json", R"({ "root": { "name": "A", "children": [ { "template": "T/B" } ] } })"},
             {"T/B.json", R"({ "root": { "name": "B", "children": [ { "template": "T/A" } ] } })"}},
            "content error: T/B.json: /root/children/0/template: template includes itself: T/A \u2192 T/B "
            "\u2192 T/A"},
        CycleCase{
            "the same template twice side by side is no cycle",
            {{"T/A.json",
              R"({ "root": { "name": "A", "children": [ { "template": "T/B" }, { "template": "T/B", "name": "B2" } ] } })"},
             {"T/B.json", R"({ "root": { "name": "B" } })"}},
            ""},
        CycleCase{
            "a template field naming its own template is no cycle (a spawner of its kind)",
            {{"T/A.json",
              R"({ "root": { "name": "A", "components": [ { "type": "Manager", "effect": "T/A" } ] } })"}},
            ""}),
    [](const auto& caseInfo) {
        std::string n = caseInfo.param.name;
        // Spaces and the brackets in the last case name all turn into underscores.
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ContentTest, ATemplateNamedByAFieldIsCheckedWhenTheFileNamingItLoads) {
    // The meteor of a spawner was built for the first time mid-level, where its error escaped a routine.
    write("Fx/Bad.json",
          R"({ "root": { "name": "Bad", "components": [ { "type": "Label", "txt": "x" } ] } })");
    engine.setTemplateLoader([this](std::string_view p) { return lib->loadTemplate(p); });
    size_t before = engine.objectCount();
    try {
        // The scene only names the template in a field and makes no instance of it. The error must
        // still come now, and with the label of the template's file, since that is where the
        // mistake is.
        lib->buildSceneFromString(
            R"({ "objects": [ { "name": "Spawner", "components": [ { "type": "Manager", "effect": "Fx/Bad" } ] } ] })",
            "scenes/S.json");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(
            local(e.what()),
            "content error: Fx/Bad.json: /root/components/0/txt: the component class \"Label\" has no field "
            "\"txt\"");
    }
    EXPECT_EQ(engine.objectCount(), before);
}

TEST_F(ContentTest, AContentErrorMetByTheGameEndsTheRunInsteadOfThrowing) {
    write("scenes/index.json",
          R"({ "scenes": [ { "name": "Start", "buildIndex": 0, "file": "scenes/Start.json" } ] })");
    write("scenes/Start.json", R"({ "objects": [ { "name": "Boot" } ] })");
    write("Fx/Bad.json", R"({ "root": { "name": "Bad", "components": [ { "type": "Nope" } ] } })");
    write("Fx/Broken.json", "{ \"root\": ");
    // No template loader is set in this test, so install() has to connect the library to the
    // engine for templates as well as for scenes.
    lib->install();
    ASSERT_TRUE(engine.LoadSceneNow("Start"));
    // Game code loads and makes templates by name: no exception reaches it.
    TemplateRef bad = engine.Load("Fx/Bad");
    ASSERT_TRUE(bad);
    // The failure reaches the caller as a null object, while the message goes to the application
    // and a quit is requested.
    EXPECT_EQ(engine.Instantiate(bad), nullptr);
    EXPECT_TRUE(engine.application().quitRequested());
    EXPECT_EQ(local(engine.application().failure()),
              "content error: Fx/Bad.json: /root/components/0/type: unknown component class \"Nope\"");
    // This one cannot even be parsed, so the failure is already in the load and the reference is
    // empty.
    EXPECT_FALSE(engine.Load("Fx/Broken")) << "a broken file loads as nothing";
    // The second error must not replace the first, which is the one that explains why the run
    // ended.
    EXPECT_EQ(local(engine.application().failure()).rfind("content error: Fx/Bad.json", 0), 0u)
        << "the first error is kept";
    // The half-built root must be gone too.
    EXPECT_EQ(engine.Find("Bad"), nullptr);
}

// What loading a template or a scene comes to: the root's name and child count, or the error.
std::string outcome(ContentLibrary& lib, Engine& engine, bool scene, const std::string& name) {
    try {
        if (scene) {
            if (!engine.LoadSceneNow(name)) return "no scene";
            SceneObject* root = engine.Find("Root");
            return root ? "Root/" + std::to_string(root->transform().childCount()) : "no root";
        }
        auto t = lib.loadTemplate(name);
        // A template that does not exist gives null and not an exception, and so becomes "none".
        if (!t) return "none";
        SceneObject* o = t->build(engine, nullptr);
        std::string out = o->name() + "/" + std::to_string(o->transform().childCount());
        // Removed at once, so that one load leaves nothing behind for the next in the same engine.
        engine.DestroyImmediate(o);
        return out;
    } catch (const ContentError& e) {
        return e.what();
    }
}

TEST_F(ContentTest, ReadingAheadGivesTheSameObjectsAndTheSameErrors) {
    write("scenes/index.json",
          R"({ "scenes": [ { "name": "S", "buildIndex": 0, "file": "scenes/S.json" } ] })");
    write("scenes/S.json", R"({ "objects": [ { "name": "Root", "children": [ { "name": "A" } ] } ] })");
    write("T/Good.json",
          R"({ "root": { "name": "Good", "children": [ { "name": "A" }, { "name": "B" } ] } })");
    write("T/Broken.json", R"({ "root": { "name": )");
    write("T/Rootless.json", R"({ "base": {} })");
    // In a raw string the backslash stays, so the file holds the six characters of the JSON escape
    // and the parser has to decode them. The expected text further down is an ordinary string,
    // where the compiler does it.
    write("T/Escaped.json", R"({ "root": { "name": "G\u00e9" } })");
    // The flag is true for a scene and false for a template. The order matters, since the checks
    // at the end go by index.
    const std::vector<std::pair<bool, std::string>> loads = {
        {false, "T/Good"},    {false, "T/Broken"},  {false, "T/Rootless"},
        {false, "T/Escaped"}, {false, "T/Missing"}, {false, "../T/Good"},
        {true, "S"}};
    std::vector<std::string> plain, ahead;
    for (int way = 0; way < 2; ++way) {
        // A new engine and library for each way, so nothing loaded in the first round can answer
        // for the second.
        Engine e;
        ContentLibrary l(e, registry, dir.str());
        l.install();
        // The second round reads ahead all the names it will load, including the broken, missing
        // and refused ones; none of these may raise its error here, before the load that asks for
        // it.
        if (way == 1)
            l.readAhead({"T/Good", "T/Broken", "T/Rootless", "T/Escaped", "T/Missing", "../T/Good"}, {"S"});
        for (const auto& [scene, name] : loads)
            (way == 0 ? plain : ahead).push_back(local(outcome(l, e, scene, name)));
    }
    // The main check. The lines after it look at the plain round alone, to make sure that the two
    // lists do not agree on something meaningless.
    EXPECT_EQ(ahead, plain);
    EXPECT_EQ(plain[0], "Good/2");
    EXPECT_EQ(plain[6], "Root/1");
    EXPECT_EQ(plain[1].rfind("content error: T/Broken.json: not valid JSON", 0), 0u) << plain[1];
    EXPECT_EQ(plain[2], "content error: T/Rootless.json: /root: a template file needs a \"root\" object");
    EXPECT_EQ(plain[3], "G\u00e9/0") << "read by nlohmann, ahead or not";
    // A missing file and a path that leaves the folder look the same to the caller.
    EXPECT_EQ(plain[4], "none");
    EXPECT_EQ(plain[5], "none");
}

TEST_F(ContentTest, SceneIndexRegistersScenesAndRefusesPathsOutsideTheFolder) {
    write("scenes/index.json",
          R"({ "scenes": [ { "name": "Start", "buildIndex": 0, "file": "scenes/Start.json" } ] })");
    write("scenes/Start.json", R"({ "objects": [ { "name": "Boot" } ] })");
    lib->install();
    ASSERT_TRUE(engine.LoadSceneNow("Start"));
    EXPECT_NE(engine.Find("Boot"), nullptr);
    // Refused whether the path climbs out with ".." or is absolute, and even where such a file
    // exists; the caller gets null and no exception.
    EXPECT_EQ(lib->loadTemplate("../etc/passwd"), nullptr);
    EXPECT_EQ(lib->loadTemplate("/etc/passwd"), nullptr);
    // The same index file is rewritten, and the second install reads it again. For a scene listed
    // in the index, a path outside the folder is an error that throws, unlike for a template asked
    // for by name.
    write("scenes/index.json", R"({ "scenes": [ { "name": "X", "file": "../x.json" } ] })");
    EXPECT_THROW(lib->install(), ContentError);
}

}  // namespace
