// The user interface: canvases of rect-transformed elements (text labels, images with sprites and
// fills, raw images), the controls (buttons, toggles, sliders, scroll bars, scroll views, dropdowns),
// text input fields, canvas groups, pointer-down and pointer-up notifications and a toast overlay.
//
// Each frame, in the input phase, the UI system hit-tests the touches of engine.input() (reverse
// draw order) and dispatches them, laying out every active canvas first when there are touches or
// pointers down, objects went, canvases changed or the screen changed size (otherwise the layout
// made at the end of the last frame holds). After the late hooks it lays out again when anything the
// layout reads changed since the last one (a watched transform, object or component: see
// Transform::setTreeWatched; an element's RectTransform, canvas group, mask or pressed state; a canvas;
// the screen), otherwise the last layout holds and costs nothing; then, while
// engine.shared().uiDrawListWanted (a window's renderer, or a test that reads the drawing), fills
// engine.shared().ui, the 2D draw list the renderer draws. Each graphic keeps the vertices it wrote
// and builds them again only when its text, sprite, colour, fill, rectangle or place on the screen
// changes; other frames copy them. Headless and unread, no geometry is written.
//
// Units: canvas units are the reference resolution's pixels (1280 x 720 unless a canvas says
// otherwise); a canvas scales them to the screen. World positions of UI objects (what tweens move)
// are canvas units divided by the canvas's pixelsPerUnit, origin at the canvas's bottom left.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace bw {

class UISystem;
class Canvas;
class RectTransform;
class Graphic;
class Selectable;
class ScrollRect;
class Scrollbar;
class Text;
class Image;
class InputField;

namespace ui::detail {
class MeshBuilder;
struct TextCache;
struct UiFrame;
struct UiNode;
}  // namespace ui::detail

// ---------------------------------------------------------------------------------------------
// Geometry

// An axis-aligned rectangle: x, y is its bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // False when the map squashes the plane to a line or a point (a zero scale).
    bool inverse(Affine2& out) const;
    constexpr bool operator==(const Affine2&) const = default;
    static constexpr Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
};

// ---------------------------------------------------------------------------------------------
// Sprites: drawn by the UI itself into one atlas, looked up by name.

struct Sprite {
    std::string name;
    ImagePtr texture;         // the atlas (or an image of its own)
    Rect uv;                  // in the texture, 0..1, origin bottom left
    Vec2 pixelSize;           // size in texture pixels
    Vec4 border;              // slicing border in texture pixels: left, bottom, right, top
    float pixelsPerUnit = 1;  // texture pixels per canvas unit (2: drawn at half its pixel size)
    Vec2 nativeSize() const { return pixelSize / pixelsPerUnit; }  // canvas units
};

// The atlas is laid out on first use and read from the file the build baked it into (every sprite
// painted; a window's renderer frees the pixels once uploaded). Without that file, or when it was
// made for other sprites, each sprite is painted into the atlas the first time it is looked up (the
// atlas's version goes up, so the renderer uploads it again).
class SpriteLibrary {
public:
    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Paints every sprite and writes the atlas to the file (what tools/ui_sprites does for the
    // build); false when it cannot be written.
    static bool bake(const std::string& file);
    // The baked atlas a library reads: the environment's BW_UI_SPRITES, else the build's file.
    static std::string defaultBakedFile();
    // Before first use: read the atlas from this file instead ("" paints every sprite on first use).
    void setBakedFile(std::string file) { bakedFile_ = std::move(file); }
    // Whether the atlas came from the baked file (known once the library has been used).
    bool fromBakedFile() const { return fromBaked_; }
    // Asked when the atlas is first laid out: false leaves a usable baked file's pixels unread (no
    // renderer will upload them: a headless run); the atlas then has its size and no pixels. Unset,
    // the pixels are read.
    void setPixelsWanted(std::function<bool()> wanted) { pixelsWanted_ = std::move(wanted); }

    // Null when there is no sprite of that name.
    const Sprite* find(std::string_view name);
    const Sprite& white();  // plain white, for images without a sprite
    // Adds (or replaces) a sprite that uses an image of its own, e.g. a picture loaded from a file.
    const Sprite& add(std::string name, ImagePtr texture, Vec4 border = {}, float pixelsPerUnit = 1);
    const ImagePtr& atlas();
    std::vector<std::string> names();

private:
    struct Plan;
    void generate();
    void paint(size_t recipe);
    std::vector<std::unique_ptr<Sprite>> sprites_;
    std::vector<int> recipeOf_;  // per sprite: the recipe that paints it, -1 for added ones
    std::unique_ptr<Plan> plan_;
    ImagePtr atlas_;
    const Sprite* white_ = nullptr;
    std::string bakedFile_;
    std::function<bool()> pixelsWanted_;
    bool generated_ = false;
    bool fromBaked_ = false;
};

// ---------------------------------------------------------------------------------------------
// Base of the UI's own components.

class UIComponent : public Component {
public:
    // The RectTransform of this object; one is added when it has none.
    RectTransform* rectTransform() const;
};

// ---------------------------------------------------------------------------------------------
// Canvas: the root of a tree of UI elements, laid out over the whole screen.

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public UIComponent {
public:
    int sortOrder = 0;  // canvases draw in ascending order; equal orders in the order they were enabled
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};  // canvas units that the screen shows (ScaleWithScreenSize)
    float matchWidthOrHeight = 0.5f;      // 0 scales with the width, 1 with the height, between: blend
    float scaleFactor = 1;                // screen pixels per canvas unit (ConstantPixelSize)
    float pixelsPerUnit = 1;              // canvas units per world unit

    // As of the last layout: screen pixels per canvas unit, and the canvas's size in canvas units.
    float screenScale() const { return screenScale_; }
    Vec2 size() const { return size_; }

    void OnEnable() override;
    void OnDisable() override;
    static void fields(Fields<Canvas>& f);

private:
    friend class UISystem;
    friend struct ui::detail::UiFrame;
    float screenScale_ = 1;
    Vec2 size_{1280, 720};
    uint64_t enableOrder_ = 0;
};

// ---------------------------------------------------------------------------------------------
// RectTransform: where an element sits in its parent's rectangle.
//
// The pivot's place is anchoredPosition from the anchor reference point (the anchors' corners
// blended by the pivot); the size is the anchors' span plus sizeDelta. The UI writes the result into
// the object's Transform at every layout; moving the Transform (a tween) moves anchoredPosition with
// it. Rotation and scale come from the Transform.

class RectTransform : public UIComponent {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // fraction of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};  // fraction of the parent's rectangle
    Vec2 pivot{0.5f, 0.5f};      // fraction of the own rectangle
    Vec2 anchoredPosition;       // canvas units
    Vec2 sizeDelta{100, 100};    // canvas units

    // The rectangle in the element's own space (canvas units, the pivot at the origin), as of the
    // last layout.
    Rect rect() const { return rect_; }
    // Corners in screen pixels (bottom left, top left, top right, bottom right), as of the last layout.
    void GetScreenCorners(Vec2 out[4]) const;
    // The screen-pixel bounding box of the element, as of the last layout.
    Rect screenRect() const;
    // From the element's own space to screen pixels, as of the last layout.
    const Affine2& toScreen() const { return toScreen_; }
    bool laidOut() const { return laidOut_; }

    // Edges relative to the anchors' corners (canvas units).
    Vec2 offsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
    Vec2 offsetMax() const {
        return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
    }
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Fills the parent (anchors 0..1, no offsets).
    void stretch();
    void setSize(Vec2 size);  // sizeDelta such that the rectangle has this size under the current anchors

    static void fields(Fields<RectTransform>& f);

private:
    friend class UISystem;
    friend class ScrollRect;
    friend struct ui::detail::UiFrame;
    // Sets the Transform's local position from the parent's rectangle. True when the anchored
    // position followed a move of the Transform (the next placement may round it differently).
    bool place(const Rect& parentRect);
    bool partsStale() const;
    void findParts();

    Rect rect_;
    Affine2 toScreen_;
    bool laidOut_ = false;
    bool placed_ = false;
    Vec2 placedAnchored_;  // anchoredPosition as last written into the Transform
    Vec3 placedLocal_;     // the Transform's local position as last written
    Vec2 anchorRef_;       // the anchor reference point in the parent's space, canvas units

    // The UI components on the same object, found again when the object's components change.
    size_t partsFor_ = static_cast<size_t>(-1);
    Ref<Graphic> graphic_;
    Ref<Selectable> selectable_;
    Ref<ScrollRect> scroll_;
    Ref<Component> group_;  // CanvasGroup
    Ref<Component> mask_;   // Mask
    bool foreign_ = false;  // carries a component that is not the UI's own
    uint8_t partsHad_ = 0;  // which of the references above were set when found
};

// ---------------------------------------------------------------------------------------------
// CanvasGroup: alpha, interactability and pointer blocking for a whole subtree.

class CanvasGroup : public UIComponent {
public:
    float alpha = 1;             // 0..1, multiplies down the tree
    bool interactable = true;    // false: controls below are not interactable
    bool blocksRaycasts = true;  // false: nothing below takes pointer hits
    bool ignoreParentGroups = false;
    static void fields(Fields<CanvasGroup>& f);
};

// Mask: clips the drawing and the pointer hits of its children to its rectangle (a scroll view's
// viewport). The element's own graphic is drawn when showMaskGraphic.
class Mask : public UIComponent {
public:
    bool showMaskGraphic = true;
    static void fields(Fields<Mask>& f);
};

// ---------------------------------------------------------------------------------------------
// Graphics

class Graphic : public UIComponent {
public:
    Color color;                // tint, multiplied with the sprite or the text
    bool raycastTarget = true;  // takes pointer hits

    void setAlpha(float a) { color.a = a; }
    float alpha() const { return color.a; }
    static void fields(Fields<Graphic>& f);  // the fields every graphic has

    // Emits the element's geometry in its own space; the builder maps it to the screen.
    virtual void populate(ui::detail::MeshBuilder& out, const Rect& rect, UISystem& ui) = 0;

protected:
    // True when populate would emit what it emitted last time for the same rectangle, screen map and
    // colours (the graphic's own state is unchanged). False makes the UI build the geometry again.
    virtual bool sameShape(const Rect& rect, UISystem& ui) = 0;
    // Work a frame does even when nobody draws (a missing sprite is reported headless too).
    virtual void undrawn(UISystem&) {}

private:
    friend struct ui::detail::UiFrame;
    Color transitionTint_{1, 1, 1, 1};  // a control's colour transition, multiplied in at drawing

    // The geometry written last, in screen pixels with its colours packed, and what it was made for.
    struct Built {
        bool valid = false;
        bool hasImage = false;  // populate chose an image (it wrote a command)
        bool alphaTexture = false;
        ImagePtr image;
        Affine2 toScreen;
        Rect rect;
        Color multiplier;
        Color color;
        std::vector<Vertex2D> vertices;
        std::vector<uint32_t> indices;  // from the first of its vertices
    };
    Built built_;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

class Image : public Graphic {
public:
    std::string sprite;                  // sprite name; empty: plain colour
    ImageType type = ImageType::Simple;  // "imageType" in content files ("type" names the class there)
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;                 // where the fill starts (see above)
    float fillAmount = 1;               // 0..1 of the element shown (Filled)
    bool fillClockwise = true;          // Radial360
    bool fillCenter = true;             // Sliced: draw the middle
    bool preserveAspect = false;        // Simple and Filled: keep the sprite's proportions
    float pixelsPerUnitMultiplier = 1;  // Sliced: larger values give thinner borders

    // Sizes the element to the sprite's native size.
    void SetNativeSize();
    void populate(ui::detail::MeshBuilder& out, const Rect& rect, UISystem& ui) override;
    static void fields(Fields<Image>& f);

protected:
    bool sameShape(const Rect& rect, UISystem& ui) override;
    void undrawn(UISystem& ui) override {
        // A sprite that is missing is reported once its name is set; plain colour has nothing to report.
        if (!sprite.empty() && !(resolved_ && resolvedName_ == sprite)) resolve(ui);
    }

private:
    // What the geometry was last built from.
    struct Shape {
        const Sprite* sprite = nullptr;
        const Texture2D* texture = nullptr;
        Rect uv;
        Vec4 border;
        float spritePixelsPerUnit = 1;
        ImageType type = ImageType::Simple;
        FillMethod fillMethod = FillMethod::Radial360;
        int fillOrigin = 0;
        float fillAmount = 1;
        bool fillClockwise = true;
        bool fillCenter = true;
        bool preserveAspect = false;
        float pixelsPerUnitMultiplier = 1;
        bool operator==(const Shape&) const = default;
    };
    Shape shapeNow(const Sprite* sp) const;
    const Sprite* resolve(UISystem& ui);
    std::string resolvedName_;
    const Sprite* resolved_ = nullptr;
    bool warned_ = false;
    Shape shape_;
};

// RawImage: a texture of its own (a video frame, a picture), not from the sprite atlas.
class RawImage : public Graphic {
public:
    ImagePtr texture;         // null: plain colour
    Vec4 uvRect{0, 0, 1, 1};  // part of the texture shown: x, y, width, height, 0..1
    void populate(ui::detail::MeshBuilder& out, const Rect& rect, UISystem& ui) override;
    static void fields(Fields<RawImage>& f);

protected:
    bool sameShape(const Rect& rect, UISystem& ui) override;

private:
    const Texture2D* builtTexture_ = nullptr;
    Vec4 builtUv_;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A text label. Its text is UTF-8; setText copies into a buffer reserved up front, and the layout is
// worked out again only when the text, the size or the style changes, so a label that changes every
// frame does not allocate.
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    int fontSize = 14;  // canvas units (the em size)
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;  // Truncate drops lines that do not fit
    float lineSpacing = 1;                                           // multiple of the font's line height
    bool resizeTextForBestFit = false;                               // largest size in [min, max] that fits
    int resizeTextMinSize = 10;                                      // canvas units
    int resizeTextMaxSize = 40;                                      // canvas units

    const std::string& text() const { return text_; }
    void setText(std::string_view s);
    // The decimal text of a number, without allocating.
    void setNumber(long long n);

    // Measures with the current text and style (lays out when needed).
    int lineCount();
    float preferredWidth();                 // canvas units: the widest line without wrapping
    float preferredHeight();                // canvas units: the lines as wrapped in the current width
    float preferredHeightFor(float width);  // canvas units: the lines as wrapped in that width
    int shownFontSize();                    // the size used (best fit may choose a smaller one)
    int glyphCount();                       // glyphs drawn (spaces and line breaks excluded)
    // Where glyph i (in drawing order) sits, in the element's own space (canvas units).
    Rect glyphRect(int i);
    // For one-line text: from the rectangle's left edge to the pen after the first `bytes` bytes of
    // the text as laid out (alignment included), in canvas units. Where a caret goes.
    float caretOffset(size_t bytes);

    void populate(ui::detail::MeshBuilder& out, const Rect& rect, UISystem& ui) override;
    static void fields(Fields<Text>& f);

protected:
    bool sameShape(const Rect& rect, UISystem& ui) override;
    void undrawn(UISystem& ui) override;  // loads the fonts, so a missing one is reported headless too

private:
    int pageFor(float screenScale) const;
    void ensureLayout(UISystem& ui, Vec2 size, int pagePixels);
    uint64_t builtLayout_ = 0;  // the layout's generation the geometry was built from
    int builtPage_ = 0;
    void ensureCurrent();  // laid out for the rectangle of the last layout
    std::string text_;
    std::unique_ptr<ui::detail::TextCache> cache_;
};

// ---------------------------------------------------------------------------------------------
// Controls

enum class Transition { None, ColorTint, Scale };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // s, real time
    static void fields(Fields<ColorBlock>& f);
};

// Base of the controls: interactability, the press state and its visual transition.
class Selectable : public UIComponent {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    float pressedScale = 0.92f;  // Scale transition: drawn size while pressed
    Ref<Graphic> targetGraphic;  // tinted by the transition; the Graphic on this object when unset

    // Its own flag and those of the canvas groups above it.
    bool IsInteractable();
    bool isPressed() const { return pressCount_ > 0; }
    bool isHighlighted() const { return hovered_; }

    void Awake() override;
    static void fields(Fields<Selectable>& f);

protected:
    friend class UISystem;
    friend struct ui::detail::UiFrame;
    // Called by the UI system, after the pointer notifications of the object.
    virtual void pointerDown(Vec2 screenPos, const RectTransform& rt);
    virtual void pointerDrag(Vec2 screenPos, const RectTransform& rt);
    virtual void pointerUp(bool inside);
    virtual void click() {}
    virtual bool draggable() const { return false; }
    // Places the control's parts (fill, handle) before its children are laid out.
    virtual void layoutParts() {}
    // The tint the transition shows now; advances the fade by dt seconds.
    Color tint(float dt, bool groupsAllow);

    int pressCount_ = 0;
    bool hovered_ = false;
    Color shownTint_{1, 1, 1, 1};
    bool tintStarted_ = false;
};

class Button : public Selectable {
public:
    Event onClick;  // fires on pointer up inside after a pointer down on the button
    // Clicks the button from code when it is interactable.
    void Press();
    static void fields(Fields<Button>& f);

protected:
    void click() override { Press(); }
};

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;  // the check mark, shown while on
    Event onValueChanged;  // methods taking a bool get the new state

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void Start() override;
    static void fields(Fields<Toggle>& f);

protected:
    void click() override;

private:
    void showGraphic();
    bool isOn_ = true;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event onValueChanged;  // methods taking a float get the new value

    // Always within [min, max] (and whole when wholeNumbers).
    float value() const { return clampValue(value_); }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);
    static void fields(Fields<Slider>& f);

protected:
    friend class UISystem;
    friend struct ui::detail::UiFrame;
    void pointerDown(Vec2 screenPos, const RectTransform& rt) override;
    void pointerDrag(Vec2 screenPos, const RectTransform& rt) override;
    bool draggable() const override { return true; }
    // Moves the fill and the handle to the value (each layout).
    void layoutParts() override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    float valueAt(Vec2 screenPos, const RectTransform& rt) const;
    float value_ = 0;
};

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    float size = 0.2f;      // handle length as a fraction of the track, 0..1
    int numberOfSteps = 0;  // 0: continuous
    Event onValueChanged;   // methods taking a float get the new value

    float value() const { return value_; }
    void setValue(float v);  // 0..1
    void SetValueWithoutNotify(float v);
    static void fields(Fields<Scrollbar>& f);

protected:
    friend class UISystem;
    friend class ScrollRect;
    friend struct ui::detail::UiFrame;
    void pointerDown(Vec2 screenPos, const RectTransform& rt) override;
    void pointerDrag(Vec2 screenPos, const RectTransform& rt) override;
    bool draggable() const override { return true; }
    void layoutParts() override;

private:
    void set(float v, bool notify);
    float along(Vec2 screenPos, const RectTransform& rt) const;  // 0..1 along the track
    float value_ = 0;
    float grabOffset_ = 0;    // where on the handle the drag took it, as a fraction of the track
    Ref<ScrollRect> driven_;  // the scroll view this bar scrolls
};

enum class MovementType { Unrestricted, Elastic, Clamped };

// A scroll view: content dragged inside a viewport, with inertia and an elastic edge.
class ScrollRect : public UIComponent {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when unset
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // s to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event onValueChanged;  // methods taking a float get the horizontal position

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    Vec2 normalizedPosition();
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);
    Vec2 velocity() const { return velocity_; }  // canvas units per second
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    void OnEnable() override;
    void LateUpdate() override;
    static void fields(Fields<ScrollRect>& f);

protected:
    friend class UISystem;
    friend class Scrollbar;
    friend struct ui::detail::UiFrame;
    void beginDrag(Vec2 screenPos);
    void drag(Vec2 screenPos);
    void endDrag();
    // Keeps the scroll bars in step with the content (each layout).
    void syncBars();

private:
    RectTransform* view();
    bool bounds(Rect& viewR, Rect& contentR);  // both in the viewport's space
    Vec2 toView(Vec2 screenPos);
    Vec2 overshoot(Vec2 contentPos);  // how far the content sits beyond its limits
    void moveContentTo(Vec2 anchored);
    void setAxis(int axis, float normalized);
    void scrollbarChanged(const Scrollbar* bar, float value);

    bool dragging_ = false;
    Vec2 dragStartPointer_;  // viewport space
    Vec2 dragStartContent_;  // content anchoredPosition
    Vec2 velocity_;
    Vec2 lastContent_;
    double lastDragTime_ = 0;
    Vec2 lastNotified_{-1, -1};
};

// A dropdown: shows the chosen option and opens a list of all options when clicked.
class Dropdown : public Selectable {
public:
    Ref<Text> captionText;  // shows the chosen option
    std::vector<std::string> options;
    Event onValueChanged;  // methods taking an int get the new index
    float itemHeight = 0;  // canvas units; 0: the dropdown's own height
    Color listColor{1, 1, 1, 1};
    Color itemTextColor{0.15f, 0.15f, 0.18f, 1};
    Color selectedItemColor{0.85f, 0.92f, 1.0f, 1};

    int value() const { return value_; }
    void setValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    void Show();
    void Hide();
    bool isExpanded() const;
    // The list's item for option i while it is open (for scripts and tests), else null.
    SceneObject* item(int i) const;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void fields(Fields<Dropdown>& f);

protected:
    void click() override;

private:
    friend class DropdownItem;
    void choose(int i);
    int value_ = 0;
    Ref<SceneObject> list_;  // the open list's root (a canvas of its own)
    std::vector<Ref<SceneObject>> items_;
};

// A one-line text input field. A tap gives it the focus: the platform's text input starts (on a phone
// that raises the on-screen keyboard), typed text goes in at the caret, Backspace deletes the character
// before the caret, Left and Right move it, Return ends the editing; a press anywhere else takes the
// focus away. The text is UTF-8; characterLimit counts characters (code points), and control
// characters and malformed bytes are never taken in.
class InputField : public Selectable {
public:
    Ref<Text> textComponent;   // shows the text; the caret is drawn inside its rectangle
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // characters; 0: no limit
    Color caretColor{0.1f, 0.1f, 0.12f, 1};
    float caretWidth = 2;          // canvas units
    float caretBlinkRate = 0.85f;  // blinks per second (real time); 0: always shown
    Event onValueChanged;          // the text changed (typing or setText)
    Event onEndEdit;               // Return ended the editing

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit, control characters and malformed bytes dropped) and
    // puts the caret at its end.
    void setText(std::string_view s);
    void SetTextWithoutNotify(std::string_view s);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    size_t caretPosition() const;  // characters before the caret
    // Characters in the text.
    size_t length() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void fields(Fields<InputField>& f);

protected:
    void click() override { ActivateInputField(); }

private:
    // Inserts what can be taken of s at the caret; true when anything went in.
    bool insert(std::string_view s);
    void refresh(bool changed);
    void placeCaret();
    std::string text_;
    size_t caret_ = 0;  // bytes before the caret
    bool focused_ = false;
    double focusTime_ = 0;  // real time the focus came, for the blink
    Ref<Image> caretImage_;
};

// An entry of an open dropdown list (made by the dropdown).
class DropdownItem : public Selectable {
public:
    Ref<Dropdown> owner;
    int index = 0;

protected:
    void click() override;
};

// Closes an open dropdown list when the player taps beside it (made by the dropdown).
class DropdownBlocker : public Selectable {
public:
    Ref<Dropdown> owner;

protected:
    void click() override;
};

// ---------------------------------------------------------------------------------------------
// The system

struct UIOptions {
    std::string regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    float dragThreshold = 10;  // screen pixels (times the screen's dpi scale) before a press becomes a drag
};

class UISystem : public System {
public:
    explicit UISystem(Engine& engine, UIOptions options = {});
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The engine's UI system, added on first use.
    static UISystem& of(Engine& engine);
    Engine& engine() const { return engine_; }

    void input(Engine&) override;
    void afterLate(Engine&) override;
    void sceneUnloading(Engine&) override;
    void objectDestroyed(SceneObject&) override;
    void componentDestroyed(Component&) override;

    // Lays out every active canvas now (the system does it in the input phase and after the late
    // hooks; code that has just built or moved elements may want the rectangles at once).
    void layoutNow();

    // --- Scripted and test input ----------------------------------------------------------------
    static constexpr int kScriptPointer = 1000;  // pointer id of scripted presses
    // Pointer down and up at the middle of the element, now. Returns "" when done, otherwise why it
    // was refused: the target is missing, inactive, not on an active canvas, not interactable, or
    // covered by another element at that point.
    std::string tap(SceneObject* target);
    // A pointer at a screen position (pixels, origin bottom left), now. pointerDown returns an error
    // when nothing there takes pointer hits; pointerMove and pointerUp when the pointer is not down.
    std::string pointerDown(Vec2 screenPos, int pointerId = kScriptPointer);
    std::string pointerMove(Vec2 screenPos, int pointerId = kScriptPointer);
    std::string pointerUp(Vec2 screenPos, int pointerId = kScriptPointer);
    // The object whose graphic is hit first at the point, and the object a press there goes to.
    SceneObject* hitAt(Vec2 screenPos);
    SceneObject* pressTargetAt(Vec2 screenPos);
    // The screen-pixel point at the middle of an element (false when it is not laid out).
    bool centerOf(SceneObject* element, Vec2& out);

    // --- Toast: a rounded dark label near the bottom of the screen that fades in and out -----------
    // The default duration is Android's long toast.
    void showToast(std::string_view text, float seconds = 3.5f);
    bool toastVisible() const;
    float toastAlpha() const;  // 0..1 as of the last frame
    const std::string& toastText() const;

    // --- Resources ------------------------------------------------------------------------------
    SpriteLibrary& sprites() { return sprites_; }
    const UIOptions& options() const { return options_; }

    // --- Statistics of the last frame -------------------------------------------------------------
    int nodeCount() const;         // elements laid out
    int drawnGraphics() const;     // graphics drawn
    int builtGraphics() const;     // graphics whose geometry was built again (the others were copied)
    uint64_t layoutCount() const;  // layouts made since the system started

    // Internals shared with the components (canvas registry, fonts, frame state).
    ui::detail::UiFrame& frame() { return *frame_; }

private:
    friend class Canvas;
    Engine& engine_;
    UIOptions options_;
    SpriteLibrary sprites_;
    std::unique_ptr<ui::detail::UiFrame> frame_;
};

// Registers the UI's component classes by name for content files.
void registerUiTypes(ComponentRegistry& registry);

}  // namespace bw
