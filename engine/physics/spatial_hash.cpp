#include "engine/physics/spatial_hash.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {
// Bounds spanning more cells than this along any axis go to the large list.
constexpr int32_t kMaxCellsPerAxis = 4;
// Width of a radix sort digit: its counts (16 KB) stay in the first-level cache.
constexpr uint32_t kDigitBits = 12;
// The fewest buckets a build has (as a power of two). A level holds a few hundred entries, so the
// buckets follow the entries down instead of clearing and summing 4096 counts each step.
constexpr uint32_t kMinBits = 4;

int32_t cellCoord(float v, float inverseCell) {
    float c = v * inverseCell;
    if (c != c) return 0;  // a broken pose must not break the hash
    // Clamped first, so the conversion is always in range; then rounded down by hand, which is
    // cheaper here than std::floor.
    c = std::min(std::max(c, -32767.f), 32767.f);
    auto i = static_cast<int32_t>(c);
    return i - (static_cast<float>(i) > c);
}
}  // namespace

int32_t SpatialHash::cellCoordinate(float v) const {
    return cellCoord(v, inverseCell_);
}

inline SpatialHash::CellRange SpatialHash::rangeOf(const Bounds& b) const {
    return {cellCoord(b.min.x, inverseCell_), cellCoord(b.min.y, inverseCell_),
            cellCoord(b.min.z, inverseCell_), cellCoord(b.max.x, inverseCell_),
            cellCoord(b.max.y, inverseCell_), cellCoord(b.max.z, inverseCell_)};
}

uint32_t SpatialHash::hashOf(int32_t x, int32_t y, int32_t z) {
    // Neighbouring cells must spread over the buckets: mix the three coordinates thoroughly.
    uint64_t k = static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(static_cast<uint32_t>(y)) * 0xC2B2AE3D27D4EB4Full ^
                 static_cast<uint64_t>(static_cast<uint32_t>(z)) * 0x165667B19E3779F9ull;
    k ^= k >> 29;
    k *= 0xBF58476D1CE4E5B9ull;
    k ^= k >> 32;
    return static_cast<uint32_t>(k);
}

void SpatialHash::sortByBucket(uint32_t bits) {
    // Least significant digit first, kDigitBits at a time, so every pass writes to a few thousand
    // places that stay in cache instead of to one place per bucket spread over the whole array (the
    // cost that grew with the number of colliders). Each pass counts the digit of the next one while
    // it moves the entries, so only the first digit has a counting pass of its own.
    const uint32_t mask = (1u << bits) - 1;
    {
        const uint32_t first = (1u << std::min(kDigitBits, bits)) - 1;
        counts_.assign(first + 1, 0);
        for (const Entry& e : entries_)
            ++counts_[e.bucket & first];
    }
    sorted_.resize(entries_.size());
    for (uint32_t shift = 0; shift < bits; shift += kDigitBits) {
        const uint32_t digits = 1u << std::min(kDigitBits, bits - shift);
        uint32_t sum = 0;
        for (uint32_t d = 0; d < digits; ++d) {
            uint32_t c = counts_[d];
            counts_[d] = sum;
            sum += c;
        }
        const uint32_t nextShift = shift + kDigitBits;
        const bool more = nextShift < bits;
        const uint32_t nextDigits = more ? 1u << std::min(kDigitBits, bits - nextShift) : 1u;
        nextCounts_.assign(nextDigits, 0);
        Entry* to = sorted_.data();
        uint32_t* start = counts_.data();
        uint32_t* next = nextCounts_.data();
        for (const Entry& e : entries_) {
            // The entries hold the full hash of their cell until the first pass cuts it to the bucket.
            uint32_t bucket = e.bucket & mask;
            Entry& moved = to[start[(bucket >> shift) & (digits - 1)]++];
            moved = e;
            moved.bucket = bucket;
            if (more) ++next[(bucket >> nextShift) & (nextDigits - 1)];
        }
        entries_.swap(sorted_);
        counts_.swap(nextCounts_);
    }
}

void SpatialHash::build(const std::vector<Bounds>& bounds, const std::vector<uint8_t>& include,
                        float cellSize, bool lookup) {
    cellSize_ = std::max(cellSize, 1e-3f);
    inverseCell_ = 1.f / cellSize_;
    entries_.clear();
    large_.clear();
    included_.clear();
    isLarge_.assign(bounds.size(), 0);
    for (uint32_t i = 0; i < bounds.size(); ++i) {
        if (!include[i]) continue;
        included_.push_back(i);
        CellRange r = rangeOf(bounds[i]);
        if (r.x1 - r.x0 >= kMaxCellsPerAxis || r.y1 - r.y0 >= kMaxCellsPerAxis ||
            r.z1 - r.z0 >= kMaxCellsPerAxis) {
            large_.push_back(i);
            isLarge_[i] = 1;
            continue;
        }
        for (int32_t z = r.z0; z <= r.z1; ++z)
            for (int32_t y = r.y0; y <= r.y1; ++y)
                for (int32_t x = r.x0; x <= r.x1; ++x) {
                    auto later = static_cast<uint8_t>((x != r.x0) | (y != r.y0) << 1 | (z != r.z0) << 2);
                    uint32_t hash = hashOf(x, y, z);
                    entries_.push_back({hash, i, static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                                        static_cast<uint16_t>(z), later});
                }
    }
    // As many buckets as entries (a power of two), so few cells share one.
    uint32_t bits = kMinBits;
    while ((size_t{1} << bits) < entries_.size())
        ++bits;
    sortByBucket(bits);
    bucketMask_ = (1u << bits) - 1;
    starts_.clear();
    if (!lookup) return;
    starts_.assign((size_t{1} << bits) + 1, 0);
    for (const Entry& e : entries_)
        ++starts_[e.bucket + 1];
    for (size_t b = 1; b < starts_.size(); ++b)
        starts_[b] += starts_[b - 1];
}

void SpatialHash::findPairs(const std::vector<Bounds>& bounds, std::vector<ColliderPair>& out) const {
    const Entry* entries = entries_.data();
    const auto count = static_cast<uint32_t>(entries_.size());
    for (uint32_t begin = 0, end = 0; begin < count; begin = end) {
        const uint32_t bucket = entries[begin].bucket;
        end = begin + 1;
        while (end < count && entries[end].bucket == bucket)
            ++end;
        for (uint32_t i = begin; i + 1 < end; ++i) {
            const Entry& ei = entries[i];
            const Bounds& bi = bounds[ei.id];
            for (uint32_t j = i + 1; j < end; ++j) {
                const Entry& ej = entries[j];
                const Bounds& bj = bounds[ej.id];
                // Every test is evaluated without branching: these come out true and false at random,
                // and mispredicting them cost more than the tests. A collider is in a cell once, so
                // the same cell means two different colliders. The pair is reported only from the
                // first cell both share, so it comes out once: there the cell is the first of its
                // range along each axis for at least one of the two.
                bool report = (ej.x == ei.x) & (ej.y == ei.y) & (ej.z == ei.z) & !(ei.later & ej.later) &
                              (bi.min.x <= bj.max.x) & (bi.max.x >= bj.min.x) & (bi.min.y <= bj.max.y) &
                              (bi.max.y >= bj.min.y) & (bi.min.z <= bj.max.z) & (bi.max.z >= bj.min.z);
                if (report)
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
            if (isLarge_[other] && other < l) continue;
            if (!bl.intersects(bounds[other])) continue;
            out.push_back(l < other ? ColliderPair{l, other} : ColliderPair{other, l});
        }
    }
}

}  // namespace engine::physics
