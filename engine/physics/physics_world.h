// PhysicsWorld: the physics service. The app adds one to the Engine (engine.addSystem(&physics));
// components reach it through PhysicsWorld::instance().
//
// Every fixed step (Engine physicsStep, 0.02 s) it:
//   1. moves the dynamic bodies (gravity, forces, drag, velocity, angular velocity, constraints) and
//      measures the velocity of kinematic ones;
//   2. finds every overlapping pair of colliders: those at rest are paired once when they come to
//      rest, the moving ones by a sweep along x (or a spatial hash when they are many) and against
//      the resting ones through a hash of those (cost about linear in the number of colliders);
//   3. pushes solid contacts apart (dynamic bodies out of fences, trees, each other and the terrain)
//      and cancels the velocity into each contact;
//   4. after the step, delivers the events gathered during it (never from inside the solver):
//      - trigger enter, stay (every later step while overlapping) and exit, for every pair where at
//        least one side is a trigger;
//      - collision enter, for two solid colliders where at least one has a body, once per contact.
//
// Who receives an event: for each side of a pair, the live components of the collider's own object
// first, then those of the object that owns the collider's body when that is another object. So a
// trigger on a child (the jaws on a rig) is heard by the child's components before the body owner's.
// The side of the collider with the lower slot (slots are handed out lowest first, so usually the
// one enabled first) is delivered first. Only enabled components on active objects receive events,
// and each event is re-checked before every handler: a handler may disable, deactivate or destroy
// anything, and an enter or stay whose collider has gone (or is waiting to be destroyed) is dropped.
// A side hears an exit only if it heard the enter.
//
// Ending overlaps: when a collider is disabled, its object deactivated or the collider destroyed,
// its trigger overlaps end AT ONCE: the exits are delivered from inside that disable (to the live
// components of both sides), while the leaving collider is still readable. A collider waiting to be
// destroyed (destroy() asked for, not yet done) takes part in no further step: its overlaps end at
// the next step with exits, and it gets no new enter. A scene load drops every overlap silently.
//
// Pairs never interact when both colliders belong to the same body, when neither side is a trigger
// and neither has a body, or when their objects' layers are set not to collide. The terrain meets
// only colliders that belong to a body.
//
// Solid contacts keep a skin of 5 mm: shapes that close count as touching, so a body resting on the
// ground or leaning on a fence has one lasting contact and one collision enter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"

namespace engine {

class Rigidbody;

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;
    Collider* collider = nullptr;  // valid until the end of the frame
};

// What a query looks at. Layers are the objects' layer numbers (0..31).
struct QueryFilter {
    bool includeTriggers = false;
    uint32_t layerMask = 0xffffffffu;
    const Rigidbody* ignoreBody = nullptr;  // skip the colliders of this body (e.g. the caster's own)
};

// Two colliders found overlapping, by proxy id (lower first); used by tests and tools.
struct ColliderPair {
    uint32_t a = 0;
    uint32_t b = 0;
    bool operator==(const ColliderPair&) const = default;
    bool operator<(const ColliderPair& o) const { return a != o.a ? a < o.a : b < o.b; }
};

class PhysicsWorld : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world created last that is still alive, or nullptr.
    static PhysicsWorld* instance();

    Vec3 gravity() const;
    void setGravity(Vec3 g);  // default (0, -9.81, 0)
    // Edge of a spatial hash cell in metres; 0 (the default) picks it from the colliders' sizes.
    void setCellSize(float metres);
    // Whether objects on layers a and b meet (pairs, contacts and events). All pairs meet by default.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // --- Queries; they read the colliders as they are now. ---
    // They run through a spatial hash of the colliders' bounds, built on the first query after any
    // pose changed or a collider came or went, so a run of queries with nothing moving between them
    // costs a few cells each. A collider whose size or centre field grows without anything moving is
    // seen at its new size from the next physics step.
    // First solid collider or terrain hit by the ray within maxDistance (the nearest; of equal
    // distances, the collider enabled into the lower slot). `direction` need not be unit.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 const QueryFilter& filter = {}) const;
    // Every collider touching the ball (triggers included by default), in slot order; returns how
    // many were added.
    int overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                      QueryFilter filter = {true, 0xffffffffu, nullptr}) const;
    // The same queries testing every collider: the oracle the tests hold the hash to.
    bool raycastEveryCollider(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                              const QueryFilter& filter = {}) const;
    int overlapSphereEveryCollider(Vec3 center, float radius, std::vector<Collider*>& out,
                                   QueryFilter filter = {true, 0xffffffffu, nullptr}) const;
    // Highest terrain under (x, z); false where no terrain collider covers the point.
    bool terrainHeight(float x, float z, float& height) const;

    // --- Diagnostics. ---
    // Overlapping pairs as they are now, by the spatial hash or (the test oracle) by testing every
    // pair; sorted. Both honour the same pair rules as the step.
    void findOverlaps(std::vector<ColliderPair>& out, bool bruteForce = false);
    size_t colliderCount() const;
    size_t bodyCount() const;
    size_t pairCount() const;  // overlaps and contacts kept since the last step

    // --- EngineSystem. ---
    void physicsStep(float step) override;
    void sceneUnloading() override;

    // --- Used by Collider and Rigidbody. ---
    static void addCollider(Collider& c);
    static void removeCollider(Collider& c);
    static void addBody(Rigidbody& b);
    static void removeBody(Rigidbody& b);
    static uint64_t bodyEpoch();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
