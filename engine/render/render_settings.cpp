/*
 * Chooses the look to draw with, builds the underwater preset and derives a camera's tint from the
 * active look.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/scene_render_settings.h"

namespace engine {

const RenderSettings& RenderSettings::active() {
    // Static because a reference to it is returned.
    static const RenderSettings defaults;
    SceneRenderSettings* scene = SceneRenderSettings::active();
    return scene ? scene->settings : defaults;
}

RenderSettings RenderSettings::underwater() {
    RenderSettings s;
    s.skyTop = {0.02f, 0.18f, 0.30f};
    s.skyHorizon = {0.05f, 0.36f, 0.46f};  // the fog colour, so the far seabed melts into the water
    s.ambient = {0.30f, 0.42f, 0.48f};
    s.fog = true;
    s.fogColor = {0.05f, 0.36f, 0.46f};
    s.fogStart = 5.f;
    s.fogEnd = 90.f;
    s.tint = {0.0f, 0.35f, 0.45f, 0.12f};
    return s;
}

Vec4 cameraTint(const Camera& camera) {
    const Vec4 t = RenderSettings::active().tint;
    // Alpha 0.12 passes through and 1.5 becomes 1; an all-zero result leaves colours unchanged
    // when mixed by its alpha.
    return camera.useFog && t.w > 0.f ? Vec4(Vec3(t), std::min(t.w, 1.f)) : Vec4(0.f);
}

}  // namespace engine
