// Broadphase: the first half of each physics step. It packs the colliders that take part (their
// cached shapes, bodies, trigger flags and layers), splits them into resting and moving ones, and
// finds the pairs whose bounds meet: the resting ones once, when they come to rest, the moving ones
// by a sweep along x (or a spatial hash when they are many) and against the resting ones through a
// hash of those. It also holds the rules of which pairs may interact at all (layers, bodies,
// triggers). Internal to the physics module.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/contact_events.h"
#include "engine/physics/physics_tables.h"
#include "engine/physics/shape_cache.h"
#include "engine/physics/spatial_hash.h"
#include "engine/physics/world_shape.h"

namespace engine::physics {

struct Broadphase {
    explicit Broadphase(ShapeCache& cache);

    float cellSize = 0.f;  // the world's fixed cell size; 0: chosen from the colliders' sizes
    uint32_t layerMatrix[32];

    ShapeCache& shapeCache;

    // Per collider slot, rebuilt each step. A shape is the cached one of its slot (a terrain's is
    // placed into `terrainShapes`), read through a pointer, so a collider that has not changed costs
    // no copy.
    std::vector<const physics::WorldShape*> shapes;
    std::vector<physics::WorldShape> terrainShapes;
    std::vector<Bounds> bounds;
    std::vector<uint8_t> include;  // in the broadphase this step
    struct Proxy {
        uint32_t body = kNone;  // slot of the owning body
        int32_t layer = 0;
        uint8_t trigger = 0;
    };
    std::vector<Proxy> proxies;
    struct BodySeen {
        uint64_t epoch = 0;    // PhysicsTables::bodyEpoch when looked up
        uint64_t entered = 0;  // PhysicsTables::entered of the slot then
        uint32_t body = kNone;
    };
    std::vector<BodySeen> bodySeen;  // per collider slot
    std::vector<uint32_t> terrains;
    std::vector<uint32_t> bodied;  // active non-terrain colliders that belong to a body
    std::vector<uint32_t> dense;   // packed index -> collider slot
    size_t denseCount = 0;

    physics::SpatialHash hash;
    std::vector<ColliderPair> candidates;
    std::vector<float> extents;

    // The resting part of the broadphase: colliders without a body whose shapes have not changed for
    // kRestSteps steps (scenery, creatures standing still), hashed once with the pairs among them
    // that touch, and kept while every one of them stays as it was taken (same shape, trigger flag
    // and layer, no body, still taking part) and the layers' rules stay the same. Each step hashes
    // only the others (bodies and what moved lately), or sweeps them when they are few, and looks
    // up in the resting hash those of them that can meet a resting collider at all. Two resting
    // colliders touch the same way on every step, so their pairs are found when the set is taken
    // and handed to each step as they are.
    struct Resting {
        physics::SpatialHash hash;
        std::vector<uint32_t> slots;     // resting index -> collider slot
        std::vector<uint64_t> versions;  // the cached shape each was taken with
        std::vector<uint8_t> trigger;    // the trigger flag and layer each was taken with
        std::vector<int32_t> layer;
        std::vector<Bounds> bounds;
        std::vector<uint8_t> include;
        std::vector<ColliderPair> pairs;    // bounds that meet among them, by resting index
        std::vector<ContactPair> touching;  // the pairs among them that touch and may interact
        std::vector<uint32_t> member;       // per collider slot: resting index + 1, or 0
        std::vector<uint32_t> stamp;        // per resting index: the last lookup that met it
        uint32_t lookup = 0;
        uint32_t layers = 0, triggerLayers = 0;  // the layers the resting colliders (triggers) are on
        uint64_t layerRules = 0;                 // Broadphase::layerRules when taken
    };
    static constexpr uint64_t kRestSteps = 25;
    static constexpr size_t kFewMoving = 256;
    Resting resting;
    std::vector<uint32_t> denseOf;     // per collider slot: its packed index this step
    std::vector<uint32_t> moving;      // the moving colliders' packed indices this step
    std::vector<uint8_t> restFlag;     // per packed index: one of the resting set this step
    std::vector<uint32_t> sweep;       // the moving ones in order of their bounds' lower x
    std::vector<uint32_t> sweptSlots;  // the slots of the last sweep, in its order
    std::vector<uint32_t> sweepMark;   // per collider slot: whether this sweep takes it (yet)
    uint32_t sweepRound = 0;

    uint64_t layerRules = 1;       // counts the changes of the layer matrix
    bool restingPairsDue = false;  // the candidates of this pass leave the resting pairs out

    bool layersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (layerMatrix[a] >> b) & 1u;
    }

    // The largest edge of the bounds.
    static float extentOf(const Bounds& b) {
        Vec3 size = b.size();
        return std::max({size.x, size.y, size.z});
    }

    // Shapes, bodies and broadphase flags of every collider as they are now, packed densely (index
    // k is the collider in slot dense[k]) so that the step skips free slots.
    void add(uint32_t id, Collider* c, const PhysicsTables& t, uint64_t lastChange);
    // Packs every collider that takes part now (see add).
    void prepare();
    // Twice the median of the given extents (it reorders them), unless a cell size is set.
    float chooseCellSize(std::vector<float>& sizes) const;
    // Marks in restFlag the packed colliders that are the resting colliders their slots were taken
    // as, and counts them (`seen`) and the quiet ones outside the set (`quiet`).
    void markResting(size_t& seen, size_t& quiet);
    // Forgets the resting set; the next step takes it anew.
    void dropResting();
    // Takes every quiet collider without a body into the resting hash.
    void rebuildResting();
    // Whether packed moving collider k can meet any resting collider: one of a layer its own meets,
    // and a trigger unless k is a trigger or has a body.
    bool meetsResting(uint32_t k) const;
    // Splits this step's colliders into resting and moving ones (include[] then marks the moving),
    // taking the resting set anew when one of it changed or enough others have come to rest.
    void partition();

    void addCandidate(uint32_t i, uint32_t j) {
        candidates.push_back(i < j ? ColliderPair{i, j} : ColliderPair{j, i});
    }
    // The resting colliders whose bounds meet those of moving collider k.
    void meetResting(uint32_t k);
    // The pairs among the moving colliders whose bounds meet, in the order testing each pair would
    // give (by packed index): they are swept along x in order of their lower edge, so each meets only
    // those that begin before it ends, and the pairs found are sorted.
    void sweepMoving();
    // The pairs of packed colliders whose bounds meet, into `candidates`: by testing every pair (the
    // oracle), or by the resting and moving colliders, the pairs among the resting ones then due
    // from `resting.touching`.
    void findCandidates(bool bruteForce);

    // Whether packed colliders i and j may interact: not of the same body, a trigger or a body on
    // at least one side, and layers that meet.
    bool mayInteract(uint32_t i, uint32_t j) const {
        const Proxy &pi = proxies[i], &pj = proxies[j];
        if (pi.body != kNone && pi.body == pj.body) return false;
        if (!pi.trigger && !pj.trigger && pi.body == kNone && pj.body == kNone) return false;
        return layersCollide(pi.layer, pj.layer);
    }
};

}  // namespace engine::physics
