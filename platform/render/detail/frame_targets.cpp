/*
 * Allocates renderbuffer-backed framebuffers and moves the picture between them with blits.
 * ensure() decides which of the three targets exist, and the other methods follow that choice:
 * bindScene(), then resolveScene(), then present(). A target that was not made keeps fbo 0, which
 * GL takes as the window's framebuffer, so the same calls serve both destinations.
 */
#include "frame_targets.h"

#include <algorithm>

namespace bw::render::detail {

FrameTargets::~FrameTargets() { release(); }

void FrameTargets::make(Target& t, int w, int h, int samples, bool withDepth) {
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        if (samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void FrameTargets::drop(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroed names make a second drop harmless and mark the target as absent.
    t = Target{};
}

void FrameTargets::release() {
    drop(frame_);
    drop(scene_);
    drop(resolve_);
}

void FrameTargets::ensure(int width, int height, int sceneWidth, int sceneHeight, int samples,
                          bool toWindow) {
    // Clamped before the comparison below, so a repeated size of 0 matches the stored 1 and
    // rebuilds nothing.
    width = std::max(width, 1), height = std::max(height, 1);
    sceneWidth = std::max(sceneWidth, 1), sceneHeight = std::max(sceneHeight, 1);
    if (samples > 0) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::min(samples, static_cast<int>(maxSamples));
        // One sample is no multisampling: a request for 4 where GL allows 1 ends as 0, with plain
        // storage.
        if (samples < 2) samples = 0;
    }
    // Without the window, a zero fbo means nothing has been made yet, even if every stored value
    // matches.
    bool made = toWindow || frame_.fbo;
    if (made && toWindow == toWindow_ && width == width_ && height == height_ && sceneWidth == sceneW_ &&
        sceneHeight == sceneH_ && samples == samples_)
        return;
    release();
    width_ = width, height_ = height, sceneW_ = sceneWidth, sceneH_ = sceneHeight, samples_ = samples;
    toWindow_ = toWindow;
    bool scaled = sceneWidth != width || sceneHeight != height;
    direct_ = samples == 0 && !scaled;
    if (!toWindow) make(frame_, width, height, 0, true);
    if (!direct_) make(scene_, sceneWidth, sceneHeight, samples, true);
    // GL resolves samples only between rectangles of equal size, so 4 samples at 640x360 for a
    // 1280x720 frame need this stop before scaling. At equal sizes scene_ resolves straight into
    // the frame.
    if (samples > 0 && scaled) make(resolve_, sceneWidth, sceneHeight, 0, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTargets::bindScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? frame_.fbo : scene_.fbo);
    glViewport(0, 0, sceneW_, sceneH_);
}

void FrameTargets::resolveScene() {
    if (!direct_) {
        GLuint src = scene_.fbo;
        if (resolve_.fbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
            glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            src = resolve_.fbo;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
        // Equal sizes map pixel to pixel, so only a real size change needs linear filtering.
        bool scaled = sceneW_ != width_ || sceneH_ != height_;
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
    }
    bindFrame();
}

void FrameTargets::bindFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    glViewport(0, 0, width_, height_);
}

void FrameTargets::present() {
    if (toWindow_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FrameTargets::read(std::vector<uint8_t>& rgba, int& width, int& height) const {
    // Returns with the outputs untouched, also before the first ensure().
    if (!frame_.fbo) return false;
    width = width_, height = height_;
    rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
    // Four-byte pixels always fill rows to a multiple of 4, so no padding is written past the
    // buffer sized above.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

}  // namespace bw::render::detail
