// WaypointPath: an authored route of points for creatures to follow.
//
// The points are either listed in `points` (in the path object's local space, so moving the path
// object moves the route) or, when that list is empty, the path object's children in order, so a
// scene author can place the waypoints as objects. A closed path runs from the last point back to
// the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace engine {

class WaypointPath : public Component {
  public:
    // One point's world position as a caller last read it, so a follower heading for the same
    // point reads it again only once the point (the path object, or the child) or a parent of it
    // moved, or the listed point was edited.
    struct PointCache {
        HandleId source;  // the object whose pose places the point
        size_t index = 0;
        Vec3 local{0.f};  // the listed point it was read from
        uint64_t stamp = 0;
        Vec3 world{0.f};
    };

    std::vector<Vec3> points;  // local to this object; empty: the children are the points
    bool closed = true;

    WaypointPath() = default;
    explicit WaypointPath(std::vector<Vec3> localPoints, bool isClosed = true)
        : points(std::move(localPoints)), closed(isClosed) {}

    // Number of points (listed ones, or the children).
    size_t count() const;
    // World position of point `i` (wrapping around the count); the object's position without points.
    Vec3 point(size_t i) const;
    // The same as point(i), through the caller's cache.
    Vec3 point(size_t i, PointCache& cache) const;
    // Total length in world units, the closing segment included for a closed path.
    float length() const;
    // Index of the point closest to `worldPosition` (0 without points).
    size_t nearest(Vec3 worldPosition) const;
};

}  // namespace engine
