// The UI's cost per frame on a 40-element page (panels, buttons with labels, labels whose text changes
// every frame, a ring with a radial fill): layout, hit tests and the draw-list fill, and the heap
// allocations they make in steady state.
//
//   cmake --preset release -B build/ui-rel && cmake --build build/ui-rel --target ui_bench
//   ./build/ui-rel/bench/ui/ui_bench
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/support/alloc_counter.h"
#include "platform/ui/ui.h"

using namespace bw;

namespace {

// Changes six labels and the ring every frame, as a game's clock, counters and timers do.
struct PageDriver : Component {
    std::vector<Text*> labels;
    Image* ring = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        char buf[32];
        for (size_t i = 0; i < labels.size(); ++i) {
            int n = std::snprintf(buf, sizeof buf, "%02d:%02d  x%d", (frame / 60) % 60, frame % 60,
                                  frame * static_cast<int>(i + 1));
            labels[i]->setText(std::string_view(buf, static_cast<size_t>(n)));
        }
        if (ring) ring->fillAmount = static_cast<float>(frame % 120) / 120.0f;
    }
};

struct Clicks : Component {
    int n = 0;
    void click() { ++n; }
    static void methods(Methods<Clicks>& m) { m("click", &Clicks::click); }
};

struct Page {
    Engine engine;
    UISystem* ui = nullptr;
    PageDriver* driver = nullptr;
    Clicks* clicks = nullptr;
    std::vector<Vec2> buttonCentres;
    int elements = 0;

    SceneObject* add(const char* name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
                     Vec2 size) {
        SceneObject* o = engine.CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        ++elements;
        return o;
    }
    Image* image(SceneObject* o, const char* sprite, ImageType type, Color c = Color::white()) {
        auto* img = o->AddComponent<Image>();
        img->sprite = sprite;
        img->type = type;
        img->color = c;
        return img;
    }
    Text* text(SceneObject* o, const char* s, int size, TextAnchor a = TextAnchor::MiddleCenter) {
        auto* t = o->AddComponent<Text>();
        t->setText(s);
        t->fontSize = size;
        t->alignment = a;
        t->raycastTarget = false;
        return t;
    }

    Page() {
        engine.log().setLevel(LogLevel::Error);
        engine.shared().screenWidth = 1920;
        engine.shared().screenHeight = 1080;
        engine.shared().windowOpen = true;        // the mouse hovers: one more hit test every frame
        engine.shared().uiDrawListWanted = true;  // as under a window: the draw list is filled
        ui = &UISystem::of(engine);
        SceneObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        driver = canvas->AddComponent<PageDriver>();
        clicks = canvas->AddComponent<Clicks>();
        const Vec2 mid{0.5f, 0.5f};

        SceneObject* shadow = add("Shadow", canvas, mid, mid, {0, -8}, {1140, 640});
        image(shadow, "shadow", ImageType::Sliced, Color{0, 0, 0, 0.6f});
        SceneObject* root = add("Panel", canvas, mid, mid, {0, 0}, {1100, 600});
        image(root, "panel", ImageType::Sliced);
        text(add("Title", root, {0, 1}, {1, 1}, {0, -40}, {-40, 60}), "Choose your bus – Grüße ✓", 40);
        for (int p = 0; p < 4; ++p) {
            SceneObject* sub =
                add("Group", root, mid, mid, {-390.0f + 260.0f * static_cast<float>(p), -30}, {240, 420});
            image(sub, "rounded", ImageType::Sliced, Color{0.9f, 0.93f, 1, 1});
            for (int b = 0; b < 3; ++b) {
                SceneObject* btn =
                    add("Button", sub, mid, mid, {0, 120.0f - 120.0f * static_cast<float>(b)}, {200, 90});
                image(btn, "button", ImageType::Sliced, Color::rgb8(90, 200, 90));
                auto* button = btn->AddComponent<Button>();
                Event::Target t;
                t.component = Ref<Component>(clicks);
                t.method = clicks->type().methods.find("click");
                button->onClick.targets.push_back(t);
                text(add("Label", btn, {0, 0}, {1, 1}, {}, {}), "PLAY", 30);
                buttonCentres.push_back({960 + 1.5f * (-390.0f + 260.0f * static_cast<float>(p)),
                                         540 + 1.5f * (-30 + 120.0f - 120.0f * static_cast<float>(b))});
            }
        }
        for (int i = 0; i < 6; ++i) {
            SceneObject* l = add("Counter", root, {0, 0}, {0, 0},
                                 {120.0f + 150.0f * static_cast<float>(i), 30}, {150, 40});
            driver->labels.push_back(text(l, "00:00", 24));
        }
        SceneObject* ring = add("Ring", root, {1, 1}, {1, 1}, {-60, -50}, {80, 80});
        driver->ring = image(ring, "ring", ImageType::Filled, Color::rgb8(255, 200, 40));
        image(add("Coin", root, {0, 1}, {0, 1}, {50, -50}, {60, 60}), "coin", ImageType::Simple);
        image(add("Star", root, {0, 1}, {0, 1}, {120, -50}, {60, 60}), "star", ImageType::Simple);
    }

    // The pointer this frame: the mouse sweeps the page; every 30 frames a tap lands on a button.
    void pointer(int frame) {
        InputState& in = engine.input();
        in.mousePosition = {static_cast<float>(200 + (frame * 7) % 1500),
                            static_cast<float>(300 + (frame * 3) % 500)};
        int phase = frame % 30;
        Vec2 at = buttonCentres[static_cast<size_t>(frame / 30) % buttonCentres.size()];
        in.touchCount = phase < 3 ? 1 : 0;
        in.touches[0] =
            Touch{0,
                  at,
                  {},
                  phase == 0 ? TouchPhase::Began : (phase == 1 ? TouchPhase::Stationary : TouchPhase::Ended)};
    }
};

// The UI system's own frame work: the input phase (layout, touches, hover hit test) and the draw
// phase (layout again, draw-list fill), with the labels' text changed in between.
void BM_UiFrameOf40ElementPage(benchmark::State& state) {
    Page page;
    Engine& e = page.engine;
    for (int i = 0; i < 120; ++i) {  // glyph pages, sprites and buffers are made in the first frames
        page.pointer(i);
        e.step(1.0f / 60);
    }
    int frame = 120;
    long long before = bench::allocationCount();
    for (auto _ : state) {
        page.pointer(frame++);
        page.ui->input(e);
        page.driver->Update();
        page.ui->afterLate(e);
        benchmark::DoNotOptimize(e.shared().ui.vertices.data());
    }
    long long allocs = bench::allocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["elements"] = page.elements;
    state.counters["vertices"] = static_cast<double>(e.shared().ui.vertices.size());
    state.counters["commands"] = static_cast<double>(e.shared().ui.commands.size());
    state.counters["clicks"] = page.clicks->n;
}
BENCHMARK(BM_UiFrameOf40ElementPage)->Unit(benchmark::kMicrosecond);

// The same page in whole engine frames (the engine's own hooks and phases included).
void BM_EngineFrameWith40ElementPage(benchmark::State& state) {
    Page page;
    Engine& e = page.engine;
    for (int i = 0; i < 120; ++i) {
        page.pointer(i);
        e.step(1.0f / 60);
    }
    int frame = 120;
    long long before = bench::allocationCount();
    for (auto _ : state) {
        page.pointer(frame++);
        e.step(1.0f / 60);
    }
    long long allocs = bench::allocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EngineFrameWith40ElementPage)->Unit(benchmark::kMicrosecond);

// A label whose text changes every frame: setText and the draw-list fill that lays it out again.
void BM_LabelTextChangesEveryFrame(benchmark::State& state) {
    Page page;
    Engine& e = page.engine;
    e.stepFrames(3);
    Text* label = page.driver->labels.front();
    page.driver->labels.clear();  // only this label changes
    long long n = 0, before = bench::allocationCount();
    for (auto _ : state) {
        label->setNumber(1000000 + n++);
        page.ui->afterLate(e);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LabelTextChangesEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
