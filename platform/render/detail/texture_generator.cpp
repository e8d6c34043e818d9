/*
 * Paints every texture texel by texel on the CPU from hashed noise and simple shapes, with no
 * image files and no stored state, so equal arguments give equal bytes. A painter passes a lambda
 * to fill, which walks the tile, hands over texel indices and 0..1 coordinates, and packs the
 * returned colour and alpha into RGBA8. Tiles repeat because noise wraps its lattice and every
 * wave or band runs a whole number of times across the tile. A new painter has to keep both
 * properties.
 */
#include "texture_generator.h"

#include <algorithm>
#include <cmath>

namespace bw::render::detail {

namespace {

constexpr int N = kTextureSize;

// Mixes in unsigned arithmetic, where overflow wraps by definition, so the result is the same on
// every platform and negative coordinates are allowed.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float rnd(int x, int y, uint32_t seed) {
    // The low 24 bits fit a float exactly, and dividing by the largest of them gives 0 to 1 with
    // both ends included.
    return static_cast<float>(hash(x, y, seed) & 0xffffff) / 16777215.0f;
}

// Value noise on a lattice of `cells` per tile side, wrapping so the tile repeats.
float noise(float u, float v, int cells, uint32_t seed) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The second modulo handles negative indices, for which % gives a negative result: with 4
    // cells, 4 wraps to 0 and -1 wraps to 3. Without the wrap the right and top edges would not
    // meet the left and bottom ones.
    auto w = [cells](int i) { return ((i % cells) + cells) % cells; };
    // Smoothed weights have zero slope at the lattice points, which hides the creases that plain
    // linear blending would show.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = rnd(w(x0), w(y0), seed), b = rnd(w(x0 + 1), w(y0), seed);
    float c = rnd(w(x0), w(y0 + 1), seed), d = rnd(w(x0 + 1), w(y0 + 1), seed);
    return lerp(lerp(a, b, sx), lerp(c, d, sx), sy);
}

// Sums octaves of noise, each with twice the cells and half the weight of the one before. Dividing
// by the total weight (0.9375 for four octaves) keeps the result in 0..1. Cell counts stay whole,
// so each octave still wraps; octaves must be at least 1, or the division is 0 by 0.
float fbm(float u, float v, int cells, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // A different seed per octave keeps the finer lattice from repeating the values of the
        // coarser one.
        sum += amp * noise(u, v, cells << o, seed + static_cast<uint32_t>(o) * 17u);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

struct Rgb {
    float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)}; }
Rgb scaled(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }

// Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 128, and 1.0 gives 255.5, which
// is cut to 255.
uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

template <class F>
TextureData fill(F&& texel) {
    TextureData t;
    t.width = t.height = N;
    t.rgba.resize(static_cast<size_t>(N * N * 4));
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Sampling at texel centres keeps u and v strictly between 0 and 1 (0.00195 to 0.998),
            // so int(u * 4) in a painter cannot reach 4.
            float u = (static_cast<float>(x) + 0.5f) / N, v = (static_cast<float>(y) + 0.5f) / N;
            // Texels are opaque unless the painter writes to this reference.
            float a = 1;
            Rgb c = texel(x, y, u, v, a);
            uint8_t* p = &t.rgba[static_cast<size_t>((y * N + x) * 4)];
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(a);
        }
    return t;
}

// The edges must differ, as their distance is the divisor.
float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

TextureData asphalt() {
    return fill([](int x, int y, float u, float v, float&) {
        float n = fbm(u, v, 8, 4, 11);
        // Grain is independent from texel to texel, so it has no pattern that could break at the
        // tile's edge.
        float grain = rnd(x, y, 12);
        float tone = 0.30f + 0.12f * n + 0.06f * (grain - 0.5f);
        if (grain > 0.985f) tone += 0.18f;  // light stones
        if (grain < 0.01f) tone -= 0.10f;   // dark pits
        return Rgb{tone, tone, tone * 1.04f};
    });
}

TextureData grass() {
    return fill([](int x, int y, float u, float v, float&) {
        float n = fbm(u, v, 6, 4, 21);
        // Dividing y by 4 gives rows 0 to 3 the same value, so each streak is one texel wide and
        // four tall.
        float blades = rnd(x, y / 4, 22);  // short vertical streaks
        Rgb dark{0.24f, 0.45f, 0.14f}, light{0.42f, 0.66f, 0.22f}, dry{0.55f, 0.62f, 0.26f};
        Rgb c = mix(dark, light, n);
        // Dry patches appear only where a second, separately seeded noise exceeds 0.62, and never
        // take more than 35 percent of the colour.
        c = mix(c, dry, smoothstep(0.62f, 0.8f, fbm(u, v, 4, 3, 23)) * 0.35f);
        return scaled(c, 0.88f + 0.24f * blades);
    });
}

TextureData water() {
    return fill([](int, int, float u, float v, float&) {
        float n = fbm(u, v, 4, 3, 31);
        // Two crossing swells bent by the noise; their crests are soft, thin highlights.
        float w = 0.5f * std::sin((v * 8 + n * 2.0f) * 2 * kPi) +
                  0.5f * std::sin((u * 6 - v * 3 + n * 1.5f) * 2 * kPi);
        float crest = smoothstep(0.55f, 0.95f, w);
        Rgb deep{0.08f, 0.32f, 0.50f}, shallow{0.16f, 0.50f, 0.66f};
        Rgb c = mix(deep, shallow, n * 0.8f + 0.2f * (w * 0.5f + 0.5f));
        return mix(c, Rgb{0.70f, 0.88f, 0.96f}, crest * 0.4f);
    });
}

TextureData stripes() {
    // Diagonal hazard bands, four per tile so the tile repeats.
    return fill([](int x, int y, float u, float v, float&) {
        // Stepping one tile along u or v adds exactly 4, which fmod removes, so the bands continue
        // across the edge.
        float t = std::fmod((u + v) * 4.0f, 1.0f);
        // Dark at t = 0.25, bright at 0.75, and back to dark as t reaches 1, where it meets the
        // next band's start at 0.
        float band = smoothstep(0.47f, 0.5f, t) - smoothstep(0.97f, 1.0f, t);
        float wear = 0.06f * (rnd(x, y, 41) - 0.5f);
        float tone = lerp(0.12f, 0.95f, band) + wear;
        return Rgb{tone, tone, tone};
    });
}

TextureData arrows() {
    // Two chevrons per tile pointing along +u, bright on a dim, half-transparent ground.
    return fill([](int, int, float u, float v, float& a) {
        float cu = std::fmod(u * 2.0f, 1.0f);
        // The edge lies at cu = 0.75 on the centre line but at 0.48 when v is 0.3 off it, so the
        // arms sweep back and the tip points along +u. The distance grows towards smaller cu, and
        // the next line keeps a strip about 0.18 thick.
        float d = (0.75f - cu) - std::fabs(v - 0.5f) * 0.9f;  // 0 on the chevron's leading edge
        float inside = smoothstep(-0.01f, 0.01f, d) * (1 - smoothstep(0.17f, 0.19f, d));
        // Cuts the arms off before the tile's top and bottom, so only plain ground meets there.
        inside *= 1 - smoothstep(0.36f, 0.4f, std::fabs(v - 0.5f));
        a = lerp(0.35f, 1.0f, inside);
        float tone = lerp(0.16f, 1.0f, inside);
        return Rgb{tone, tone, tone};
    });
}

TextureData checker() {
    return fill([](int x, int y, float, float, float&) {
        // Squares are 64 texels wide: x = 63 falls in column 0 and x = 64 in column 1. Four per
        // side is even, so the colours still alternate between neighbouring tiles.
        bool on = ((x / (N / 4)) + (y / (N / 4))) % 2 == 0;
        float tone = on ? 0.94f : 0.12f;
        tone += 0.03f * (rnd(x, y, 51) - 0.5f);
        return Rgb{tone, tone, tone};
    });
}

TextureData windows() {
    // A facade: four by four windows with frames and sills on a plastered wall.
    return fill([](int x, int y, float u, float v, float&) {
        float cu = std::fmod(u * 4.0f, 1.0f), cv = std::fmod(v * 4.0f, 1.0f);
        int col = static_cast<int>(u * 4.0f), row = static_cast<int>(v * 4.0f);
        float wall = 0.82f + 0.06f * fbm(u, v, 16, 2, 61) + 0.02f * (rnd(x, y, 62) - 0.5f);
        Rgb c{wall, wall * 0.97f, wall * 0.92f};
        // The regions are painted in order, later ones over earlier ones: the glass lies 0.04
        // inside the frame on each side and must be assigned after it. The sill ends at 0.22,
        // where the frame begins.
        bool frame = cu > 0.16f && cu < 0.84f && cv > 0.22f && cv < 0.86f;
        bool glass = cu > 0.2f && cu < 0.8f && cv > 0.26f && cv < 0.82f;
        bool sill = cu > 0.13f && cu < 0.87f && cv > 0.17f && cv <= 0.22f;
        if (sill) c = Rgb{0.62f, 0.6f, 0.58f};
        if (frame) c = Rgb{0.93f, 0.93f, 0.9f};
        if (glass) {
            bool mullion = std::fabs(cu - 0.5f) < 0.018f;
            // Hashing the window's column and row instead of the texel gives the whole pane one
            // answer.
            float lit = rnd(col, row, 63) > 0.7f ? 1.0f : 0.0f;  // some rooms lit
            Rgb pane = mix(Rgb{0.16f, 0.25f, 0.36f}, Rgb{0.42f, 0.58f, 0.72f}, (cv - 0.26f) / 0.56f);
            pane = mix(pane, Rgb{0.95f, 0.85f, 0.55f}, lit * 0.55f);
            // The highlight peaks on a slanted line that starts at cu = 0.38 at the bottom of the
            // glass and fades out 0.04 to either side.
            float streak =
                smoothstep(0.0f, 0.04f, 0.04f - std::fabs((cu - 0.2f) - (cv - 0.26f) * 0.8f - 0.18f));
            c = mullion ? Rgb{0.93f, 0.93f, 0.9f} : mix(pane, Rgb{0.85f, 0.92f, 1.0f}, streak * 0.35f);
        }
        return c;
    });
}

TextureData dirt() {
    return fill([](int x, int y, float u, float v, float&) {
        float n = fbm(u, v, 8, 5, 71);
        float g = rnd(x, y, 72);
        Rgb c = mix(Rgb{0.40f, 0.29f, 0.19f}, Rgb{0.54f, 0.41f, 0.28f}, n);
        // Small stones: soft dots from fine noise, a little lighter and greyer than the soil.
        float stone = smoothstep(0.74f, 0.86f, noise(u, v, 64, 73));
        c = mix(c, Rgb{0.60f, 0.55f, 0.48f}, stone * 0.45f);
        return scaled(c, 0.93f + 0.14f * g);
    });
}

TextureData sand() {
    return fill([](int x, int y, float u, float v, float&) {
        float n = fbm(u, v, 6, 3, 81);
        // Ten whole waves along v keep the ripples continuous between tiles.
        float ripple = 0.5f + 0.5f * std::sin((v * 10 + n * 1.5f) * 2 * kPi);
        float g = rnd(x, y, 82);
        Rgb c = mix(Rgb{0.80f, 0.70f, 0.50f}, Rgb{0.93f, 0.86f, 0.66f}, n * 0.6f + ripple * 0.4f);
        return scaled(c, 0.95f + 0.1f * g);
    });
}

}  // namespace

TextureData generateTexture(TextureKind kind) {
    switch (kind) {
        case TextureKind::Asphalt:
            return asphalt();
        case TextureKind::Grass:
            return grass();
        case TextureKind::Water:
            return water();
        case TextureKind::Stripes:
            return stripes();
        case TextureKind::Arrows:
            return arrows();
        case TextureKind::Checker:
            return checker();
        case TextureKind::Windows:
            return windows();
        case TextureKind::Dirt:
            return dirt();
        case TextureKind::Sand:
            return sand();
        case TextureKind::None:
        case TextureKind::Count:
            break;
    }
    // Reached for None, Count and any value outside the enum. White leaves the colour it
    // multiplies unchanged; callers must read the size from the result, as it is not kTextureSize.
    TextureData white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    return white;
}

TextureData generateClouds() {
    return fill([](int, int, float u, float v, float& a) {
        float n = fbm(u, v, 4, 5, 91);
        a = smoothstep(0.45f, 0.72f, n);
        // Reads the same noise as the cover, slightly shifted, so the shading follows the shape of
        // the clouds. The shifted u can pass 1: 1.018 * 4 is 4.07, and cell 4 wraps to 0.
        float shade = 0.86f + 0.14f * smoothstep(0.5f, 0.85f, fbm(u + 0.02f, v + 0.03f, 4, 5, 91));
        return Rgb{shade, shade, shade};
    });
}

TextureData generateParticleSpot(int size) {
    TextureData t;
    t.width = t.height = size;
    t.rgba.resize(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Maps texel centres to -1..1 symmetrically: at size 64 the first is -0.984 and the
            // last 0.984.
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            // Corners lie further than 1 from the centre and clamp to zero, so the square's
            // outline stays invisible.
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            a = a * a * (3 - 2 * a);
            uint8_t* p = &t.rgba[static_cast<size_t>((y * size + x) * 4)];
            // Colour stays white even where alpha is zero, so blending between neighbouring texels
            // changes only the alpha.
            p[0] = p[1] = p[2] = 255;
            p[3] = byte(a);
        }
    return t;
}

}  // namespace bw::render::detail
