// SkyDrawer: the sky gradient of the active look behind what a camera has drawn.
//
// The sky goes in after the opaque pass, at the far plane behind the depth test, so only the pixels
// no object covers pay for it. It is drawn as horizontal bands whose colours are worked out per
// vertex (shaders/sky.vert), from just under the horizon up when the frame's clear shows the horizon's
// colour below it.
#pragma once

#include <string>

#include "engine/math/math.h"

namespace engine {

class Camera;

class SkyDrawer {
  public:
    // Compiles the sky shader on the current context; false with `error` when it does not build.
    bool init(std::string* error);
    // Deletes the GPU objects; the context they were made on must be current.
    void release();

    // fromHorizon: the bands start just under the horizon (the frame's clear shows below it).
    void draw(const Camera& camera, const Mat4& view, const Mat4& proj, bool fromHorizon);

  private:
    unsigned program_ = 0;
    unsigned emptyVao_ = 0;  // the bands come from the vertex index alone
    int invViewProj_ = -1, cameraPos_ = -1, top_ = -1, horizon_ = -1, ortho_ = -1, bands_ = -1, tint_ = -1,
        bottom_ = -1;
};

}  // namespace engine
