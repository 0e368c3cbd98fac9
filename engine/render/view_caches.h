// ViewCaches: the kept views of cameras drawn afresh every nth frame only (Camera::redrawEvery).
//
// Such a camera draws into buffers of its own, which are copied into its viewport every frame. It
// draws afresh on its nth frame (counted in drawn frames, so runs repeat), when it was not drawn the
// frame before (just enabled) and when its size changes. A view no camera used last frame is taken
// over by the next camera that needs one.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Camera;

class ViewCaches {
  public:
    struct View {
        const Camera* camera = nullptr;
        unsigned fbo = 0, buffers[2] = {0, 0};  // colour, depth
        int width = 0, height = 0;
        uint64_t drawn = 0, used = 0;  // frame numbers
    };

    // The kept view of `camera` at `width` x `height` in drawn frame `frame`. True when it must be
    // drawn afresh now: its buffers are then sized and bound for drawing.
    View& use(const Camera& camera, int width, int height, uint64_t frame, bool& redraw);
    // Copies a kept view into framebuffer `target` with its lower left corner at (x, y).
    static void show(const View& view, int x, int y, unsigned target);
    // Deletes the GPU objects; the context they were made on must be current.
    void release();

  private:
    std::vector<View> views_;
};

}  // namespace engine
