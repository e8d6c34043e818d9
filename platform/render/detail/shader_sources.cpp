/*
 * Holds the GLSL text of the drawing passes as pairs of vertex and fragment stages. The stages of
 * a pair are linked by the names and types of their varyings, so a varying has to change on both
 * sides and under the same #if. The sky function is pasted in front of the vertex stages that need
 * it, which lets fogged meshes and particles fade to the colour the dome draws. The lit pass
 * squares colours to work in linear light and takes the root after its tone curve; the other
 * passes that write colour stay in display colours throughout.
 */
#include "shader_sources.h"

namespace bw::render::detail {

namespace {
// Sky colour in a world direction (display colours). Fog blends into the same function, so distant
// geometry melts into exactly the sky behind it.
#define BW_SKY_GLSL                                                                      \
    "uniform vec3 uSkyTop;\n"                                                            \
    "uniform vec3 uSkyHorizon;\n"                                                        \
    "uniform vec3 uSkyGround;\n"                                                         \
    "uniform vec3 uSunDir;\n"                                                            \
    "uniform vec3 uSunGlow;\n"                                                           \
    "vec3 skyColor(vec3 d, float disc) {\n"                                              \
    "    float h = d.y;\n"                                                               \
    "    float up = 1.0 - clamp(h, 0.0, 1.0); up = 1.0 - up * up * up;\n"                \
    "    vec3 c = h >= 0.0 ? mix(uSkyHorizon, uSkyTop, up)\n"                            \
    "                      : mix(uSkyHorizon, uSkyGround, clamp(-h * 4.0, 0.0, 1.0));\n" \
    "    float s = max(dot(d, uSunDir), 0.0);\n"                                         \
    "    float s2 = s * s; float s8 = s2 * s2; s8 *= s8;\n"                              \
    "    c += uSunGlow * (0.22 * s8 + disc * smoothstep(0.9985, 0.9992, s));\n"          \
    "    return c;\n"                                                                    \
    "}\n"
}  // namespace

// The rows are the top three of the model matrix, so three dot products place the vertex, and c0
// to c2 are its scaled axes. With a scale of 2 along x, n.x is divided by 4 and multiplied by c0
// of length 2, which leaves half, as a surface stretched along x needs. vHemi's weight is 1.0 for
// a normal pointing up, 0.6 for a wall and 0.2 pointing down. The shadow point is pushed along the
// normal so a lit surface does not shade itself; dropping its w is right only for an orthographic
// uShadowMatrix.
const char* const kLitVertex = BW_SKY_GLSL R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUV;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uAmbSky;     // linear
uniform vec3 uAmbGround;  // linear
#if SHADOWS
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
out vec3 vShadow;
#endif
out vec3 vToCam;  // m, world space
out vec3 vNormal;
out vec3 vHemi;   // hemisphere ambient, linear
#if TEXTURED
out vec2 vUV;
#endif
#if FOG
out vec3 vFogSky;  // the sky behind the vertex, as the sky pass draws it without the sun's disc
#endif
// One colour per renderer (per instance or per batched mesh), so a triangle's corners all share it:
// flat, it is not interpolated per pixel.
flat out vec4 vColor;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 w = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    // Inverse transpose of rotation * scale: divide by the squared scale per axis.
    vec3 n = aNormal / vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2));
    vec3 wn = normalize(c0 * n.x + c1 * n.y + c2 * n.z);
    vNormal = wn;
    vHemi = mix(uAmbGround, uAmbSky, wn.y * 0.4 + 0.6);  // walls see more sky than ground
#if TEXTURED
    vUV = aUV * iUV.xy + iUV.zw;
#endif
    vColor = aColor * iColor;
    vToCam = uCamPos - w;
#if FOG
    vFogSky = skyColor(normalize(-vToCam), 0.0);
#endif
#if SHADOWS
    vShadow = (uShadowMatrix * vec4(w + wn * uNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Variants by #define rather than runtime ifs: a software rasteriser runs both sides of a branch.
const char* const kLitFragment = R"(
in vec3 vToCam;
in vec3 vNormal;
in vec3 vHemi;
#if TEXTURED
in vec2 vUV;
uniform sampler2D uTexture;
#endif
flat in vec4 vColor;
#if SHADOWS
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;  // tap spacing (uv), strength, fade start (m), 1 / fade length (1/m)
#endif
#if FOG
in vec3 vFogSky;
#endif
uniform vec3 uSunDir;
uniform vec3 uSunLight;    // linear
uniform vec4 uFog;         // start (m), 1 / (end - start) (1/m), on (0/1), exposure (in the lights already)
uniform float uSpecular;
layout(location = 0) out vec4 fragColor;

#if SHADOWS
float shadowFactor(float dist) {
    vec3 sc = vShadow;
    // Shadows fade out with distance and towards the edge of the map, so neither ends in a line.
    // Outside the map (ES 3.0 has no border colour) the fade is complete: lit.
    vec2 e = abs(sc.xy - 0.5) * 2.0;
    float edge = max(e.x, e.y);
    float fade = max(clamp((dist - uShadowParams.z) * uShadowParams.w, 0.0, 1.0), smoothstep(0.8, 1.0, edge));
    fade = (edge >= 1.0 || sc.z >= 1.0) ? 1.0 : fade;
#if SHADOW_TAPS <= 1
    // One compare: the map's filter makes it hard (nearest texel) or soft (bilinear, edges a
    // texel wide).
    float s = texture(uShadowMap, sc);
#else
    // Nine bilinear compares over five texels.
    float s = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            s += texture(uShadowMap, sc + vec3(vec2(float(x), float(y)) * uShadowParams.x * 1.5, 0.0));
    s *= 1.0 / 9.0;
#endif
    return mix(1.0, s, uShadowParams.y * (1.0 - fade));
}
#endif

void main() {
#if TEXTURED
    vec4 base = texture(uTexture, vUV) * vColor;
#else
    vec4 base = vColor;
#endif
    vec3 albedo = base.rgb * base.rgb;
    vec3 N = normalize(vNormal);
    float d2 = dot(vToCam, vToCam);
    float invDist = inversesqrt(max(d2, 1e-8));
    float dist = d2 * invDist;
    float ndl = max(dot(N, uSunDir), 0.0);
#if SHADOWS
    float sh = shadowFactor(dist);
#else
    float sh = 1.0;
#endif
    vec3 lin = albedo * (vHemi + uSunLight * (ndl * sh));
#if SPECULAR
    vec3 V = vToCam * invDist;
    vec3 H = normalize(uSunDir + V);
    float nh = max(dot(N, H), 0.0);
    float nh2 = nh * nh;
    float nh8 = nh2 * nh2;
    nh8 *= nh8;
    lin += uSunLight * (nh8 * nh8 * nh8 * uSpecular * ndl * sh);
#endif
    // A filmic shoulder (Narkowicz's fit of ACES), then back to display gamma.
    // The light is never negative, so neither is the curve; it passes 1 only a little (the shoulder
    // ends at 1.03), where the 8-bit colour buffers clamp it anyway.
    vec3 x = lin;  // the lights carry the exposure
    vec3 col = sqrt((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14));
#if FOG
    // The distance per pixel (the faces are large), the sky colour per vertex (it changes slowly).
    col = mix(min(col, 1.0), vFogSky, clamp((dist - uFog.x) * uFog.y, 0.0, 1.0));
#endif
    fragColor = vec4(col, base.a);
}
)";

// Position and matrix rows keep the attribute locations they have in kLitVertex (0 and 4 to 6), so
// the same vertex and instance layout can feed both passes. The world position is also worked out
// by the same dot products; a change to the placement there has to be repeated here, or shadows
// part from their casters.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
uniform mat4 uViewProj;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// Depth is written by the fixed pipeline, so there is nothing to output, which suits a framebuffer
// whose draw buffer is GL_NONE. No texture is read and nothing is discarded, so a caster shades
// with the full outline of its triangles, even where its texture is transparent.
const char* const kDepthFragment = R"(
void main() {}
)";

// The sky is a dome around the camera with its colours, and where the clouds are, worked out per
// vertex: each pixel then only reads the clouds. The sun's disc is a small quad of its own.
const char* const kSkyVertex = BW_SKY_GLSL R"(
layout(location = 0) in vec3 aDir;  // unit
uniform mat4 uViewProj;  // of the view without its translation
uniform vec4 uCloudParams;  // uv scale, drift u, drift v, opacity
out vec3 vColor;
out vec3 vCloud;  // uv, opacity
void main() {
    vColor = skyColor(aDir, 0.0);
    vCloud.xy = aDir.xz / (max(aDir.y, 0.0) + 0.15) * uCloudParams.x + uCloudParams.yz;
    vCloud.z = uCloudParams.w * smoothstep(0.01, 0.1, aDir.y);
    gl_Position = (uViewProj * vec4(aDir, 1.0)).xyww;  // on the far plane
}
)";

// Only the cloud texture's alpha counts: 0.5 there with an opacity of 0.8 mixes in 40% of
// uCloudColor. The vertex stage brings the opacity to 0 at and below the horizon, so the stretched
// coordinates there do not show. The 0.15 it adds to the height keeps its division finite, and the
// coordinates can run well past 0..1, so the texture has to repeat.
const char* const kSkyFragment = R"(
in vec3 vColor;
in vec3 vCloud;
uniform sampler2D uClouds;
uniform vec3 uCloudColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float a = texture(uClouds, vCloud.xy).a * vCloud.z;
    fragColor = vec4(mix(vColor, uCloudColor, a), 1.0);
}
)";

// Spans a quad across the sun's direction, which has to be a unit vector. The helper axis changes
// when the sun is nearly overhead, because the cross product of parallel vectors is zero and
// cannot be normalised. The disc in kSunFragment ends at a cosine of 0.9985, about 0.055 from the
// centre at distance 1, so the half side of 0.07 holds it with a margin; a larger disc needs a
// larger quad. Writing w as z gives depth 1 after the divide, which a GL_LESS test against a
// buffer cleared to 1 would reject.
const char* const kSunVertex = R"(
layout(location = 0) in vec2 aPos;  // corner, -1..1
uniform mat4 uViewProj;  // of the view without its translation
uniform vec3 uSunDir;
out vec3 vDir;
void main() {
    vec3 up = abs(uSunDir.y) > 0.99 ? vec3(0.0, 0.0, 1.0) : vec3(0.0, 1.0, 0.0);
    vec3 right = normalize(cross(up, uSunDir));
    vec3 top = cross(uSunDir, right);
    vDir = uSunDir + (right * aPos.x + top * aPos.y) * 0.07;
    gl_Position = (uViewProj * vec4(vDir, 1.0)).xyww;
}
)";

// Added onto the sky: the disc term of the sky colour.
const char* const kSunFragment = R"(
in vec3 vDir;
uniform vec3 uSunDir;
uniform vec3 uSunGlow;
layout(location = 0) out vec4 fragColor;
void main() {
    float s = dot(normalize(vDir), uSunDir);
    fragColor = vec4(uSunGlow * smoothstep(0.9985, 0.9992, s), 1.0);
}
)";

// Particles are small: their fog is worked out per corner.
const char* const kParticleVertex = BW_SKY_GLSL R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec4 uFog;
out vec2 vUV;
out vec4 vColor;
out vec4 vFog;  // sky colour behind the corner, fog amount
void main() {
    vUV = aUV;
    vColor = aColor;
    vec3 toCam = uCamPos - aPos;
    float dist = length(toCam);
    vFog.rgb = skyColor(-toCam / max(dist, 1e-4), 0.0);
    vFog.a = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog changes the colour but not the alpha, so a particle deep in fog still covers what its
// texture covers, in the colour of the sky behind it. The amount comes ready from the corners:
// with a start of 50 m and a fog length of 100 m, a corner 100 m away gets 0.5. It is multiplied
// by uFog.z there, so 0 switches fog off without a shader variant.
const char* const kParticleFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec4 vFog;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUV) * vColor;
    fragColor = vec4(mix(c.rgb, vFog.rgb, vFog.a), c.a);
}
)";

// Maps pixels to clip space with y growing upwards: on an 800 by 600 screen, (0, 0) becomes (-1,
// -1), the lower left corner, and (400, 300) becomes the centre. Every vertex gets the same depth,
// so depth cannot sort overlapping elements and their drawing order has to.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;  // pixels
out vec2 vUV;
flat out vec4 vColor;  // the user interface colours whole quads and meshes, never corners apart
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// MODE has to be defined before this text, and any value other than 0 and 1 takes the text mask
// branch. That branch scales only the alpha: a coverage of 0.5 with a colour alpha of 0.8 gives
// 0.4. The colour is not multiplied by alpha, so the blend function has to do that. Mode 0
// declares no uTexture, so that variant has no such uniform to set.
const char* const kUiFragment = R"(
// MODE 0: a flat colour; 1: an image times the colour; 2: the image's red channel is the coverage
// of a text mask.
in vec2 vUV;
flat in vec4 vColor;
#if MODE > 0
uniform sampler2D uTexture;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#if MODE == 0
    fragColor = vColor;
#elif MODE == 1
    fragColor = vColor * texture(uTexture, vUV);
#else
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).r);
#endif
}
)";

}  // namespace bw::render::detail
