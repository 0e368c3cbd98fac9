// PhysicsTables: the colliders and bodies that are enabled on active objects, by slot, and the test of
// whether a collider takes part in physics now. The table lives outside any one PhysicsWorld so that
// components enabled before the world is added are still seen. Internal to the physics module.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace engine {

class Rigidbody;

namespace physics {

// No slot (a collider without a body, a pair's missing index).
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

struct PhysicsTables {
    std::vector<Collider*> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<Rigidbody*> bodies;
    std::vector<uint32_t> freeBodies;
    uint64_t bodyEpoch = 1;
    uint64_t colliderEpoch = 1;     // changes whenever a collider enters or leaves the table
    std::vector<uint64_t> entered;  // per slot: colliderEpoch when its collider entered
};

// The one table of the process.
inline PhysicsTables& tables() {
    static PhysicsTables t;
    return t;
}

// A collider takes part while it is live and neither it nor any of its objects waits to be destroyed.
// For one that takes part, `lastChange` is the latest pose change on its chain (its transform's
// lastChangeInChain()), found in the same walk up.
inline bool participates(const Collider* c, uint64_t& lastChange) {
    if (!c || !c->isActiveAndEnabled() || c->destroyQueued()) return false;
    uint64_t latest = 0;
    for (const Object* o = &c->object(); o; o = o->parent()) {
        if (o->destroyQueued()) return false;
        latest = std::max(latest, o->transform().ownChange());
    }
    lastChange = latest;
    return true;
}

inline bool participates(const Collider* c) {
    uint64_t lastChange = 0;
    return participates(c, lastChange);
}

}  // namespace physics
}  // namespace engine
