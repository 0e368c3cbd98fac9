// SpatialHash: the broadphase. Each step it sorts the colliders' bounds into cubic cells (a counting
// sort into hashed buckets, so the cost is linear) and reports each pair of bounds that overlap,
// once. Bounds much larger than a cell (a lake's water volume) are kept apart and tested against
// everything instead of being spread over thousands of cells. Internal to the physics module.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

class SpatialHash {
  public:
    // `include[i]` says whether bounds[i] takes part. Buffers are kept between calls.
    void build(const std::vector<Bounds>& bounds, const std::vector<uint8_t>& include, float cellSize);
    // Appends every overlapping pair (a < b) to `out`.
    void findPairs(const std::vector<Bounds>& bounds, std::vector<ColliderPair>& out) const;

    float cellSize() const { return cellSize_; }
    size_t entryCount() const { return entries_.size(); }

  private:
    // One cell of a collider's range, kept small (20 bytes) because the step is memory bound.
    // Cell coordinates are clamped to 16 bits (cells that far out share the edge cells).
    struct Entry {
        int16_t x, y, z;     // this cell
        uint8_t dx, dy, dz;  // how far this cell is from the first cell of the collider's range
        uint8_t unused = 0;
        uint32_t id;
        uint32_t bucket;
    };
    struct CellRange {
        int32_t x0, y0, z0, x1, y1, z1;
    };
    CellRange rangeOf(const Bounds& b) const;
    uint32_t bucketOf(int32_t x, int32_t y, int32_t z) const;

    float cellSize_ = 1.f;
    float inverseCell_ = 1.f;
    uint32_t mask_ = 0;
    std::vector<Entry> entries_;
    std::vector<Entry> sorted_;
    std::vector<uint32_t> bucketStart_;  // mask_ + 2 entries: bucket b is sorted_[start[b], start[b+1])
    std::vector<uint32_t> large_;
    std::vector<uint32_t> included_;
};

}  // namespace engine::physics
