#include "engine/physics/spatial_hash.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {
// Bounds spanning more cells than this along any axis go to the large list.
constexpr int32_t kMaxCellsPerAxis = 4;

int32_t cellCoord(float v, float inverseCell) {
    float c = std::floor(v * inverseCell);
    if (c != c) c = 0.f;  // a broken pose must not break the hash
    return static_cast<int32_t>(std::clamp(c, -32767.f, 32767.f));
}
}  // namespace

SpatialHash::CellRange SpatialHash::rangeOf(const Bounds& b) const {
    return {cellCoord(b.min.x, inverseCell_), cellCoord(b.min.y, inverseCell_),
            cellCoord(b.min.z, inverseCell_), cellCoord(b.max.x, inverseCell_),
            cellCoord(b.max.y, inverseCell_), cellCoord(b.max.z, inverseCell_)};
}

uint32_t SpatialHash::bucketOf(int32_t x, int32_t y, int32_t z) const {
    // Neighbouring cells must spread over the buckets: mix the three coordinates thoroughly.
    uint64_t k = static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(static_cast<uint32_t>(y)) * 0xC2B2AE3D27D4EB4Full ^
                 static_cast<uint64_t>(static_cast<uint32_t>(z)) * 0x165667B19E3779F9ull;
    k ^= k >> 29;
    k *= 0xBF58476D1CE4E5B9ull;
    k ^= k >> 32;
    return static_cast<uint32_t>(k) & mask_;
}

void SpatialHash::build(const std::vector<Bounds>& bounds, const std::vector<uint8_t>& include,
                        float cellSize) {
    cellSize_ = std::max(cellSize, 1e-3f);
    inverseCell_ = 1.f / cellSize_;
    entries_.clear();
    large_.clear();
    included_.clear();
    for (uint32_t i = 0; i < bounds.size(); ++i) {
        if (!include[i]) continue;
        included_.push_back(i);
        CellRange r = rangeOf(bounds[i]);
        if (r.x1 - r.x0 >= kMaxCellsPerAxis || r.y1 - r.y0 >= kMaxCellsPerAxis ||
            r.z1 - r.z0 >= kMaxCellsPerAxis) {
            large_.push_back(i);
            continue;
        }
        for (int32_t z = r.z0; z <= r.z1; ++z)
            for (int32_t y = r.y0; y <= r.y1; ++y)
                for (int32_t x = r.x0; x <= r.x1; ++x)
                    entries_.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y),
                                        static_cast<int16_t>(z), static_cast<uint8_t>(x - r.x0),
                                        static_cast<uint8_t>(y - r.y0), static_cast<uint8_t>(z - r.z0), 0, i,
                                        0u});
    }
    uint32_t buckets = 16;
    while (buckets < entries_.size())
        buckets <<= 1;
    mask_ = buckets - 1;
    bucketStart_.assign(buckets + 1, 0);
    for (Entry& e : entries_) {
        e.bucket = bucketOf(e.x, e.y, e.z);
        ++bucketStart_[e.bucket + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b)
        bucketStart_[b + 1] += bucketStart_[b];
    sorted_.resize(entries_.size());
    // Scatter, using the start of each bucket as its running insertion point, then shift back.
    for (const Entry& e : entries_)
        sorted_[bucketStart_[e.bucket]++] = e;
    for (uint32_t b = buckets; b > 0; --b)
        bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
}

void SpatialHash::findPairs(const std::vector<Bounds>& bounds, std::vector<ColliderPair>& out) const {
    const uint32_t buckets = mask_ + 1;
    for (uint32_t b = 0; b < buckets; ++b) {
        uint32_t begin = bucketStart_[b], end = bucketStart_[b + 1];
        for (uint32_t i = begin; i + 1 < end; ++i) {
            const Entry& ei = sorted_[i];
            const Bounds& bi = bounds[ei.id];
            for (uint32_t j = i + 1; j < end; ++j) {
                const Entry& ej = sorted_[j];
                if (ej.id == ei.id || ej.x != ei.x || ej.y != ei.y || ej.z != ei.z) continue;
                // Report the pair only from the first cell both share, so it comes out once: there
                // the cell is the first of its range along each axis for at least one of the two.
                if ((ei.dx && ej.dx) || (ei.dy && ej.dy) || (ei.dz && ej.dz)) continue;
                if (!bi.intersects(bounds[ej.id])) continue;
                out.push_back(ei.id < ej.id ? ColliderPair{ei.id, ej.id} : ColliderPair{ej.id, ei.id});
            }
        }
    }
    // Large bounds against everything else (and each other once).
    for (size_t k = 0; k < large_.size(); ++k) {
        uint32_t l = large_[k];
        const Bounds& bl = bounds[l];
        for (uint32_t other : included_) {
            if (other == l) continue;
            bool otherLarge = std::binary_search(large_.begin(), large_.end(), other);
            if (otherLarge && other < l) continue;
            if (!bl.intersects(bounds[other])) continue;
            out.push_back(l < other ? ColliderPair{l, other} : ColliderPair{other, l});
        }
    }
}

}  // namespace engine::physics
