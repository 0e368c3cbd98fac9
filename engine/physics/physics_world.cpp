#include "engine/physics/physics_world.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/physics/broadphase.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/physics_tables.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_cache.h"
#include "engine/physics/solver.h"

// The world is split by stage, each in its own file: physics_tables.h (who takes part), shape_cache
// (the colliders' world shapes), broadphase (the pairs whose bounds meet), world_shape (the exact
// shape tests), solver (bodies moved, contacts resolved), contact_events (enter, stay, exit,
// delivered after the step), query_index and queries (raycast, overlapSphere). This file holds the
// public facade and the bookkeeping of the collider and body tables.

namespace engine {

using physics::kNone;
using physics::PhysicsTables;
using physics::tables;

namespace {

PhysicsWorld* gInstance = nullptr;

}  // namespace

struct PhysicsWorld::Impl {
    physics::ShapeCache shapeCache;
    physics::Broadphase broadphase{shapeCache};
    physics::Solver solver{broadphase};
    physics::ContactEvents events;
    physics::Queries queries;
    uint64_t stepCount = 0;

    // Sizes the stages' per-slot state for the colliders and bodies there are now, then packs the
    // colliders that take part.
    void prepare() {
        const PhysicsTables& t = tables();
        events.pairCount.resize(t.colliders.size(), 0);
        solver.bodyState.resize(t.bodies.size());
        broadphase.prepare();
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    gInstance = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (gInstance == this) gInstance = nullptr;
}

PhysicsWorld* PhysicsWorld::instance() {
    return gInstance;
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->solver.gravity;
}
void PhysicsWorld::setGravity(Vec3 g) {
    impl_->solver.gravity = g;
}
void PhysicsWorld::setCellSize(float metres) {
    impl_->broadphase.cellSize = std::max(0.f, metres);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    physics::Broadphase& bp = impl_->broadphase;
    ++bp.layerRules;
    auto set = [&](int x, int y) {
        if (collide)
            bp.layerMatrix[x] |= 1u << y;
        else
            bp.layerMatrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->broadphase.layersCollide(a, b);
}

void PhysicsWorld::physicsStep(float step) {
    Impl& m = *impl_;
    m.shapeCache.now = ++m.stepCount;
    m.solver.integrate(step);
    m.prepare();
    m.broadphase.findCandidates(false);
    m.solver.solveContacts(true, m.events.cur);
    m.solver.applyCorrections();
    m.events.mergePairs();
    m.events.deliver();
}

void PhysicsWorld::sceneUnloading() {
    impl_->events.clear();
    impl_->broadphase.dropResting();
    impl_->queries.index.clear();
}

void PhysicsWorld::findOverlaps(std::vector<ColliderPair>& out, bool bruteForce) {
    Impl& m = *impl_;
    m.solver.bodyState.assign(tables().bodies.size(), {});
    m.prepare();
    m.broadphase.findCandidates(bruteForce);
    m.events.cur.clear();
    m.solver.solveContacts(false, m.events.cur);
    out.clear();
    for (const physics::ContactPair& p : m.events.cur)
        out.push_back({p.a, p.b});  // slots, lower first
    m.events.cur.clear();
    std::sort(out.begin(), out.end());
}

size_t PhysicsWorld::colliderCount() const {
    const PhysicsTables& t = tables();
    return t.colliders.size() - t.freeColliders.size();
}

size_t PhysicsWorld::bodyCount() const {
    const PhysicsTables& t = tables();
    return t.bodies.size() - t.freeBodies.size();
}

size_t PhysicsWorld::pairCount() const {
    return impl_->events.alivePairs();
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) const {
    return impl_->queries.raycast(origin, direction, maxDistance, hit, filter, impl_->broadphase.cellSize,
                                  impl_->shapeCache);
}

bool PhysicsWorld::raycastEveryCollider(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                                        const QueryFilter& filter) const {
    return physics::Queries::raycastEveryCollider(origin, direction, maxDistance, hit, filter);
}

int PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                QueryFilter filter) const {
    return impl_->queries.overlapSphere(center, radius, out, filter, impl_->broadphase.cellSize,
                                        impl_->shapeCache);
}

int PhysicsWorld::overlapSphereEveryCollider(Vec3 center, float radius, std::vector<Collider*>& out,
                                             QueryFilter filter) const {
    return physics::Queries::overlapSphereEveryCollider(center, radius, out, filter);
}

bool PhysicsWorld::terrainHeight(float x, float z, float& height) const {
    return physics::Queries::terrainHeight(x, z, height);
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.proxyId_ != kNone) return;
    PhysicsTables& t = tables();
    if (!t.freeColliders.empty()) {
        // The lowest free slot, so slots (and with them the order of events) follow creation order
        // as far as possible.
        std::pop_heap(t.freeColliders.begin(), t.freeColliders.end(), std::greater<>());
        c.proxyId_ = t.freeColliders.back();
        t.freeColliders.pop_back();
        t.colliders[c.proxyId_] = &c;
    } else {
        c.proxyId_ = static_cast<uint32_t>(t.colliders.size());
        t.colliders.push_back(&c);
        t.entered.push_back(0);
    }
    t.entered[c.proxyId_] = ++t.colliderEpoch;
}

void PhysicsWorld::removeCollider(Collider& c) {
    uint32_t id = c.proxyId_;
    if (id == kNone) return;
    PhysicsTables& t = tables();
    // The exits are queued while the collider is still in the table, then it leaves the table (so
    // a handler may even enable it again), then they are delivered.
    if (gInstance) gInstance->impl_->events.colliderLeaving(id);
    t.colliders[id] = nullptr;
    t.freeColliders.push_back(id);
    ++t.colliderEpoch;
    std::push_heap(t.freeColliders.begin(), t.freeColliders.end(), std::greater<>());
    c.proxyId_ = kNone;
    if (gInstance) gInstance->impl_->events.deliver();
}

void PhysicsWorld::addBody(Rigidbody& b) {
    if (b.slot_ != kNone) return;
    PhysicsTables& t = tables();
    ++t.bodyEpoch;
    if (!t.freeBodies.empty()) {
        b.slot_ = t.freeBodies.back();
        t.freeBodies.pop_back();
        t.bodies[b.slot_] = &b;
    } else {
        b.slot_ = static_cast<uint32_t>(t.bodies.size());
        t.bodies.push_back(&b);
    }
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    if (b.slot_ == kNone) return;
    PhysicsTables& t = tables();
    ++t.bodyEpoch;
    t.bodies[b.slot_] = nullptr;
    t.freeBodies.push_back(b.slot_);
    b.slot_ = kNone;
}

uint64_t PhysicsWorld::bodyEpoch() {
    return tables().bodyEpoch;
}

}  // namespace engine
