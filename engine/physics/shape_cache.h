// ShapeCache: per collider slot, its world shape as last built, with what it was built from, so a
// collider whose transform chain and fields have not changed since (static scenery) is not rebuilt
// by the step or the query index. A terrain is placed anew each time (that is cheap), but the height
// range of its grid is walked once per grid: a grid is known by its address and its samples'
// storage. Internal to the physics module.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/heightfield.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_tables.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/world_shape.h"

namespace engine::physics {

struct ShapeCache {
    struct GridKey {
        const Heightfield* field = nullptr;
        const float* samples = nullptr;
        size_t count = 0;
        int countX = 0, countZ = 0;
        bool operator==(const GridKey&) const = default;
    };
    // What each step reads of every collider comes first, in one cache line.
    struct CachedShape {
        uint64_t entered = 0;      // PhysicsTables::entered of the slot when built; 0: nothing cached
        uint64_t poses = 0;        // Transform::poseChanges() when built
        uint64_t version = 0;      // a number of its own for every shape built
        uint64_t changedStep = 0;  // the physics step in which it was built
        Vec3 center{0.f};
        Vec3 params{0.f};
        physics::WorldShape shape;
        GridKey grid;  // a terrain's grid and its height range
        physics::HeightRange range;
        // The grid's owner besides its address: a grid freed and another made at the same address
        // (its samples too) would pass for the cached one. The weak reference keeps the owner's
        // count alive, so no later grid can share it.
        std::weak_ptr<const Heightfield> gridOwner;
    };
    std::vector<CachedShape> slots;
    const PhysicsTables& table = tables();
    uint64_t versions = 0;
    uint64_t now = 0;  // the physics step running (or the last one)

    // The shape fields buildShape reads besides the pose and centre.
    static Vec3 shapeParams(const Collider& c) {
        switch (c.shape()) {
            case Collider::Shape::Sphere:
                return Vec3(static_cast<const SphereCollider&>(c).radius, 0.f, 0.f);
            case Collider::Shape::Capsule: {
                const auto& cc = static_cast<const CapsuleCollider&>(c);
                return Vec3(cc.radius, cc.height, static_cast<float>(static_cast<int>(cc.direction)));
            }
            case Collider::Shape::Box:
                return static_cast<const BoxCollider&>(c).size;
            case Collider::Shape::Terrain:
                break;
        }
        return Vec3(0.f);
    }

    CachedShape& slot(uint32_t id) {
        if (slots.size() <= id) slots.resize(std::max<size_t>(tables().colliders.size(), id + 1));
        return slots[id];
    }

    // The height range of the terrain's grid in slot id, or null without a usable grid.
    const physics::HeightRange* rangeOf(uint32_t id, const Collider& c);

    // The world shape of the collider in slot id as it is now, from the cache when still current.
    void get(uint32_t id, const Collider& c, physics::WorldShape& out) { out = current(id, c, out); }
    // The same without a copy: the cached shape itself, or for a terrain `terrain` placed anew. The
    // reference holds until the cache grows (a collider in a slot beyond `slots`).
    const physics::WorldShape& current(uint32_t id, const Collider& c, physics::WorldShape& terrain) {
        return current(id, c, terrain, c.transform().lastChangeInChain());
    }
    // The same for a caller that has the collider's lastChangeInChain() at hand.
    const physics::WorldShape& current(uint32_t id, const Collider& c, physics::WorldShape& terrain,
                                       uint64_t lastChange) {
        if (c.shape() == Collider::Shape::Terrain) {
            physics::buildShape(c, terrain, rangeOf(id, c));
            return terrain;
        }
        const uint64_t entered = table.entered[id];
        CachedShape& cached = slot(id);
        const Vec3 params = shapeParams(c);
        if (cached.entered == entered && lastChange <= cached.poses && cached.center == c.center &&
            cached.params == params)
            return cached.shape;
        physics::buildShape(c, cached.shape);
        cached.entered = entered;
        cached.version = ++versions;
        cached.changedStep = now;
        cached.poses = Transform::poseChanges();
        cached.center = c.center;
        cached.params = params;
        return cached.shape;
    }
};

}  // namespace engine::physics
