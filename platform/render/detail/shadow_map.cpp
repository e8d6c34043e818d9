#include "shadow_map.h"

#include <algorithm>
#include <cmath>

namespace bw::render::detail {

namespace {
constexpr float kCasterReach = 80.0f;  // m behind the square (towards the sun) still casting
// How far the square moves at once: a sixteenth of its side (whole texels), so the static scenery
// is drawn again every few metres of driving rather than every frame.
constexpr int kStepsPerSide = 16;
}  // namespace

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
    for (GLuint* f : {&fbo_[0], &fbo_[1], &staticFbo_})
        if (*f) glDeleteFramebuffers(1, f), *f = 0;
    for (GLuint* t : {&tex_[0], &tex_[1], &staticTex_})
        if (*t) glDeleteTextures(1, t), *t = 0;
    copies_ = 1, current_ = 0;
    staticDrawn_ = false;
    filtered_ = true;  // as new textures are made
}

namespace {
void makeDepthTarget(int res, GLuint& tex, GLuint& fbo) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // 16 bits resolve millimetres over the map's depth range and halve what each lookup reads.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, res, res, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}
}  // namespace

void ShadowMap::ensure(int resolution, int copies) {
    copies = std::clamp(copies, 1, 2);
    if (resolution == res_ && copies == copies_ && tex_[0]) return;
    release();
    res_ = resolution;
    copies_ = copies;
    for (int i = 0; i < copies_; ++i) makeDepthTarget(res_, tex_[i], fbo_[i]);
    makeDepthTarget(res_, staticTex_, staticFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ShadowMap::setFiltered(bool on) {
    if (on == filtered_ || !tex_[0]) return;
    filtered_ = on;
    GLint f = on ? GL_LINEAR : GL_NEAREST;
    for (GLuint t : {tex_[0], tex_[1], staticTex_}) {
        if (!t) continue;
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ShadowMap::fit(Vec3 cameraPos, Vec3 cameraForward, Vec3 lightDir, float distance) {
    Vec3 L = lightDir.normalized();
    if (L.sqrLength() < 0.5f) L = {0, -1, 0};
    // The square is centred half the distance ahead along the ground and reaches back past the camera.
    Vec3 flat{cameraForward.x, 0, cameraForward.z};
    flat = flat.sqrLength() > 1e-6f ? flat.normalized() : Vec3{};
    Vec3 centre = cameraPos + flat * (distance * 0.5f);
    radius_ = distance * 0.75f;
    texel_ = 2 * radius_ / static_cast<float>(res_ > 0 ? res_ : 1);

    Vec3 up = std::fabs(L.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 right = cross(L, up).normalized();
    Vec3 lup = cross(right, L);
    // Steps of whole texels in the light's plane (and the same steps along the light).
    float step = texel_ * static_cast<float>(std::max(1, res_ / kStepsPerSide));
    float cx = std::floor(dot(centre, right) / step) * step;
    float cy = std::floor(dot(centre, lup) / step) * step;
    float cz = std::floor(dot(centre, L) / step) * step;
    placement_ = {cx, cy, cz, L};
    centre = right * cx + lup * cy + L * cz;

    float back = radius_ + kCasterReach;
    depth_ = back + radius_ * 2;
    Vec3 eye = centre - L * back;
    view_ = Mat4::lookAt(eye, centre, lup);
    Mat4 proj = Mat4::ortho(-radius_, radius_, -radius_, radius_, 0.0f, depth_);
    viewProj_ = proj * view_;
    Mat4 bias;
    bias.m[0] = 0.5f, bias.m[5] = 0.5f, bias.m[10] = 0.5f;
    bias.m[12] = 0.5f, bias.m[13] = 0.5f, bias.m[14] = 0.5f;
    shadow_ = bias * viewProj_;
}

bool ShadowMap::covers(Vec3 c, float r) const {
    Vec3 p = view_.transformPoint(c);
    return std::fabs(p.x) <= radius_ + r && std::fabs(p.y) <= radius_ + r && -p.z >= -r && -p.z <= depth_ + r;
}

}  // namespace bw::render::detail
