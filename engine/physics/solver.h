// Solver: what a physics step does to the bodies. It integrates them (gravity, forces, drag,
// velocity, angular velocity, constraints; kinematic bodies have their velocity measured), tests
// the broadphase's candidates and the bodies against the terrain exactly, pushing solid contacts
// apart and cancelling the velocity into them as they are found, and finally moves the bodies by
// what their contacts did. Internal to the physics module.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/broadphase.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/world_shape.h"

namespace engine::physics {

struct Solver {
    explicit Solver(const Broadphase& pairs) : broadphase(pairs) {}

    // The bodies' working copy during a step; velocities go back to the bodies before the events.
    struct BodyState {
        Vec3 correction{0.f};
        Vec3 velocity{0.f};
        float inverseMass = 0.f;
        uint8_t freeze = 0;
    };

    Vec3 gravity{0.f, -9.81f, 0.f};
    const Broadphase& broadphase;  // this step's colliders and candidate pairs
    std::vector<BodyState> bodyState;

    // The shape of collider i, moved by what the contacts so far did to its body (`scratch` holds
    // the moved copy when there is one).
    const physics::WorldShape& shapeNow(uint32_t i, physics::WorldShape& scratch) const;
    // The velocity of collider i's body during the step (zero without one).
    Vec3 velocityOf(uint32_t i) const;
    // Pushes apart the bodies of a solid contact (a along +normal) and cancels their approach.
    void resolve(uint32_t i, uint32_t j, const physics::Contact& c);
    // Records in `found` the pair of packed colliders i and j under their slots.
    void addPair(std::vector<ContactPair>& found, uint32_t i, uint32_t j, PairKind kind,
                 const physics::Contact& c, Vec3 relativeVelocity) const {
        found.push_back(makePair(broadphase.dense[i], broadphase.dense[j], kind, c, relativeVelocity));
    }
    // Exact tests of the broadphase candidates and of bodies against the terrain; solid contacts are
    // resolved as they are found when `resolveContacts` is set.
    void solveContacts(bool resolveContacts, std::vector<ContactPair>& found);
    // Moves the dynamic bodies by their velocities (after gravity, forces, drag and constraints)
    // and measures the velocity of the kinematic ones from how far they were moved.
    void integrate(float dt);
    // Hands the velocities back to the dynamic bodies and moves them by what their contacts did
    // (frozen axes left alone).
    void applyCorrections();
};

}  // namespace engine::physics
