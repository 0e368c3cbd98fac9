// FrameTarget: the frame's own colour and depth buffers, which every camera and the UI draw into.
//
// Drawing into buffers of its own (not the window's) keeps the last frame readable at any time for
// screenshots and tests; on a window it is copied to the screen once complete. Offscreen it also
// keeps the driver from queuing frames without end.
#pragma once

#include "engine/image/rgba_image.h"

struct __GLsync;

namespace engine {

class FrameTarget {
  public:
    // Makes the buffers at this size and depth precision (16 bits when `lowDepth`, else 24), or
    // remakes them when either changed. `sampled` keeps the colour in a texture (colorTexture())
    // that shaders can read, filtered, instead of a plain buffer.
    void ensure(int width, int height, bool lowDepth, bool sampled = false);
    // Deletes the GPU objects; the context they were made on must be current.
    void release();

    bool made() const { return fbo_ != 0; }
    unsigned framebuffer() const { return fbo_; }
    unsigned colorTexture() const { return colorTex_; }

    // Copies the colour of framebuffer `from` into `to`, both width x height.
    static void copyColor(unsigned from, unsigned to, int width, int height);
    // Copies the frame to the default framebuffer (the window or the page's canvas).
    void showOnScreen();
    // The frame, top row first and opaque; empty before the buffers are made.
    RgbaImage read() const;
    // Offscreen nothing hands frames over to the display: each frame is flushed with a fence, and the
    // frame two back must be drawn before this returns.
    void limitFramesInFlight();

  private:
    unsigned fbo_ = 0, colorRb_ = 0, colorTex_ = 0, depthRb_ = 0;
    int width_ = 0, height_ = 0;
    bool lowDepth_ = false;
    bool sampled_ = false;
    // Offscreen frames still being drawn (oldest at nextFence_).
    static constexpr int kFramesInFlight = 2;
    __GLsync* fences_[kFramesInFlight] = {};
    int nextFence_ = 0;
};

}  // namespace engine
