// RenderSettings: the scene-wide look (sky, ambient light, fog, underwater tint).
//
// A scene carries its look in a SceneRenderSettings component, which its builder adds and fills. The
// renderer draws with the look of the running scene (RenderSettings::active()), or the defaults (a
// clear day) when it has none, so a scene built in the background never changes the look of the
// scene on screen, and no scene inherits another's fog.
#pragma once

#include "engine/math/math.h"

namespace engine {

class Camera;

struct RenderSettings {
    Vec3 skyTop{0.32f, 0.55f, 0.86f};
    Vec3 skyHorizon{0.78f, 0.88f, 0.96f};
    Vec3 ambient{0.42f, 0.45f, 0.50f};
    bool fog = false;
    Vec3 fogColor{0.78f, 0.88f, 0.96f};
    float fogStart = 80.f;
    float fogEnd = 400.f;
    // Colour mixed over the whole view (0 alpha = none): blue-green for the underwater world.
    Vec4 tint{0.f};

    // The look the renderer uses now: that of the first enabled SceneRenderSettings (the running
    // scene's; a staged scene's objects are never enabled), else the defaults.
    static const RenderSettings& active();
    // A preset for the underwater levels: dense blue-green fog, tint, dim ambient.
    static RenderSettings underwater();
};

// The underwater tint a camera's pixels take (alpha: its strength, at most 1): the active look's, on
// cameras that show fog; none otherwise.
Vec4 cameraTint(const Camera& camera);

}  // namespace engine
