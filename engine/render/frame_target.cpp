/*
 * Builds an offscreen framebuffer with colour and depth storage, then copies it to the screen or
 * reads it back as an image. ensure() comes first, since the copy to the screen and the read use
 * the framebuffer and size it recorded. Several methods leave their framebuffer bound, so the GL
 * binding is state shared with the caller. A small ring of fences, separate from the buffers,
 * bounds how many frames are queued.
 */
#include "engine/render/frame_target.h"

#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace engine {

void FrameTarget::ensure(int width, int height, bool lowDepth, bool sampled) {
    // An unchanged request returns before touching GL, so the framebuffer is bound on return only
    // after a rebuild.
    if (fbo_ && width_ == width && height_ == height && lowDepth_ == lowDepth && sampled_ == sampled) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (sampled) {
        if (!colorTex_) glGenTextures(1, &colorTex_);
        glBindTexture(GL_TEXTURE_2D, colorTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has a single level, and GL's default minifying filter expects mipmaps,
        // without which it would sample as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    } else {
        if (!colorRb_) glGenRenderbuffers(1, &colorRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, lowDepth ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width,
                          height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    // An incomplete framebuffer is logged, yet the new size is still recorded, so the same request
    // is not retried.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("renderer: the frame buffer of ", width, " x ", height, " is incomplete");
    width_ = width;
    height_ = height;
    lowDepth_ = lowDepth;
    sampled_ = sampled;
}

void FrameTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    // Fences are deleted without waiting on them.
    for (GLsync& fence : fences_)
        if (fence) glDeleteSync(fence);
    *this = FrameTarget{};
}

void FrameTarget::copyColor(unsigned from, unsigned to, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit split the read and draw bindings; this joins them again on the destination.
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

void FrameTarget::showOnScreen() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The window loop presents (swaps) once the frame is complete.
}

RgbaImage FrameTarget::read() const {
    RgbaImage image;
    if (!fbo_) return image;
    image.resize(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows are packed without padding, matching the tight width * 4 layout used below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL rows run bottom up; pictures run top down.
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> tmp(row);
    // Rows swap in pairs from the outside in: with height 5, rows 0 and 4 swap, then 1 and 3, and
    // row 2 stays.
    for (int y = 0; y < image.height / 2; ++y) {
        uint8_t* a = &image.pixels[y * row];
        uint8_t* b = &image.pixels[(image.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t p = 3; p < image.pixels.size(); p += 4)
        image.pixels[p] = 255;  // screenshots are opaque
    return image;
}

// A window's present hands the frame over and keeps the game at most a frame or two ahead of the
// drawing. Offscreen nothing else does: a software driver then keeps queuing every frame's commands
// and buffer copies (well over a megabyte a frame).
void FrameTarget::limitFramesInFlight() {
    // A reference to the slot, so the new fence below replaces the one waited on. With two slots,
    // the third call waits on the first call's fence.
    GLsync& oldest = fences_[nextFence_];
    if (oldest) {
        // The timeout is in nanoseconds, so the wait lasts one second at most.
        glClientWaitSync(static_cast<GLsync>(oldest), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(static_cast<GLsync>(oldest));
    }
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Submits this frame's commands and fence now rather than leaving them in the driver's queue.
    glFlush();
    nextFence_ = (nextFence_ + 1) % kFramesInFlight;
}

}  // namespace engine
