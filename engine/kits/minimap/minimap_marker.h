// MinimapMarker: marks an object on the map view with an icon of a colour and size.
//
// Enabled markers (on objects active in the hierarchy) are listed for the map view; the list holds
// only live markers and is valid for the current call (do not keep it across frames). The map view
// reads each marker's world position from its object's transform.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class MinimapMarker : public Component {
  public:
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    std::string icon = "dot";
    float size = 1.f;  // in map units

    MinimapMarker() = default;
    MinimapMarker(Vec4 markerColor, std::string iconName, float markerSize)
        : color(markerColor), icon(std::move(iconName)), size(markerSize) {}
    ~MinimapMarker() override;

    Vec3 position() const;
    // Heading in degrees about Y (0 faces +Z), for icons that point the way the object faces.
    float heading() const;

    // Markers shown on the map, in the order they were enabled (a marker turned off leaves a gap
    // filled by the last one).
    static std::span<MinimapMarker* const> enabledMarkers();
    static size_t enabledCount();

    void onEnable() override;
    void onDisable() override;

  private:
    void unlist();
    int listIndex_ = -1;
};

}  // namespace engine
