// NavGeometry: the walkable and blocking geometry a navigation mesh is built from.
//
// Scene builders fill it from the scene's data: the terrain heightfield, solid obstacles (trees,
// rocks, fences, houses) as oriented boxes and upright cylinders, and loose triangles for anything
// else (a jetty that can be walked on, a wall mesh that cannot).
#pragma once

#include <vector>

#include "engine/math/heightfield.h"
#include "engine/math/math.h"

namespace engine {

// A solid box. Its footprint is cut out of the mesh; its top is walkable only when `walkableTop`.
struct NavBox {
    Vec3 center{0.f};
    Vec3 halfExtents{0.5f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    bool walkableTop = false;
};

// A solid upright cylinder standing on `base` (a tree trunk, a post).
struct NavCylinder {
    Vec3 base{0.f};
    float radius = 0.5f;
    float height = 2.f;
};

struct NavGeometry {
    Heightfield terrain;  // may be empty when the scene is all triangles
    std::vector<NavBox> boxes;
    std::vector<NavCylinder> cylinders;
    std::vector<Vec3> walkableTriangles;  // three corners per triangle; slopes above the limit are not walked
    std::vector<Vec3> blockingTriangles;  // three corners per triangle; never walked on

    bool empty() const {
        return terrain.empty() && boxes.empty() && cylinders.empty() && walkableTriangles.empty() &&
               blockingTriangles.empty();
    }
};

}  // namespace engine
