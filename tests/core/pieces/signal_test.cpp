// Traffic lights: one lamp lit at a time, red, green, amber and red again, on their own timings.
#include "core/pieces/TrafficSignal.h"
#include "pieces_fixture.h"
#include "platform/render/render.h"

namespace {

struct SignalTest : PiecesTest {
    void SetUp() override {
        PiecesTest::SetUp();
        bw::RenderWorld::of(engine);
    }
    // A light as the level generator writes it, with the given timings; it starts now.
    TrafficSignal* light(const std::string& name, const std::string& timings) {
        scene(R"({"objects": [{"name": ")" + name +
              R"(", "components": [{"type": "TrafficSignal", "red": ")" + name + R"(/Red", "amber": ")" +
              name + R"(/Amber", "green": ")" + name + R"(/Green")" + timings +
              R"(}], "children": [
            {"name": "Red", "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": "#FF4A3A"}]},
            {"name": "Amber", "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": "#FFB020"}]},
            {"name": "Green", "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": "#3AE070"}]}]}]})");
        return object(name)->GetComponent<TrafficSignal>();
    }
    // Which lamps are lit (shown in their own colour) rather than dark.
    std::string lit(const std::string& name) {
        const std::pair<const char*, bw::Color> lamps[] = {{"Red", bw::Color::rgb8(0xFF, 0x4A, 0x3A)},
                                                           {"Amber", bw::Color::rgb8(0xFF, 0xB0, 0x20)},
                                                           {"Green", bw::Color::rgb8(0x3A, 0xE0, 0x70)}};
        std::string on;
        for (auto& [lamp, colour] : lamps) {
            bw::Color c = object(name)
                              ->transform()
                              .Find(lamp)
                              ->gameObject()
                              .GetComponent<bw::MeshRenderer>()
                              ->drawnColor();
            if (c == colour)
                on += std::string(on.empty() ? "" : "+") + lamp;
            else
                EXPECT_NEAR(c.r, colour.r * TrafficSignal::kUnlit, 1e-4f)
                    << lamp << " is neither lit nor dark";
        }
        return on;
    }
};

TEST_F(SignalTest, OneLampAtATimeRedThenGreenThenAmberAndAround) {
    struct Case {
        const char* timings;  // fields after the lamps
        double at;            // s after the light started
        const char* lit;
    } cases[] = {
        {"", 0.1, "Red"},
        {"", 7.9, "Red"},
        {"", 8.1, "Green"},
        {"", 15.9, "Green"},
        {"", 16.1, "Amber"},
        {"", 17.9, "Amber"},
        {"", 18.1, "Red"},
        {"", 26.1, "Green"},
        {R"(, "redSeconds": 3, "greenSeconds": 4, "amberSeconds": 1)", 3.5, "Green"},
        {R"(, "redSeconds": 3, "greenSeconds": 4, "amberSeconds": 1)", 7.5, "Amber"},
        {R"(, "redSeconds": 3, "greenSeconds": 4, "amberSeconds": 1)", 8.5, "Red"},
        {R"(, "offset": 17)", 0.5, "Amber"},  // starts a second before the end of amber
        {R"(, "offset": 17)", 1.5, "Red"},
        {R"(, "offset": 44.5)", 0.1, "Green"},    // two whole cycles and half a second into green
        {R"(, "amberSeconds": 0)", 16.5, "Red"},  // a lamp of no time is passed over
        {R"(, "redSeconds": 0, "greenSeconds": 0, "amberSeconds": 0)", 30, "Red"},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.timings) + " at " + std::to_string(c.at));
        const std::string name = "Light" + std::to_string(k++);
        light(name, c.timings);
        engine.stepSeconds(c.at);
        EXPECT_EQ(lit(name), c.lit);
        object(name)->SetActive(false);
    }
}

}  // namespace
