// SpatialHash: the broadphase. Each step it sorts the colliders' bounds into cubic cells (a radix
// sort by hashed bucket, so the cost is linear and the memory is walked in order) and reports each
// pair of bounds that overlap, once. Bounds much larger than a cell (a lake's water volume) are kept
// apart and tested against everything instead of being spread over thousands of cells. Built with
// `lookup`, it also answers which colliders have a cell (the raycast and overlap queries walk the
// cells they cross). Internal to the physics module.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

class SpatialHash {
  public:
    // `include[i]` says whether bounds[i] takes part. Buffers are kept between calls.
    void build(const std::vector<Bounds>& bounds, const std::vector<uint8_t>& include, float cellSize,
               bool lookup = false);
    // Appends every overlapping pair (a < b) to `out`.
    void findPairs(const std::vector<Bounds>& bounds, std::vector<ColliderPair>& out) const;

    float cellSize() const { return cellSize_; }
    // The cell holding world coordinate v along one axis (clamped as the entries are).
    int32_t cellCoordinate(float v) const;
    // Calls visit(id) for every collider with an entry in cell (x, y, z); needs a build with lookup.
    template <class Visit>
    void forEachInCell(int32_t x, int32_t y, int32_t z, Visit&& visit) const {
        if (starts_.empty()) return;
        const uint32_t bucket = hashOf(x, y, z) & bucketMask_;
        const auto cx = static_cast<uint16_t>(x), cy = static_cast<uint16_t>(y),
                   cz = static_cast<uint16_t>(z);
        for (uint32_t i = starts_[bucket], end = starts_[bucket + 1]; i < end; ++i) {
            const Entry& e = entries_[i];
            if (e.x == cx && e.y == cy && e.z == cz) visit(e.id);
        }
    }
    // Bounds too large for the cells, tested against everything (ascending ids).
    const std::vector<uint32_t>& large() const { return large_; }
    size_t entryCount() const { return entries_.size(); }

  private:
    // One cell of a collider's range, kept to 16 bytes because the step is memory bound.
    // Cell coordinates are clamped to 16 bits (cells that far out share the edge cells).
    struct Entry {
        uint32_t bucket;  // the full hash of the cell until the first radix pass cuts it down
        uint32_t id;
        uint16_t x, y, z;  // this cell
        // Bit 0, 1, 2: this cell is not the first of the collider's range along x, y, z.
        uint8_t later;
        uint8_t unused = 0;
    };
    struct CellRange {
        int32_t x0, y0, z0, x1, y1, z1;
    };
    CellRange rangeOf(const Bounds& b) const;
    static uint32_t hashOf(int32_t x, int32_t y, int32_t z);
    // Stable sort of entries_ by the low `bits` bits of their hash (their bucket), through sorted_.
    void sortByBucket(uint32_t bits);

    float cellSize_ = 1.f;
    float inverseCell_ = 1.f;
    std::vector<Entry> entries_;                 // sorted by bucket once built
    std::vector<Entry> sorted_;                  // the other half of each radix pass
    std::vector<uint32_t> counts_, nextCounts_;  // of the digits of one radix pass and of the next
    std::vector<uint32_t> large_;
    std::vector<uint8_t> isLarge_;  // per bounds index: in large_
    std::vector<uint32_t> starts_;  // with lookup: where each bucket's entries begin (one past the end last)
    uint32_t bucketMask_ = 0;
    std::vector<uint32_t> included_;
};

}  // namespace engine::physics
