/*
 * Impulses change the velocity at once, forces only add up, and moves write straight to the
 * transform.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Rigidbody::addImpulse(Vec3 impulse) {
    // The mass test also keeps zero out of the division below.
    if (isKinematic || mass <= 0.f) return;
    velocity_ += impulse / mass;
}

void Rigidbody::addForce(Vec3 force) {
    force_ += force;
}

void Rigidbody::movePosition(Vec3 position) {
    transform().setPosition(position);
}

void Rigidbody::moveRotation(Quat rotation) {
    transform().setRotation(rotation);
}

void Rigidbody::onEnable() {
    // A position kept from before a disable no longer counts.
    hasLastPosition_ = false;
    PhysicsWorld::addBody(*this);
}

void Rigidbody::onDisable() {
    PhysicsWorld::removeBody(*this);
}

}  // namespace engine
