/*
 * Keeps each camera's last image in an offscreen framebuffer, so that a view can be shown again
 * without being drawn. use() finds or recycles a view and reports through redraw whether the
 * caller must draw into it, and show() then copies it to the target.
 */
#include "engine/render/view_caches.h"

#include "engine/render/camera.h"
#include "engine/render/gl.h"

namespace engine {

ViewCaches::View& ViewCaches::use(const Camera& camera, int width, int height, uint64_t frame, bool& redraw) {
    View* view = nullptr;
    for (View& v : views_)
        if (v.camera == &camera) view = &v;
    // Recycling spares new GL objects, and storage too when the size matches.
    for (View& v : views_)
        if (!view && v.used + 1 < frame) view = &v;  // one no camera used last frame
    if (!view) view = &views_.emplace_back();
    // With redrawEvery 3 and a drawing at frame 10, frames 11 and 12 reuse the image and 13 draws
    // again; a skipped frame or new size also forces it.
    const bool current = view->camera == &camera && view->used + 1 == frame && view->width == width &&
                         view->height == height &&
                         frame - view->drawn < static_cast<uint64_t>(camera.redrawEvery);
    view->camera = &camera;
    view->used = frame;
    redraw = !current;
    if (current) return *view;
    if (!view->fbo) {
        glGenFramebuffers(1, &view->fbo);
        glGenRenderbuffers(2, view->buffers);
    }
    // Left bound for the caller to draw into.
    glBindFramebuffer(GL_FRAMEBUFFER, view->fbo);
    if (view->width != width || view->height != height) {
        glBindRenderbuffer(GL_RENDERBUFFER, view->buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, view->buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, view->buffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, view->buffers[1]);
        view->width = width;
        view->height = height;
    }
    view->drawn = frame;
    return *view;
}

void ViewCaches::show(const View& view, int x, int y, unsigned target) {
    // The scissor would also cut the blit.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, view.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, view.width, view.height, x, y, x + view.width, y + view.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void ViewCaches::release() {
    for (View& v : views_) {
        glDeleteFramebuffers(1, &v.fbo);
        glDeleteRenderbuffers(2, v.buffers);
    }
    views_.clear();
}

}  // namespace engine
