/*
 * Enabling and disabling move a collider in and out of the physics world's table, while bounds and
 * terrain answers are worked out afresh on each call. Only the owning body is cached, keyed by the
 * world's body epoch and the direct parent.
 */
#include "engine/physics/collider.h"

#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_collider.h"
#include "engine/physics/world_shape.h"

namespace engine {

Object& Collision::object() const {
    return collider->object();
}

// Finding no body is cached too, and reparenting higher up the chain goes unnoticed until
// refreshRigidbody().
Rigidbody* Collider::attachedRigidbody() const {
    const Object* parent = object().parent();
    uint64_t epoch = PhysicsWorld::bodyEpoch();
    if (epoch != bodyEpoch_ || parent != bodyParentSeen_) {
        bodyEpoch_ = epoch;
        bodyParentSeen_ = parent;
        body_.reset();
        for (const Object* o = &object(); o; o = o->parent()) {
            if (Rigidbody* b = o->get<Rigidbody>(); b && b->isActiveAndEnabled()) {
                body_ = Ref<Rigidbody>(b);
                break;
            }
        }
    }
    return body_.get();
}

// The world's epoch starts at 1 and only grows, so 0 forces a new walk.
void Collider::refreshRigidbody() {
    bodyEpoch_ = 0;
}

Bounds Collider::bounds() const {
    physics::WorldShape s;
    physics::buildShape(*this, s);
    return s.aabb;
}

void Collider::onEnable() {
    refreshRigidbody();
    PhysicsWorld::addCollider(*this);
}

// Trigger exit handlers may run before this returns.
void Collider::onDisable() {
    PhysicsWorld::removeCollider(*this);
}

bool TerrainCollider::heightAt(float x, float z, float& height) const {
    physics::WorldShape s;
    physics::placeTerrain(*this, s);
    return physics::terrainHeight(s, x, z, height);
}

// With position.x 10 and center.x 2, x = 15 samples the grid at 3.
Vec3 TerrainCollider::normalAt(float x, float z) const {
    if (!physics::usableField(heightfield.get())) return vec3::up;
    Vec3 offset = transform().position() + center;
    return heightfield->normalAt(x - offset.x, z - offset.z);
}

}  // namespace engine
