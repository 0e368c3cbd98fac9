// Collider: a volume attached to an object, solid (it blocks bodies) or a trigger (it only reports
// overlaps). The concrete shapes are SphereCollider, BoxCollider, CapsuleCollider and
// TerrainCollider.
//
// A collider belongs to the nearest enabled Rigidbody on its own object or among its ancestors; a
// collider without one is static. Colliders of the same body never interact with each other.
// The collider takes part in physics while it is enabled and its object is active; disabling,
// deactivating or destroying it ends its overlaps at once (see PhysicsWorld for the events).
//
// Tuning fields are public and read on every physics step, so they may be changed at any time.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine::physics {
struct Broadphase;
}  // namespace engine::physics

namespace engine {

class Rigidbody;
class Object;

// Axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.f};
    Vec3 max{0.f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

// What a component's onCollisionEnter receives: the contact seen from the receiving side.
// `collider` and `rigidbody` are valid for the duration of the call only.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    Vec3 point{0.f};                 // a point on the contact, world space
    Vec3 normal{0.f, 1.f, 0.f};      // unit, points from the other collider towards the receiver
    Vec3 relativeVelocity{0.f};      // receiver's velocity minus the other's, before the contact
    float depth = 0.f;               // how far the two overlapped when the contact was found

    Object& object() const;  // the other collider's object
};

class Collider : public Component {
  public:
    enum class Shape : uint8_t { Sphere, Box, Capsule, Terrain };

    explicit Collider(Shape shape) : shape_(shape) {}

    Shape shape() const { return shape_; }

    // Offset of the shape's centre from the object, in the object's local axes (scaled with it).
    Vec3 center{0.f};
    // A trigger never pushes anything; it reports enter, stay and exit instead.
    bool isTrigger = false;

    // The body this collider belongs to (nearest enabled Rigidbody on the object or an ancestor), or
    // nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds of the shape as it is now.
    Bounds bounds() const;
    // Looks up the owning body again; needed only after reparenting the collider's object under
    // another body without enabling or disabling anything (enabling does it on its own).
    void refreshRigidbody();

    // A shape that overrides these must call them: they enter and leave the physics world.
    void onEnable() override;
    void onDisable() override;

    // --- Used by the physics world. ---
    uint32_t proxyId() const { return proxyId_; }

  private:
    friend class PhysicsWorld;
    friend struct physics::Broadphase;
    Shape shape_;
    uint32_t proxyId_ = UINT32_MAX;  // slot in the physics world's collider table while enabled
    // Cached owning body; re-resolved when any body comes or goes or the object's parent changes.
    mutable Ref<Rigidbody> body_;
    mutable const Object* bodyParentSeen_ = nullptr;
    mutable uint64_t bodyEpoch_ = 0;
};

}  // namespace engine
