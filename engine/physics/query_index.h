// QueryIndex: the spatial hash of the queries (raycast, overlapSphere). It is refreshed on the first
// query after a pose changed anywhere or a collider came or went, but not rebuilt each time: the
// colliders that have kept their shapes for a while (scenery) stay hashed as they were, and the
// others (what moves, what changed lately) are "loose", tested one by one with their bounds as they
// are now. An entry whose collider changed or left is switched off and the collider goes loose; the
// hash is built again once a quarter of it is switched off or the quiet loose colliders reach a
// quarter of it. A candidate found either way is tested with its shape as it is now. Internal to the
// physics module.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/shape_cache.h"
#include "engine/physics/spatial_hash.h"

namespace engine::physics {

struct QueryIndex {
    static constexpr uint64_t kQuietRefreshes = 30;

    uint64_t poses = ~0ull, colliders = ~0ull;
    float builtCell = -1.f;
    bool built = false;
    std::vector<uint32_t> slot;  // entry -> collider slot
    std::vector<Bounds> bounds;
    std::vector<uint64_t> version;  // entry -> the cached shape it was hashed with
    std::vector<uint8_t> active;    // entry -> still as it was hashed
    std::vector<uint8_t> include;
    std::vector<uint32_t> terrains;  // collider slots, tested on every query
    std::vector<uint32_t> looseSlot;
    std::vector<Bounds> looseBounds;
    std::vector<float> extents;
    physics::SpatialHash hash;
    Bounds all;                   // of every entry
    std::vector<uint32_t> stamp;  // per entry: the last query that tested it
    uint32_t query = 0;
    std::vector<uint32_t> found;  // slots of an overlap query, sorted before they are handed out
    // Per collider slot: its entry + 1 (0: none), the last shape seen and the refresh that saw it
    // change.
    std::vector<uint32_t> member;
    std::vector<uint64_t> seenVersion, changedAt;
    std::vector<uint64_t> seenAt;  // per entry: the last refresh that found its collider as hashed
    uint64_t refreshes = 0;
    size_t switchedOff = 0;

    void refresh(float fixedCellSize, ShapeCache& shapes);
    // Hashes the quiet loose colliders together with the entries still as they were hashed.
    void rebuild(float fixedCellSize);
    // Forgets everything (a scene went): the next query builds it from scratch.
    void clear();
    // A new query number; an entry met again in another cell under the same number is skipped.
    uint32_t nextQuery() {
        if (++query == 0) {
            std::fill(stamp.begin(), stamp.end(), 0u);
            query = 1;
        }
        return query;
    }
    // Whether a query meets this entry for the first time (switched-off entries are never met).
    bool firstVisit(uint32_t entry, uint32_t q) {
        if (stamp[entry] == q || !active[entry]) return false;
        stamp[entry] = q;
        return true;
    }
};

}  // namespace engine::physics
