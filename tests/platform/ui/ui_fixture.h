// A headless engine with the UI system, one canvas and helpers to add elements and read the draw list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "tests/support/test_support.h"

namespace bw::test {

// Records the pointer notifications a game component on an element gets.
struct PointerProbe : Component {
    int downs = 0, ups = 0;
    // Shared by both notifications, so after a release it holds the release and no longer the
    // press.
    PointerEvent last;
    void OnPointerDown(const PointerEvent& e) override {
        ++downs;
        last = e;
    }
    void OnPointerUp(const PointerEvent& e) override {
        ++ups;
        last = e;
    }
};

// Counts calls of methods bound from content or code.
struct Counter : Component {
    int clicks = 0;
    // The value before any call. A slider reporting 0 can thus be told from one that reported
    // nothing; the same goes for lastInt.
    float lastFloat = -1;
    int lastInt = -1;
    // False is also a value that can be reported, so a call with false shows only in the changes
    // count.
    bool lastBool = false;
    // Counts the three value callbacks together; click has its own counter.
    int changes = 0;
    void click() { ++clicks; }
    void onFloat(float v) {
        lastFloat = v;
        ++changes;
    }
    void onInt(int v) {
        lastInt = v;
        ++changes;
    }
    void onBool(bool v) {
        lastBool = v;
        ++changes;
    }
    // Gives each method the name that content uses after the colon, as in "Menu:click". Renaming
    // one here breaks the pages that bind it.
    static void methods(Methods<Counter>& m) {
        m("click", &Counter::click);
        m("onFloat", &Counter::onFloat);
        m("onInt", &Counter::onInt);
        m("onBool", &Counter::onBool);
    }
};

// Sets up an engine, its UI system and one canvas for each test. The pointers are null until SetUp
// has run, and a derived fixture with its own SetUp has to call this one first. The helpers put
// elements under the canvas unless another parent is given.
struct UiFixture : ::testing::Test {
    Engine engine;
    UISystem* ui = nullptr;
    SceneObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        engine.log().setLevel(LogLevel::Error);
        setScreen(1280, 720);
        engine.shared().uiDrawListWanted = true;  // these tests read what the UI draws
        // The system belongs to the engine; the fixture only keeps a pointer to it.
        ui = &UISystem::of(engine);
        canvasObj = engine.CreateObject("Canvas");
        canvas = canvasObj->AddComponent<Canvas>();
    }

    // Stores the size and nothing more; no layout is done here.
    void setScreen(int w, int h) {
        engine.shared().screenWidth = w;
        engine.shared().screenHeight = h;
    }

    // An element with a RectTransform placed as given (canvas units) and, optionally, an Image.
    SceneObject* element(const std::string& name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                         Vec2 pivot, Vec2 pos, Vec2 size, bool image = true) {
        // A null parent means the fixture's canvas, so callers can leave it out for top-level
        // elements.
        SceneObject* o = engine.CreateObject(name, &(parent ? parent : canvasObj)->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        // Without the image the element is a bare rectangle, useful as a container.
        if (image) o->AddComponent<Image>();
        return o;
    }
    // Centred at pos from the middle of the parent.
    SceneObject* box(const std::string& name, Vec2 pos, Vec2 size, SceneObject* parent = nullptr,
                     bool image = true) {
        return element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size, image);
    }
    SceneObject* button(const std::string& name, Vec2 pos, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = box(name, pos, size, parent);
        // The box has already brought an Image, so the button has a graphic on the same object.
        o->AddComponent<Button>();
        return o;
    }

    // A sliced panel image centred at pos.
    SceneObject* panel(const std::string& name, Vec2 pos, Vec2 size) {
        SceneObject* o = box(name, pos, size);
        // Never null here, because box adds an Image unless told not to.
        auto* image = o->GetComponent<Image>();
        image->sprite = "panel";
        image->type = ImageType::Sliced;
        return o;
    }
    Rect screenRect(SceneObject* o) {
        // Lays out at once, so a test can change a RectTransform and read the result without
        // stepping a frame.
        ui->layoutNow();
        return o->GetComponent<RectTransform>()->screenRect();
    }
    Vec2 centerOf(SceneObject* o) {
        Vec2 c;
        // ASSERT can't be used in a function that returns a value, so a failure is recorded with
        // the element's name and the test goes on with c as it stands.
        EXPECT_TRUE(ui->centerOf(o, c)) << o->name();
        return c;
    }
    // A reference to the engine's own list. To compare two moments, take a copy of each with
    // drawnOf.
    const DrawList2D& drawList() { return engine.shared().ui; }
};

// The draw list with the images named, not pointed at (each engine has its own atlas and fonts).
struct Drawn {
    // Commands are kept as text, so lists from two engines can be compared although their image
    // pointers differ.
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<std::string> commands;
};

inline Drawn drawnOf(const DrawList2D& dl) {
    Drawn d{dl.vertices, dl.indices, {}};
    // Each command becomes its image name, first index, index count, a mark for an alpha texture
    // and the clip width. Thus 54 indices from index 6 of the image "panel" start as "panel 6+54
    // clip"; a command without an image is called "plain".
    for (const auto& c : dl.commands)
        d.commands.push_back((c.image ? c.image->name : std::string("plain")) + " " +
                             std::to_string(c.firstIndex) + "+" + std::to_string(c.indexCount) +
                             (c.alphaTexture ? " mask" : "") + " clip " + std::to_string(c.clipW));
    return d;
}

// Compares from coarse to fine and reports the first difference found, with both values if it is
// in a vertex.
inline ::testing::AssertionResult sameDrawing(const Drawn& a, const Drawn& b) {
    if (a.commands != b.commands) return ::testing::AssertionFailure() << "the commands differ";
    if (a.indices != b.indices) return ::testing::AssertionFailure() << "the indices differ";
    // Has to come before the loop, which uses the size of a to index both lists.
    if (a.vertices.size() != b.vertices.size())
        return ::testing::AssertionFailure()
               << a.vertices.size() << " vertices against " << b.vertices.size();
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        const Vertex2D &p = a.vertices[i], &q = b.vertices[i];
        // Exact comparison without a tolerance: a drawing that is off by the last bit counts as
        // different.
        if (p.x != q.x || p.y != q.y || p.u != q.u || p.v != q.v || p.rgba != q.rgba)
            return ::testing::AssertionFailure()
                   << "vertex " << i << ": (" << p.x << ", " << p.y << ", " << p.u << ", " << p.v << ", "
                   << std::hex << p.rgba << ") against (" << std::dec << q.x << ", " << q.y << ", " << q.u
                   << ", " << q.v << ", " << std::hex << q.rgba << ")";
    }
    return ::testing::AssertionSuccess();
}

// Each of the four values may differ by up to eps, the limit included. The second rectangle is the
// expected one in the message. A value that is not a number fails, since every comparison with it
// is false.
inline ::testing::AssertionResult rectNear(const Rect& a, const Rect& b, float eps = 0.05f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.width - b.width) <= eps &&
        std::fabs(a.height - b.height) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") vs expected (" << b.x
           << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

}  // namespace bw::test
