// Camera: a view of the scene drawn into a rectangle of the screen.
//
// Every enabled camera on an active object draws, lowest depth first, so a later camera (the map
// view in a corner) draws over an earlier one. A camera that is disabled or whose object is
// inactive draws nothing.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

// A rectangle in normalised screen units, origin at the bottom left (x, y, width, height).
struct ViewRect {
    float x = 0.f, y = 0.f, width = 1.f, height = 1.f;
};

class Camera : public Component {
  public:
    enum class Clear {
        Sky,         // the sky gradient of the render settings
        SolidColor,  // backgroundColor
        DepthOnly,   // keep what earlier cameras drew
    };

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    int depth = 0;  // draw order, lowest first
    ViewRect viewport;
    Clear clear = Clear::Sky;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    bool orthographic = false;           // true for the top-down map view
    float orthographicSize = 50.f;       // half of the visible height in world units
    uint32_t cullingMask = 0xffffffffu;  // bit n draws objects of layer n

    // Drawn with the fog and underwater tint of the render settings (off for the map view).
    bool useFog = true;
    // The map view: the minimap markers are drawn over this camera's viewport, and renderers off the
    // map (`MeshRenderer::onMap` false) are left out of it.
    bool showsMapMarkers = false;

    // Draws afresh every nth frame only, into a view of its own that is shown in between (a map view,
    // whose markers are drawn over it every frame); 1 draws every frame. Not for DepthOnly cameras.
    int redrawEvery = 1;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // World point to pixel coordinates (origin top left) of a screen `width` x `height`;
    // z is the distance in front of the camera (negative behind it).
    Vec3 worldToScreenPoint(Vec3 world, int width, int height) const;

    // The enabled cameras, unordered. Valid until the next enable or disable of a camera.
    static const std::vector<Camera*>& allEnabled();
    // The enabled camera tagged "MainCamera", else the enabled camera of lowest depth, else null.
    static Camera* main();

    void onEnable() override;
    void onDisable() override;

  private:
    int registryIndex_ = -1;
};

}  // namespace engine
