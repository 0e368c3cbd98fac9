// WorldShape: a collider's shape placed in world space for one physics step, and the contact and
// ray tests between such shapes. Internal to the physics module.
//
// Spheres and capsules are both "a segment with a radius" (a sphere's segment has no length), so
// one set of tests covers them.
#pragma once

#include "engine/math/heightfield.h"
#include "engine/physics/collider.h"

namespace engine::physics {

struct WorldShape {
    Collider::Shape type = Collider::Shape::Sphere;
    Vec3 center{0.f};
    Vec3 p0{0.f}, p1{0.f};  // sphere and capsule core segment
    float radius = 0.f;
    Vec3 half{0.f};  // box half extents
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    const Heightfield* field = nullptr;  // terrain
    Vec3 fieldOffset{0.f};               // terrain
    Bounds aabb;

    void translate(Vec3 d) {
        center += d;
        p0 += d;
        p1 += d;
        fieldOffset += d;
        aabb.min += d;
        aabb.max += d;
    }
};

// How two shapes touch. `normal` points from b towards a (the way to push a out of b).
struct Contact {
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    float depth = 0.f;  // positive when overlapping
};

// The grid, or nullptr when it is empty or malformed (fewer samples than its size says).
const Heightfield* usableField(const Heightfield* f);

// The lowest and highest sample of a grid, which with the grid's place make a terrain's bounds.
struct HeightRange {
    float lo = 0.f, hi = 0.f;
};
HeightRange heightRange(const Heightfield& f);

// Builds the world shape of a collider from its object's current pose. A terrain's bounds take the
// grid's height range from `range` when the caller keeps it (it costs a walk over every sample).
void buildShape(const Collider& c, WorldShape& out, const HeightRange* range = nullptr);
// A terrain's shape without its bounds (left at its centre): what the ground tests need.
void placeTerrain(const Collider& c, WorldShape& out);

// Solid shapes closer than this still count as touching, so a body resting on the ground or
// leaning on a wall keeps one contact instead of flickering in and out of it.
constexpr float kContactSkin = 0.005f;

// True when a and b are closer than `skin` (depth > -skin); fills the contact. Terrain is handled
// by terrainContact, not here.
bool contact(const WorldShape& a, const WorldShape& b, float skin, Contact& out);
// A shape against the ground: depth is how far its lowest point is below the surface, normal the
// surface normal there. False when the shape is outside the grid or more than `skin` above it.
bool terrainContact(const WorldShape& a, const WorldShape& terrain, float skin, Contact& out);
// Ground height of a terrain shape under (x, z).
bool terrainHeight(const WorldShape& terrain, float x, float z, float& height);

// First hit of the ray (unit direction) within maxDistance; a ray starting inside a shape does not
// hit it.
bool raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& t, Vec3& normal);
bool rayBounds(const Bounds& b, Vec3 origin, Vec3 dir, float maxDistance);

}  // namespace engine::physics
