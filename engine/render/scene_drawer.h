// SceneDrawer: submits a render queue's batches to the GPU with the scene shader.
//
// It owns the scene shader's eight variants (with or without a main texture, the light's cookie and
// the water's waves), the instance buffer the queue's instance data is uploaded into once per camera,
// and the cookie's sampler. Each pass (opaque, then transparent) sets the frame-wide uniforms of a
// variant the first time it uses it, and a material's settings only when they change.
#pragma once

#include <string>

#include "engine/math/math.h"

namespace engine {

class Camera;
class RenderQueue;
struct RenderStats;

class SceneDrawer {
  public:
    // Compiles the shaders on the current context; false with `error` when one does not build.
    // `softwareRasterizer` reads the cookie through a cheaper filter.
    bool init(bool softwareRasterizer, std::string* error);
    // Deletes the GPU objects; the context they were made on must be current.
    void release();

    // Puts the queue's instance data into the instance buffer.
    void upload(const RenderQueue& queue);
    // Draws the queue's opaque or transparent batches for `camera`, adding to `stats`.
    void draw(const RenderQueue& queue, bool transparentPass, const Camera& camera, const Mat4& viewProj,
              double time, RenderStats& stats);

  private:
    // A compiled variant and its uniforms' locations.
    struct Variant {
        unsigned program = 0;
        int viewProj, cameraPos, time, shading, texScale, lightDir, lightColor, ambient, emission, fog,
            fogRange, lightRight, lightUp, cookieSize, color, mainTex, cookie, fogColor, tint;
        bool prepared = false;  // frame-wide uniforms set for the current pass
    };
    Variant variants_[8];  // bit 0: main texture, bit 1: cookie, bit 2: waves (water)
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned cookieSampler_ = 0;  // software rasterisers only; 0 keeps the texture's own filter
};

}  // namespace engine
