// Rigidbody: makes an object (and the colliders on it and below it) a moving physics body.
//
// A dynamic body (the default) is moved by the physics world on every fixed step from its velocity,
// which gravity and drag change; setting the velocity is how game code pushes a creature. Solid
// contacts push dynamic bodies apart, cancel the velocity into the contact and lift them onto the
// terrain. A kinematic body is moved only by game code (through its transform or movePosition); it
// pushes dynamic bodies but is never pushed, and its velocity is measured from its motion.
//
// Contacts never spin a body: rotation changes only through the angular velocity game code sets.
// Angles are in degrees, as everywhere in the engine.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/state_hash.h"
#include "engine/math/math.h"

namespace engine::physics {
struct Broadphase;
struct Solver;
}  // namespace engine::physics

namespace engine {

class Rigidbody : public Component {
  public:
    // Axes a body may not move along or turn about (creatures freeze rotation X and Z so they do
    // not tip over).
    enum Constraints : uint8_t {
        kFreezeNone = 0,
        kFreezePositionX = 1,
        kFreezePositionY = 2,
        kFreezePositionZ = 4,
        kFreezeRotationX = 8,
        kFreezeRotationY = 16,
        kFreezeRotationZ = 32,
        kFreezePosition = 7,
        kFreezeRotation = 56,
        kFreezeAll = 63,
    };

    float mass = 1.f;           // share of the push in contacts between two dynamic bodies
    float drag = 0.f;           // linear damping, per second
    float angularDrag = 0.05f;  // angular damping, per second
    bool useGravity = true;
    bool isKinematic = false;
    uint8_t constraints = kFreezeNone;

    Vec3 velocity() const { return velocity_; }
    void checksum(StateHash& hash) const override {
        hash.add(velocity_);
        hash.add(angularVelocity_);
    }
    void setVelocity(Vec3 v) { velocity_ = v; }
    // Degrees per second about the world axes.
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 w) { angularVelocity_ = w; }
    // Changes the velocity at once by impulse / mass.
    void addImpulse(Vec3 impulse);
    // Accelerates for the next step by force / mass (cleared after each step).
    void addForce(Vec3 force);
    // Places the body; a kinematic body reports the move as its velocity on the next step.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    // A derived body that overrides these must call them.
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct physics::Broadphase;
    friend struct physics::Solver;
    Vec3 velocity_{0.f};
    Vec3 angularVelocity_{0.f};
    Vec3 force_{0.f};
    Vec3 lastPosition_{0.f};
    bool hasLastPosition_ = false;
    uint32_t slot_ = UINT32_MAX;  // index in the physics world's body table while enabled
};

}  // namespace engine
