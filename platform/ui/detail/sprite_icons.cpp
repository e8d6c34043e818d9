// The UI's sprites, drawn at start-up: sliced panels with rounded corners and gentle gradients, a
// soft shadow, and the game's icons. Icons are white with a faint top-to-bottom shading so that an
// image's colour tints them; the coin, star, heart, gift and trophy carry their own colours.
#include <cmath>

#include "sprite_painter.h"

namespace bw::ui::detail {

namespace {

// Full white leaves a tint unchanged at the top of an icon; kBottom takes it down to between 86
// and 90 percent, slightly bluish.
constexpr Color kTop{1, 1, 1, 1};
constexpr Color kBottom{0.86f, 0.87f, 0.9f, 1};
constexpr Color kGoldTop{1.0f, 0.88f, 0.34f, 1};
constexpr Color kGoldBottom{0.95f, 0.62f, 0.1f, 1};
constexpr Color kGoldDark{0.78f, 0.48f, 0.06f, 1};

// Leaves the draw function empty; withDraw() fills it in, so wrap the result before putting it in
// the list.
SpriteRecipe picture(const char* name, int w, int h, Vec4 border = {}, float ppu = 1,
                     Color fringe = {1, 1, 1, 0}) {
    return SpriteRecipe{name, w, h, border, ppu, fringe, {}};
}
SpriteRecipe withDraw(SpriteRecipe r, std::function<void(Bitmap&)> draw) {
    r.draw = std::move(draw);
    return r;
}

SpriteRecipe recipe(const char* name, int w, int h, Vec4 border, float ppu, Color fringe,
                    std::function<void(Bitmap&)> draw) {
    return SpriteRecipe{name, w, h, border, ppu, fringe, std::move(draw)};
}
// Short form for unsliced pictures: no border, one pixel per unit and a transparent white fringe.
SpriteRecipe recipe(const char* name, int w, int h, std::function<void(Bitmap&)> draw) {
    return recipe(name, w, h, {}, 1, Color{1, 1, 1, 0}, std::move(draw));
}

// A white icon (128 x 128 unless said), shaded from top to bottom.
template <class Sd>
SpriteRecipe icon(const char* name, Sd sd, int w = 128, int h = 128) {
    // sd and h are captured by value because the function runs after icon() has returned. Rows
    // count upward, so kBottom belongs to y = 0 and kTop to y = h.
    return recipe(name, w, h, [sd, h](Bitmap& b) {
        float hf = static_cast<float>(h);
        paint(b, sd, [hf](Vec2 p) { return vgrad(p.y, 0, hf, kBottom, kTop); });
    });
}

// A sliced rounded panel: gradient body, faint rim.
SpriteRecipe panel(const char* name, int size, float radius, Color top, Color bottom, float rim, float ppu) {
    // The border covers the whole corner curve plus 4 pixels, so stretching leaves the rounding
    // alone: radius 28 gives 32, and a 96 pixel panel keeps 32 in the middle to stretch.
    float b = radius + 4;
    return recipe(name, size, size, {b, b, b, b}, ppu, Color{top.r, top.g, top.b, 0}, [=](Bitmap& bm) {
        // The extra pixel leaves room for the soft edge inside the bitmap: size 96 gives a half
        // size of 47, so the body runs from 1 to 95.
        float f = static_cast<float>(size), half = f * 0.5f - 1;
        Vec2 c{f * 0.5f, f * 0.5f};
        auto body = [=](Vec2 p) { return sdRoundBox(p, c, {half, half}, radius); };
        Color rimColor{bottom.r * 0.82f, bottom.g * 0.82f, bottom.b * 0.84f, 1};
        // The rim is the whole body filled with the darker colour. The gradient then covers
        // everything but a band as wide as rim, since adding to a signed distance moves the edge
        // inward; the two calls can't be swapped.
        paint(bm, body, [=](Vec2) { return rimColor; });
        paint(
            bm, [=](Vec2 p) { return body(p) + rim; },
            [=](Vec2 p) { return vgrad(p.y, 2, f - 2, bottom, top); });
    });
}

// A raised button face: a darker lip at the bottom, a gradient face and a soft gloss on top.
SpriteRecipe buttonFace(const char* name) {
    return recipe(name, 96, 96, {30, 34, 30, 30}, 2, Color{1, 1, 1, 0}, [](Bitmap& bm) {
        const float r = 24, f = 96;
        Vec2 c{f * 0.5f, f * 0.5f};
        paint(
            bm,
            [=](Vec2 p) {
                return sdRoundBox(p, c, {f * 0.5f - 1, f * 0.5f - 1}, r);
            },
            [](Vec2) {
                return Color{0.62f, 0.63f, 0.68f, 1};
            });
        // Raised by 3 and shorter than the base: the face spans y 8 to 94 over a base from 1 to
        // 95, which leaves a lip of 7 pixels at the bottom and 1 at the top.
        auto face = [=](Vec2 p) {
            return sdRoundBox(p, {c.x, c.y + 3}, {f * 0.5f - 3, f * 0.5f - 5}, r - 2);
        };
        paint(bm, face, [=](Vec2 p) { return vgrad(p.y, 6, f - 2, Color{0.8f, 0.81f, 0.85f, 1}, kTop); });
        // The intersection keeps the gloss 4 pixels inside the face's edge while the second box
        // limits it to the upper part, from about y 52 to 90.
        auto gloss = [=](Vec2 p) {
            return meet(face(p) + 4, sdRoundBox(p, {c.x, f * 0.74f}, {f * 0.5f - 8, f * 0.2f}, r - 8));
        };
        paint(bm, gloss, [](Vec2) { return Color{1, 1, 1, 0.35f}; });
    });
}

SpriteRecipe shadow() {
    return recipe("shadow", 128, 128, {52, 52, 52, 52}, 2, Color{0, 0, 0, 0}, [](Bitmap& b) {
        const int size = 128;
        const float f = size;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // The box spans 30 to 98, leaving a margin of 30 pixels on every side for the
                // fade.
                float d = sdRoundBox(p, {f * 0.5f, f * 0.5f}, {f * 0.5f - 30, f * 0.5f - 30}, 16);
                // Smoothstep over 32 pixels: full strength 0.55 up to 6 pixels inside the box
                // edge, 0.275 at distance 10, and zero from 26 on. That is less than the margin of
                // 30, so the shadow ends before the bitmap does; a wider fade would show a cut
                // edge.
                float t = clamp01((d + 6) / 32);
                float a = 0.55f * (1 - t * t * (3 - 2 * t));
                b.over(x, y, Color{0, 0, 0, a}, 1);
            }
    });
}

// Points left in a 128 by 128 space. The shaft starts at x 54, behind the head's base at 64, so no
// seam shows; subtracting 4 from the polygon's distance grows the head and rounds its corners.
float arrowShape(Vec2 p) {
    static const Vec2 head[3] = {{20, 64}, {64, 106}, {64, 22}};
    return unite(sdPolygon(p, head, 3) - 4, sdRoundBox(p, {84, 64}, {30, 15}, 6));
}

// Cone and box overlap between x 44 and 48. The shape stays left of about x 74, which leaves the
// right side for the sound waves or the cross.
float speaker(Vec2 p) {
    static const Vec2 cone[4] = {{44, 82}, {72, 108}, {72, 20}, {44, 46}};
    return unite(sdRoundBox(p, {34, 64}, {14, 19}, 4), sdPolygon(p, cone, 4) - 2);
}

float gear(Vec2 p) {
    Vec2 c{64, 64};
    float d = sdCircle(p, c, 40);
    for (int i = 0; i < 8; ++i) {
        // Rotates the sample point instead of the tooth, so one box at the top serves for all
        // eight positions, 45 degrees apart. The tooth begins at y 94, inside the disc whose top
        // is at 104, and so joins it.
        Vec2 q = rotateAround(p, c, -45.0f * static_cast<float>(i));
        d = unite(d, sdRoundBox(q, {64, 108}, {11, 14}, 4));
    }
    // The hole comes last, after the union is complete, so that no part added earlier can fill it.
    return cut(d, sdCircle(p, c, 17));
}

}  // namespace

// Nothing is painted during this call; the recipes carry functions to be run later. Shapes are
// given in pixels with y upward, and distances are negative inside a shape.
std::vector<SpriteRecipe> uiSpriteRecipes() {
    std::vector<SpriteRecipe> out;
    // Capacity only, to avoid regrowth; it doesn't limit how many recipes can be added.
    out.reserve(48);

    // The draw function does nothing: the opaque white fringe colour supplies the whole picture.
    out.push_back(withDraw(picture("white", 8, 8, {}, 1, Color{1, 1, 1, 1}), [](Bitmap&) {}));
    out.push_back(panel("panel", 96, 28, kTop, Color{0.9f, 0.91f, 0.94f, 1}, 1.5f, 2));
    out.push_back(panel("rounded", 48, 12, kTop, Color{0.93f, 0.93f, 0.95f, 1}, 1.0f, 2));
    // With a half size of 47 and a radius of 46, the ends are almost full semicircles.
    out.push_back(panel("pill", 96, 46, kTop, Color{0.88f, 0.89f, 0.92f, 1}, 1.5f, 2));
    out.push_back(buttonFace("button"));
    out.push_back(shadow());
    out.push_back(withDraw(picture("outline", 96, 96, {32, 32, 32, 32}, 2), [](Bitmap& bm) {
        paint(
            bm,
            [](Vec2 p) {
                // The absolute value turns the filled box into its outline, and subtracting 3
                // thickens that to 3 pixels on both sides. The band therefore reaches from 1 to
                // 95, and its outer corner radius of 29 fits in the 32 pixel border.
                return std::fabs(sdRoundBox(p, {48, 48}, {44, 44}, 26)) - 3;
            },
            [](Vec2) { return kTop; });
    }));
    out.push_back(withDraw(picture("gradient", 8, 64), [](Bitmap& bm) {
        // Dividing by 63, the last row's index, makes the bottom row fully transparent and the top
        // row fully opaque.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 8; ++x) bm.over(x, y, Color{1, 1, 1, static_cast<float>(y) / 63.0f}, 1);
    }));

    out.push_back(icon("circle", [](Vec2 p) { return sdCircle(p, {64, 64}, 60); }));
    out.push_back(withDraw(picture("ring", 128, 128), [](Bitmap& bm) {
        paint(
            bm,
            [](Vec2 p) {
                // A band from radius 43 to 61, which leaves 3 pixels to the bitmap's edge.
                return std::fabs(sdCircle(p, {64, 64}, 52)) - 9;
            },
            [](Vec2) { return kTop; });
    }));
    // Half the usual size, so centre and radius are in a 64 pixel space; the size passed at the
    // end also sets the span of the shading.
    out.push_back(icon(
        "knob",
        [](Vec2 p) {
            return sdCircle(p, {32, 32}, 28);
        },
        64, 64));
    // Layers go from back to front: dark disc, gradient face, engraved ring, star. The fringe has
    // the rim's colour at zero alpha, so that filtering at the edge doesn't mix in white.
    out.push_back(withDraw(picture("coin", 128, 128, {}, 1, Color{kGoldDark.r, kGoldDark.g, kGoldDark.b, 0}),
                           [](Bitmap& bm) {
                               paint(
                                   bm,
                                   [](Vec2 p) {
                                       return sdCircle(p, {64, 64}, 60);
                                   },
                                   [](Vec2) { return kGoldDark; });
                               paint(
                                   bm,
                                   [](Vec2 p) {
                                       // Centred 2 pixels above the disc, which makes the dark rim
                                       // 9 pixels thick at the bottom and 5 at the top.
                                       return sdCircle(p, {64, 66}, 53);
                                   },
                                   [](Vec2 p) { return vgrad(p.y, 12, 118, kGoldBottom, kGoldTop); });
                               paint(
                                   bm,
                                   [](Vec2 p) {
                                       return std::fabs(sdCircle(p, {64, 66}, 41)) - 2;
                                   },
                                   [](Vec2) {
                                       return Color{0.86f, 0.56f, 0.08f, 0.8f};
                                   });
                               paint(
                                   bm,
                                   [](Vec2 p) {
                                       return sdStar(p, {64, 64}, 28, 12, 5) - 1;
                                   },
                                   [](Vec2) {
                                       return Color{1.0f, 0.95f, 0.62f, 1};
                                   });
                           }));
    out.push_back(withDraw(picture("star", 128, 128, {}, 1, Color{kGoldDark.r, kGoldDark.g, kGoldDark.b, 0}),
                           [](Bitmap& bm) {
                               // Shared by both layers below, so the inset of 5 leaves a dark rim
                               // that follows the same outline.
                               auto star = [](Vec2 p) { return sdStar(p, {64, 60}, 60, 26, 5) - 3; };
                               paint(bm, star, [](Vec2) { return kGoldDark; });
                               paint(
                                   bm, [star](Vec2 p) { return star(p) + 5; },
                                   [](Vec2 p) { return vgrad(p.y, 10, 118, kGoldBottom, kGoldTop); });
                           }));
    out.push_back(icon("star_outline", [](Vec2 p) {
        // The star is first grown by 2, then its outline becomes a band 10 pixels wide.
        return std::fabs(sdStar(p, {64, 60}, 56, 24, 5) - 2) - 5;
    }));
    out.push_back(icon("lock", [](Vec2 p) {
        // The arc takes a middle angle and a half sweep: 90 and 90 give the upper half circle,
        // ending at x 40 and 88. The two segments carry those ends down to y 56, inside the body
        // whose top is at 72.
        float shackle = sdArc(p, {64, 74}, 24, 6, 90, 90);
        shackle = unite(shackle, sdSegment(p, {40, 74}, {40, 56}, 6));
        shackle = unite(shackle, sdSegment(p, {88, 74}, {88, 56}, 6));
        float body = sdRoundBox(p, {64, 40}, {42, 32}, 9);
        // Keyhole made of a circle and a slot, cut after the union so it goes right through.
        float hole = unite(sdCircle(p, {64, 46}, 8), sdRoundBox(p, {64, 32}, {3.5f, 10}, 2));
        return cut(unite(shackle, body), hole);
    }));
    out.push_back(icon("arrow_left", [](Vec2 p) { return arrowShape(p); }));
    // Mirrors the sample point about x 64, which moves the tip from the left to the right.
    out.push_back(icon("arrow_right", [](Vec2 p) { return arrowShape({128 - p.x, p.y}); }));
    out.push_back(icon("arrow_up", [](Vec2 p) { return arrowShape({p.y, 128 - p.x}); }));
    out.push_back(icon("arrow_down", [](Vec2 p) { return arrowShape({p.y, p.x}); }));
    out.push_back(icon("play", [](Vec2 p) {
        static const Vec2 t[3] = {{42, 26}, {42, 102}, {102, 64}};
        // Growing the triangle by 7 rounds its corners; its flat side moves from x 42 to 35.
        return sdPolygon(p, t, 3) - 7;
    }));
    out.push_back(icon("pause", [](Vec2 p) {
        return unite(sdRoundBox(p, {42, 64}, {15, 46}, 7), sdRoundBox(p, {86, 64}, {15, 46}, 7));
    }));
    out.push_back(icon("settings", gear));
    out.push_back(icon("home", [](Vec2 p) {
        static const Vec2 roof[3] = {{64, 112}, {14, 64}, {114, 64}};
        // The walls reach up to y 70, past the roof's lower edge at 64, so the two overlap.
        float d = unite(sdPolygon(p, roof, 3) - 4, sdRoundBox(p, {64, 40}, {36, 30}, 4));
        d = unite(d, sdRoundBox(p, {92, 96}, {7, 16}, 2));
        // The door is cut after the chimney and walls are joined. It starts at y 9, one pixel
        // below the walls, so that it is open at the bottom.
        return cut(d, sdRoundBox(p, {64, 26}, {11, 17}, 3));
    }));
    out.push_back(icon("retry", [](Vec2 p) {
        Vec2 c{64, 64};
        // Covers 150 degrees to either side of 225, from 75 round to 375 (that is, 15), leaving a
        // gap of 60 degrees at the upper right.
        float d = sdArc(p, c, 40, 7, 225, 150);
        // The arc's starting end, 225 - 150; it must follow if the arc's angles change, or the
        // head comes loose.
        float a = 75 * kDeg2Rad;
        Vec2 e{c.x + 40 * std::cos(a), c.y + 40 * std::sin(a)};
        // t is the clockwise tangent at that end, pointing into the gap, and n points outward from
        // the centre. The head's tip lies 24 ahead along t, its base 4 behind and 20 to each side.
        Vec2 t{std::sin(a), -std::cos(a)}, n{std::cos(a), std::sin(a)};
        Vec2 head[3] = {e + t * 24, e - t * 4 + n * 20, e - t * 4 - n * 20};
        return unite(d, sdPolygon(p, head, 3) - 2);
    }));
    out.push_back(icon("next", [](Vec2 p) {
        static const Vec2 t[3] = {{30, 24}, {30, 104}, {88, 64}};
        return unite(sdPolygon(p, t, 3) - 5, sdRoundBox(p, {100, 64}, {9, 42}, 4));
    }));
    out.push_back(icon("sound_on", [](Vec2 p) {
        float d = speaker(p);
        // Both waves share a centre and open 48 degrees above and below the rightward direction;
        // the outer one reaches x 117.
        d = unite(d, sdArc(p, {72, 64}, 22, 5, 0, 48));
        return unite(d, sdArc(p, {72, 64}, 40, 5, 0, 48));
    }));
    out.push_back(icon("sound_off", [](Vec2 p) {
        float d = unite(speaker(p), sdSegment(p, {86, 48}, {116, 80}, 6));
        return unite(d, sdSegment(p, {86, 80}, {116, 48}, 6));
    }));
    out.push_back(icon("horn", [](Vec2 p) {
        static const Vec2 cone[4] = {{26, 56}, {26, 72}, {90, 104}, {90, 24}};
        float d = unite(sdPolygon(p, cone, 4) - 2, sdRoundBox(p, {98, 64}, {9, 46}, 6));
        return unite(d, sdRoundBox(p, {18, 64}, {8, 10}, 3));
    }));
    out.push_back(icon("fuel", [](Vec2 p) {
        float d = sdRoundBox(p, {58, 54}, {40, 46}, 10);
        d = unite(d, sdSegment(p, {86, 92}, {106, 114}, 7));
        // The handle's slot and the crossed strokes are cut from the finished can, so they show as
        // transparent gaps.
        d = cut(d, sdRoundBox(p, {52, 86}, {20, 6}, 4));
        return cut(d, unite(sdSegment(p, {40, 28}, {76, 64}, 3.5f), sdSegment(p, {40, 64}, {76, 28}, 3.5f)));
    }));
    out.push_back(icon(
        "bus",
        [](Vec2 p) {
            float d = sdRoundBox(p, {128, 70}, {118, 46}, 16);
            // Windows are 32 wide and 42 apart, which leaves pillars of 10 pixels between them.
            for (float x : {44.0f, 86.0f, 128.0f, 170.0f}) d = cut(d, sdRoundBox(p, {x, 84}, {16, 15}, 4));
            d = cut(d, sdRoundBox(p, {218, 82}, {20, 18}, 5));
            // Wheel arches of radius 24 are cut before wheels of radius 18 are added, leaving a
            // gap of 6 pixels. In the opposite order the cuts would erase the wheels.
            d = cut(d, sdCircle(p, {64, 26}, 24));
            d = cut(d, sdCircle(p, {192, 26}, 24));
            d = unite(d, sdCircle(p, {64, 26}, 18));
            d = unite(d, sdCircle(p, {192, 26}, 18));
            return d;
        },
        256, 128));
    out.push_back(icon("steering_wheel", [](Vec2 p) {
        Vec2 c{64, 64};
        float d = std::fabs(sdCircle(p, c, 52)) - 8;
        d = unite(d, sdCircle(p, c, 15));
        // Spokes end about 50 pixels from the centre, inside the ring's band of 44 to 60, so they
        // meet the rim without showing beyond it.
        d = unite(d, sdSegment(p, c, {14, 58}, 7));
        d = unite(d, sdSegment(p, c, {114, 58}, 7));
        return unite(d, sdSegment(p, c, {64, 14}, 7));
    }));
    out.push_back(icon("pedal_gas", [](Vec2 p) {
        float d = sdRoundBox(p, {64, 64}, {30, 58}, 10);
        // Four transparent grooves, 20 pixels apart and centred on the pedal's middle at y 62
        // while the pedal itself is centred at 64.
        for (float y : {32.0f, 52.0f, 72.0f, 92.0f}) d = cut(d, sdRoundBox(p, {64, y}, {20, 3}, 3));
        return d;
    }));
    out.push_back(icon("pedal_brake", [](Vec2 p) {
        float d = sdRoundBox(p, {64, 64}, {56, 36}, 10);
        for (float y : {48.0f, 64.0f, 80.0f}) d = cut(d, sdRoundBox(p, {64, y}, {42, 3}, 3));
        return d;
    }));
    out.push_back(icon("check", [](Vec2 p) {
        // The strokes share the point (52, 34), and their round ends of radius 11 form the corner
        // there.
        return unite(sdSegment(p, {22, 66}, {52, 34}, 11), sdSegment(p, {52, 34}, {108, 96}, 11));
    }));
    out.push_back(icon("cross", [](Vec2 p) {
        return unite(sdSegment(p, {28, 28}, {100, 100}, 11), sdSegment(p, {28, 100}, {100, 28}, 11));
    }));
    out.push_back(withDraw(picture("heart", 128, 128, {}, 1, Color{0.8f, 0.1f, 0.18f, 0}), [](Bitmap& bm) {
        auto h = [](Vec2 p) { return sdHeart(p, {64, 12}, 104); };
        paint(bm, h, [](Vec2) { return Color{0.74f, 0.08f, 0.16f, 1}; });
        // The inset of 4 leaves the darker heart below visible as a rim; the highlight comes last,
        // at 35 percent, so the gradient shows through it.
        paint(
            bm, [h](Vec2 p) { return h(p) + 4; },
            [](Vec2 p) {
                return vgrad(p.y, 14, 116, Color{0.86f, 0.14f, 0.22f, 1}, Color{1, 0.42f, 0.46f, 1});
            });
        paint(
            bm,
            [](Vec2 p) {
                return sdCircle(p, {40, 90}, 10);
            },
            [](Vec2) {
                return Color{1, 1, 1, 0.35f};
            });
    }));
    out.push_back(icon("video", [](Vec2 p) {
        static const Vec2 lens[3] = {{88, 64}, {118, 92}, {118, 36}};
        // The lens tip, grown by 3, reaches into the body, whose right edge is at x 90.
        return unite(sdRoundBox(p, {50, 64}, {40, 32}, 10), sdPolygon(p, lens, 3) - 3);
    }));
    out.push_back(icon("cart", [](Vec2 p) {
        static const Vec2 basket[4] = {{24, 100}, {114, 100}, {100, 54}, {36, 54}};
        float d = sdPolygon(p, basket, 4) - 3;
        d = unite(d, sdSegment(p, {6, 112}, {26, 100}, 5));
        // This post links the basket to the rail at y 42. The rail's underside is at 37 and the
        // wheels' tops at 35, so a narrow gap separates them.
        d = unite(d, sdSegment(p, {36, 54}, {40, 42}, 5));
        d = unite(d, sdSegment(p, {40, 42}, {102, 42}, 5));
        d = unite(d, sdCircle(p, {46, 24}, 11));
        return unite(d, sdCircle(p, {96, 24}, 11));
    }));
    out.push_back(withDraw(picture("gift", 128, 128, {}, 1, Color{0.85f, 0.16f, 0.2f, 0}), [](Bitmap& bm) {
        Color redTop{0.98f, 0.3f, 0.32f, 1}, redBottom{0.8f, 0.1f, 0.16f, 1};
        // Painted in order of depth: box, lid, ribbon, bow. The gradients of the first three span
        // their own shape's height, and the lid starts at y 74, below the box's top at 78, to hide
        // the join.
        paint(
            bm,
            [](Vec2 p) {
                return sdRoundBox(p, {64, 44}, {44, 34}, 6);
            },
            [=](Vec2 p) { return vgrad(p.y, 10, 78, redBottom, redTop); });
        paint(
            bm,
            [](Vec2 p) {
                return sdRoundBox(p, {64, 86}, {52, 12}, 5);
            },
            [=](Vec2 p) { return vgrad(p.y, 74, 98, redBottom, redTop); });
        paint(
            bm,
            [](Vec2 p) {
                return sdRoundBox(p, {64, 56}, {9, 46}, 2);
            },
            [](Vec2 p) { return vgrad(p.y, 10, 102, kGoldBottom, kGoldTop); });
        paint(
            bm,
            [](Vec2 p) {
                // Two loops with holes moved 2 pixels toward the middle, which makes the outer
                // sides of the bow thicker.
                return cut(unite(sdCircle(p, {48, 108}, 14), sdCircle(p, {80, 108}, 14)),
                           unite(sdCircle(p, {50, 108}, 6), sdCircle(p, {78, 108}, 6)));
            },
            [](Vec2) { return kGoldTop; });
    }));
    out.push_back(icon("clock", [](Vec2 p) {
        Vec2 c{64, 64};
        float d = std::fabs(sdCircle(p, c, 54)) - 6;
        // The long hand points up and the short one right, showing three o'clock; both end inside
        // the ring, whose inner radius is 48.
        d = unite(d, sdSegment(p, c, {64, 100}, 5));
        d = unite(d, sdSegment(p, c, {90, 64}, 5));
        for (int i = 0; i < 4; ++i) {
            // One tick at the top serves for all four quarters by turning the sample point in
            // steps of 90 degrees.
            Vec2 q = rotateAround(p, c, 90.0f * static_cast<float>(i));
            d = unite(d, sdSegment(q, {64, 104}, {64, 98}, 4));
        }
        return unite(d, sdCircle(p, c, 8));
    }));
    out.push_back(withDraw(
        picture("trophy", 128, 128, {}, 1, Color{kGoldDark.r, kGoldDark.g, kGoldDark.b, 0}), [](Bitmap& bm) {
            // Cup, handles, stem and foot form a single distance, so the dark rim follows the
            // joint outline instead of the seams between parts.
            auto shape = [](Vec2 p) {
                static const Vec2 cup[5] = {{30, 112}, {98, 112}, {90, 76}, {64, 58}, {38, 76}};
                float d = sdPolygon(p, cup, 5) - 3;
                d = unite(d, sdArc(p, {30, 90}, 16, 4, 180, 95));
                d = unite(d, sdArc(p, {98, 90}, 16, 4, 0, 95));
                d = unite(d, sdRoundBox(p, {64, 44}, {7, 16}, 2));
                return unite(d, sdRoundBox(p, {64, 20}, {30, 9}, 4));
            };
            paint(bm, shape, [](Vec2) { return kGoldDark; });
            paint(
                bm, [shape](Vec2 p) { return shape(p) + 3; },
                [](Vec2 p) { return vgrad(p.y, 10, 114, kGoldBottom, kGoldTop); });
        }));
    return out;
}

}  // namespace bw::ui::detail
