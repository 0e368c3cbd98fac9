// TerrainCollider: the ground of a level, a height grid shared with the navigation mesh builder and
// the terrain renderer. The grid's coordinates are world coordinates, shifted by the object's world
// position and the collider's centre (the terrain never rotates or scales).
//
// The terrain is solid ground for bodies: a body whose shape dips below the surface is lifted onto it
// (a body with gravity rests on it). Only colliders that belong to a body meet the terrain; static
// colliders and the terrain ignore each other. Outside the grid there is no ground, and a grid
// with fewer samples than its size says is no ground at all.
//
// The physics world reads a grid's height range (for the terrain's bounds in rays and overlap
// queries) once per grid: to change the ground, give the collider a new grid rather than writing
// into the samples of the one it holds.
#pragma once

#include <memory>

#include "engine/math/heightfield.h"
#include "engine/physics/collider.h"

namespace engine {

class TerrainCollider : public Collider {
  public:
    TerrainCollider() : Collider(Shape::Terrain) {}
    explicit TerrainCollider(std::shared_ptr<const Heightfield> field)
        : Collider(Shape::Terrain), heightfield(std::move(field)) {}
    std::shared_ptr<const Heightfield> heightfield;

    // Ground height under (x, z) in world space; false outside the grid or without a grid.
    bool heightAt(float x, float z, float& height) const;
    Vec3 normalAt(float x, float z) const;
};

}  // namespace engine
