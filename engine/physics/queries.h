// Queries: the raycast and overlap queries of the physics world, through its query index, and the
// same queries testing every collider (the oracle the tests hold the index to). They read the
// colliders as they are now. Internal to the physics module; PhysicsWorld documents what they answer.
#pragma once

#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/query_index.h"
#include "engine/physics/shape_cache.h"

namespace engine::physics {

struct Queries {
    QueryIndex index;

    // `cellSize` is the world's fixed cell size (0: chosen from the colliders' sizes); `shapes` the
    // world's shape cache, which the index reads and fills.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const QueryFilter& filter,
                 float cellSize, ShapeCache& shapes);
    int overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, const QueryFilter& filter,
                      float cellSize, ShapeCache& shapes);
    static bool raycastEveryCollider(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                                     const QueryFilter& filter);
    static int overlapSphereEveryCollider(Vec3 center, float radius, std::vector<Collider*>& out,
                                          const QueryFilter& filter);
    static bool terrainHeight(float x, float z, float& height);
};

}  // namespace engine::physics
