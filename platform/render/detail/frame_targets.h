// The framebuffers of one frame: the 3D scene (multisampled and/or scaled when the quality level
// asks) and the finished frame at screen size (scene plus user interface). The finished frame is the
// window's own framebuffer unless it is kept for screenshots, which costs a copy to the window.
#pragma once

#include <cstdint>
#include <vector>

#include "gl.h"

namespace bw::render::detail {

class FrameTargets {
public:
    ~FrameTargets();
    // (Re)creates what the sizes and the sample count need; samples is clamped to what GL allows.
    // toWindow: the finished frame is the window's framebuffer (which must have a depth buffer).
    void ensure(int width, int height, int sceneWidth, int sceneHeight, int samples, bool toWindow);
    // Where the scene is drawn (binds it).
    void bindScene();
    // The scene into the frame (resolving and scaling), then leaves the frame bound.
    void resolveScene();
    void bindFrame();
    // The frame into the window's framebuffer (nothing to do when it is drawn there).
    void present();
    // The finished frame as RGBA8, rows bottom to top; false when it went to the window.
    bool read(std::vector<uint8_t>& rgba, int& width, int& height) const;
    int samples() const { return samples_; }
    int sceneWidth() const { return sceneW_; }
    int sceneHeight() const { return sceneH_; }

private:
    void release();
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
    };
    static void make(Target& t, int w, int h, int samples, bool withDepth);
    static void drop(Target& t);

    Target frame_;    // screen size, single sample, with depth (the scene draws here directly when it can);
                      // fbo 0 is the window's
    Target scene_;    // scene size, multisampled or scaled
    Target resolve_;  // scene size, single sample: a multisampled scene that is also scaled lands here first
    int width_ = 0, height_ = 0, sceneW_ = 0, sceneH_ = 0, samples_ = 0;
    bool direct_ = true;  // the scene draws straight into frame_
    bool toWindow_ = false;
};

}  // namespace bw::render::detail
