// The framebuffers of one frame: the 3D scene (multisampled and/or scaled when the quality level
// asks), the finished frame at screen size (scene plus user interface, kept for screenshots), and
// the copy to the window.
#pragma once

#include <cstdint>
#include <vector>

#include "gl.h"

namespace bw::detail {

class FrameTargets {
public:
    ~FrameTargets();
    // (Re)creates what the sizes and the sample count need; samples is clamped to what GL allows.
    void ensure(int width, int height, int sceneWidth, int sceneHeight, int samples);
    // Where the scene is drawn (binds it).
    void bindScene();
    // The scene into the frame (resolving and scaling), then leaves the frame bound.
    void resolveScene();
    void bindFrame();
    // The frame into the window's framebuffer.
    void present();
    // The finished frame as RGBA8, rows bottom to top.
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

    Target frame_;    // screen size, single sample, with depth (the scene draws here directly when it can)
    Target scene_;    // scene size, multisampled or scaled
    Target resolve_;  // scene size, single sample: a multisampled scene that is also scaled lands here first
    int width_ = 0, height_ = 0, sceneW_ = 0, sceneH_ = 0, samples_ = 0;
    bool direct_ = true;  // the scene draws straight into frame_
};

}  // namespace bw::detail
