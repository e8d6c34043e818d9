// Data that one platform module fills and another reads, kept here so that modules never depend on
// each other: input state (filled by platform/input, read by the UI and the game), CPU-side images
// and the 2D draw list (filled by the UI, drawn by the renderer), and screen facts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "math.h"

namespace bw {

// ---------------------------------------------------------------------------------------------
// Input

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom left
    Vec2 deltaPosition;  // since last frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

// Keys the game and the platform name; the input module maps SDL's keys onto these.
enum class Key : uint16_t {
    None = 0,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    L,
    F,
    H,
    P,
    M,
    R,
    N,
    C,
    G,
    Q,
    E,
    F1,
    F2,
    F11,
    F12,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    LeftShift,
    Count
};

enum class GamepadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

struct InputState {
    static constexpr int kMaxTouches = 10;
    Touch touches[kMaxTouches];
    int touchCount = 0;

    bool keyHeld[static_cast<int>(Key::Count)] = {};
    bool keyDown[static_cast<int>(Key::Count)] = {};  // went down this frame
    bool keyUp[static_cast<int>(Key::Count)] = {};    // went up this frame

    bool gamepadConnected = false;
    float gamepadLeftX = 0, gamepadLeftY = 0;               // -1..1, +y up
    float gamepadLeftTrigger = 0, gamepadRightTrigger = 0;  // 0..1
    bool padHeld[static_cast<int>(GamepadButton::Count)] = {};
    bool padDown[static_cast<int>(GamepadButton::Count)] = {};

    bool backPressed = false;  // Escape or Android's back, this frame

    // Text typed this frame (UTF-8) and the editing keys, for text input fields. The platform's text
    // input delivers text only while textInputActive, which the UI sets while a field has the focus
    // (on a phone that raises the on-screen keyboard).
    static constexpr int kMaxTypedBytes = 256;
    char typed[kMaxTypedBytes] = {};
    int typedBytes = 0;
    int backspaces = 0;  // Backspace presses this frame, key repeats included
    int caretMoves = 0;  // Right presses minus Left presses this frame, key repeats included
    bool textInputActive = false;

    // Mouse as seen by the window (the input module also reports it as touch 0).
    Vec2 mousePosition;
    bool mouseHeld = false;

    bool GetKey(Key k) const { return keyHeld[static_cast<int>(k)]; }
    bool GetKeyDown(Key k) const { return keyDown[static_cast<int>(k)]; }
    bool GetKeyUp(Key k) const { return keyUp[static_cast<int>(k)]; }
    // "Horizontal", "Vertical" (-1..1) and "Jump" (0 or 1) from keys and gamepad.
    float GetAxis(const char* name) const;
    const Touch& GetTouch(int i) const { return touches[i]; }

    // Called at the start of each frame's input phase: clears the per-frame edges.
    void beginFrame();
    // Scripted or test input.
    void pressKey(Key k);
    void releaseKey(Key k);
    // Appends typed text (whole characters only, as far as the frame's buffer holds).
    void typeText(std::string_view utf8);
};

// ---------------------------------------------------------------------------------------------
// Images and the 2D draw list

// An RGBA8 image (or a one-channel 8-bit one, such as a font's coverage page) in CPU memory; the
// renderer uploads it and re-uploads when version changes. An image that never changes once made
// may let the renderer free its pixels after the upload (keepPixels false).
// (Named Texture2D because bw::Image is the user interface's image component.)
struct Texture2D {
    int width = 0;
    int height = 0;
    int channels = 4;           // 4: RGBA8; 1: one 8-bit channel (read as red)
    std::vector<uint8_t> rgba;  // width * height * channels, rows bottom to top
    uint64_t version = 1;
    bool keepPixels = true;  // false: the pixels are dropped once uploaded (they never change)
    bool filterLinear = true;
    bool repeat = false;
    std::string name;
};
using ImagePtr = std::shared_ptr<Texture2D>;

struct Vertex2D {
    float x, y;  // screen pixels, origin bottom left
    float u, v;
    uint32_t rgba;  // packed 0xAABBGGRR; a triangle is drawn in its last corner's colour (no blends)
};

struct DrawCommand2D {
    const Texture2D* image = nullptr;  // null: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // clipW == 0: no clipping
    bool alphaTexture = false;  // image is a coverage mask (text): colour from the vertex, alpha from R
};

// What the user interface draws this frame, in order, on top of the 3D scene.
struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;
    std::vector<ImagePtr> keepAlive;  // images referenced by the commands
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        keepAlive.clear();
    }
};

inline uint32_t packColor(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Facts and hand-offs shared across the modules of one engine.
struct SharedState {
    InputState input;
    DrawList2D ui;  // filled by the UI each frame while uiDrawListWanted, drawn by the renderer
    // Someone reads `ui`: the renderer of an open window (or a test of the drawing). Headless and
    // unread, the UI keeps its layout, hit tests and transitions but writes no geometry.
    bool uiDrawListWanted = false;
    int screenWidth = 1280;  // drawable size in pixels
    int screenHeight = 720;
    float dpiScale = 1.0f;
    bool windowOpen = false;  // a real window exists (not headless)
};

}  // namespace bw
