/*
 * Turns terrain, triangles and solid shapes into a grid of square cells holding one ground height
 * each, then answers height, nearest point, straight walk and path queries on it. build must
 * succeed first: it rasterises ground, marks what blocks it, erodes by the agent radius, labels
 * connected regions and sizes the search buffers. Straight walks, regions and A* share one
 * neighbour rule, so they agree on which steps are allowed. findPath uses the regions to settle on
 * a reachable goal, runs the search, then walks the parent links back and straightens them. The
 * search buffers are shared by all path queries on a grid, so findPath calls on it must not
 * overlap, although it is const.
 */
#include "engine/navigation/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/navigation/nav_mesh.h"

namespace engine {

namespace {

// Marks a cell with no surface. NaN fails ordered comparisons, so code tests kGround, the walkable
// flag or isnan before trusting a height.
constexpr float kNoGround = std::numeric_limits<float>::quiet_NaN();
// 4,194,304 cells. Also keeps cell indices well inside int and int32_t.
constexpr size_t kMaxCells = size_t{1} << 22;  // the cell grows on huge maps to keep within this
// 65,536 cells. A search that reaches this count stops and returns the closed cell nearest the
// goal by estimate.
constexpr int kMaxExpansions = 1 << 16;        // cells one path search may close

// Cell flags while building.
constexpr uint8_t kGround = 1;    // has a surface
constexpr uint8_t kSteep = 2;     // its surface is too steep
constexpr uint8_t kWall = 4;      // a blocking surface stands in the way (eroded by the radius)
// Kept apart from kWall because the radius is already in the grown shape; the distance pass must
// not add it a second time.
constexpr uint8_t kObstacle = 8;  // inside an obstacle grown by the agent radius

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Compares the cosine of the slope with the limit, taking the absolute value so either winding
// order counts as facing up. A triangle with almost no area has no usable normal and is reported
// as not flat.
bool flatEnough(Vec3 a, Vec3 b, Vec3 c, float cosMax) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    return len > 1e-12f && std::abs(n.y) / len >= cosMax;
}

// Starts inside out, with minimums at the largest float and maximums at the lowest, so the first
// point added sets every bound and empty() can tell that none was.
struct Extent {
    float minX = std::numeric_limits<float>::max(), minZ = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxZ = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
    void add(Vec3 p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    bool empty() const { return minX > maxX; }
};

}  // namespace

// Row by row index: with origin 0, cell 0.5 and width 10, the point (1.2, 0.6) is column 2, row 1,
// index 12. The negated test also turns away NaN, and it comes before the casts because truncation
// would pull -0.3 into column 0.
int NavGrid::cellIndex(float x, float z) const {
    float fx = (x - origin_.x) / cell_, fz = (z - origin_.z) / cell_;
    if (!(fx >= 0.f && fz >= 0.f)) return -1;
    int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    if (ix >= width_ || iz >= depth_) return -1;
    return iz * width_ + ix;
}

// Needs an index inside the grid. The height is copied as stored, so it is NaN for a cell without
// ground.
Vec3 NavGrid::cellCentre(int index) const {
    int ix = index % width_, iz = index / width_;
    return Vec3(origin_.x + (ix + 0.5f) * cell_, height_[static_cast<size_t>(index)],
                origin_.z + (iz + 0.5f) * cell_);
}

// Input is checked before any member changes, but the later "nothing walkable is left" failure
// comes after the grid has been overwritten. Use the grid only after a true result.
bool NavGrid::build(const NavGeometry& g, const NavMeshSettings& s, std::string& error) {
    auto bad = [&](std::string what) {
        error = std::move(what);
        return false;
    };
    // The checks are written as negated comparisons so that a NaN setting is refused too;
    // `cellSize <= 0.01` would let it through.
    if (!(s.cellSize > 0.01f)) return bad("setting cellSize must be above 0.01");
    if (!(s.agentHeight > 0.f)) return bad("setting agentHeight must be positive");
    if (!(s.agentRadius >= 0.f)) return bad("setting agentRadius must not be negative");
    if (!(s.agentMaxClimb >= 0.f)) return bad("setting agentMaxClimb must not be negative");
    if (!(s.agentMaxSlope >= 0.f && s.agentMaxSlope < 90.f))
        return bad("setting agentMaxSlope must be in 0..90");
    for (size_t i = 0; i < g.boxes.size(); ++i) {
        const NavBox& b = g.boxes[i];
        if (!finite(b.center) || !finite(b.halfExtents) || b.halfExtents.x < 0.f || b.halfExtents.y < 0.f ||
            b.halfExtents.z < 0.f)
            return bad("obstacle box " + std::to_string(i) + " has an invalid centre or size");
    }
    for (size_t i = 0; i < g.cylinders.size(); ++i) {
        const NavCylinder& c = g.cylinders[i];
        if (!finite(c.base) || !(c.radius >= 0.f) || !(c.height >= 0.f))
            return bad("obstacle cylinder " + std::to_string(i) + " has an invalid base, radius or height");
    }
    for (auto [tris, what] : {std::pair{&g.walkableTriangles, "walkableTriangles"},
                              std::pair{&g.blockingTriangles, "blockingTriangles"}}) {
        if (tris->size() % 3 != 0)
            return bad(std::string(what) + " has " + std::to_string(tris->size()) +
                       " corners, not a multiple of three");
        for (size_t t = 0; t < tris->size(); ++t)
            if (!finite((*tris)[t]))
                return bad(std::string(what) + " triangle " + std::to_string(t / 3) +
                           " has a corner that is not a number");
    }
    if (!g.terrain.empty() && g.terrain.heights.size() < static_cast<size_t>(g.terrain.countX) *
                                                             static_cast<size_t>(g.terrain.countZ))
        return bad("terrain has fewer heights than its samples");

    // The cosine falls as the slope grows, so a surface is walkable when its normal's y is at
    // least this. A 45 degree limit gives about 0.707.
    const float cosMax = std::cos(s.agentMaxSlope * kDeg2Rad);
    // Walkable surfaces: terrain, walkable triangles that are flat enough, walkable box tops.
    std::vector<Vec3> surfaces;  // triangles
    // Walkable triangles that are too steep join the blocking ones, so they stand in the way
    // instead of vanishing from the grid.
    std::vector<Vec3> walls = g.blockingTriangles;
    for (size_t t = 0; t < g.walkableTriangles.size(); t += 3) {
        const Vec3* v = &g.walkableTriangles[t];
        auto& into = flatEnough(v[0], v[1], v[2], cosMax) ? surfaces : walls;
        into.insert(into.end(), v, v + 3);
    }
    for (const NavBox& b : g.boxes) {
        if (!b.walkableTop) continue;
        Quat q = glm::normalize(b.rotation);
        // Corners of the top face: bit 0 of k picks the x side and bit 1 the z side. The two
        // triangles added below share the diagonal from corner 0 to corner 3. A top tilted past
        // the slope limit is left out, while the box still blocks as an obstacle.
        Vec3 c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = b.center + q * (Vec3((k & 1) ? 1.f : -1.f, 1.f, (k & 2) ? 1.f : -1.f) * b.halfExtents);
        if (!flatEnough(c[0], c[1], c[3], cosMax)) continue;
        surfaces.insert(surfaces.end(), {c[0], c[1], c[3], c[0], c[3], c[2]});
    }
    // Only walkable surfaces and terrain set the grid's extent. Obstacles reaching beyond it are
    // clipped by cellRange or cellIndex.
    Extent ext;
    if (!g.terrain.empty()) {
        ext.add(g.terrain.origin);
        ext.add(g.terrain.origin + Vec3(g.terrain.sizeX(), 0.f, g.terrain.sizeZ()));
    }
    for (Vec3 v : surfaces)
        ext.add(v);
    if (ext.empty()) return bad("nothing walkable: no terrain and no walkable triangles");

    // A cell is at least one agent radius wide, so a large radius overrides a finer cellSize.
    cell_ = std::max(s.cellSize, s.agentRadius);
    climb_ = s.agentMaxClimb;
    // A surface with no width along an axis still gets one cell there.
    float sizeX = std::max(ext.maxX - ext.minX, cell_), sizeZ = std::max(ext.maxZ - ext.minZ, cell_);
    // Grows the cell until the grid fits the limit. A 2000 by 2000 m map at 0.5 m would need 16
    // million cells; three rounds give 0.9765625 m and 2048 by 2048, exactly the limit, which is
    // accepted.
    while (static_cast<size_t>(std::ceil(sizeX / cell_)) * static_cast<size_t>(std::ceil(sizeZ / cell_)) >
           kMaxCells)
        cell_ *= 1.25f;
    width_ = static_cast<int>(std::ceil(sizeX / cell_));
    depth_ = static_cast<int>(std::ceil(sizeZ / cell_));
    origin_ = Vec3(ext.minX, 0.f, ext.minZ);
    const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(depth_);
    height_.assign(cells, kNoGround);
    std::vector<uint8_t> flags(cells, 0);
    auto centreX = [&](int ix) { return origin_.x + (ix + 0.5f) * cell_; };
    auto centreZ = [&](int iz) { return origin_.z + (iz + 0.5f) * cell_; };
    // Cell span covering lo to hi along one axis, clipped to the grid. A span wholly outside comes
    // back with its first index above its last, so the loops over it do nothing.
    auto cellRange = [&](float lo, float hi, int count, float o) {
        int a = std::max(0, static_cast<int>(std::floor((lo - o) / cell_)));
        int b = std::min(count - 1, static_cast<int>(std::floor((hi - o) / cell_)));
        return std::pair{a, b};
    };

    // Terrain goes first so that surfaces above it can replace its height. Cells whose centre
    // falls outside the heightfield stay without ground.
    if (!g.terrain.empty()) {
        const Heightfield& hf = g.terrain;
        for (int iz = 0; iz < depth_; ++iz)
            for (int ix = 0; ix < width_; ++ix) {
                float x = centreX(ix), z = centreZ(iz);
                if (!hf.contains(x, z)) continue;
                size_t i = static_cast<size_t>(iz * width_ + ix);
                height_[i] = hf.heightAt(x, z);
                flags[i] = kGround | (hf.normalAt(x, z).y >= cosMax ? 0 : kSteep);
            }
    }
    // The highest walkable surface over a cell is its ground (a jetty over the shallows, a box top).
    for (size_t t = 0; t < surfaces.size(); t += 3) {
        Vec3 a = surfaces[t], b = surfaces[t + 1], c = surfaces[t + 2];
        // Twice the signed area seen from above, and the divisor of the barycentric weights. It is
        // near zero for a triangle standing on edge, which covers no cell centre and is skipped.
        float den = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::abs(den) < 1e-12f) continue;
        auto [x0, x1] = cellRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), width_, origin_.x);
        auto [z0, z1] = cellRange(std::min({a.z, b.z, c.z}), std::max({a.z, b.z, c.z}), depth_, origin_.z);
        for (int iz = z0; iz <= z1; ++iz)
            for (int ix = x0; ix <= x1; ++ix) {
                float x = centreX(ix), z = centreZ(iz);
                float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / den;
                float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / den;
                float w = 1.f - u - v;
                // The small negative tolerance lets a centre lying on an edge shared by two
                // triangles count despite rounding, so no hole opens along the seam.
                if (u < -1e-5f || v < -1e-5f || w < -1e-5f) continue;
                float y = u * a.y + v * b.y + w * c.y;
                size_t i = static_cast<size_t>(iz * width_ + ix);
                // The flag is tested first because an empty cell's height is NaN and `y > NaN` is
                // false. Assigning kGround outright also clears kSteep, so a flat jetty over a
                // steep bank can be walked.
                if (!(flags[i] & kGround) || y > height_[i]) {
                    height_[i] = y;
                    flags[i] = kGround;
                }
            }
    }
    const float r = s.agentRadius;
    // With ground at 0, a climb of 0.4 and a height of 1.8, an obstacle from 0 to 0.3 is stepped
    // over, one from 0 to 1 blocks, and one from 2 to 3 passes overhead. Ground heights must be
    // final before this is used.
    auto inBand = [&](size_t i, float lo, float hi) {
        // An obstacle from lo to hi is in a walker's way when it rises above a step and starts below its
        // head.
        return lo < height_[i] + s.agentHeight && hi > height_[i] + climb_;
    };
    for (const NavBox& b : g.boxes) {
        Quat q = glm::normalize(b.rotation);
        Quat inv = glm::conjugate(q);
        // World bounds of the rotated box. They choose the cells to visit and give the vertical
        // band, while the exact footprint is tested in the box's own axes below.
        Extent e;
        for (int k = 0; k < 8; ++k)
            e.add(b.center + q * (Vec3((k & 1) ? 1.f : -1.f, (k & 2) ? 1.f : -1.f, (k & 4) ? 1.f : -1.f) *
                                  b.halfExtents));
        auto [x0, x1] = cellRange(e.minX - r, e.maxX + r, width_, origin_.x);
        auto [z0, z1] = cellRange(e.minZ - r, e.maxZ + r, depth_, origin_.z);
        for (int iz = z0; iz <= z1; ++iz)
            for (int ix = x0; ix <= x1; ++ix) {
                size_t i = static_cast<size_t>(iz * width_ + ix);
                if (!(flags[i] & kGround)) continue;
                Vec3 local = inv * (Vec3(centreX(ix), height_[i], centreZ(iz)) - b.center);
                // Grows the footprint by the radius on each side as a rectangle, so its corners
                // stay square and block slightly more than a rounded outline would.
                if (std::abs(local.x) > b.halfExtents.x + r || std::abs(local.z) > b.halfExtents.z + r)
                    continue;
                // On a level walkable top the ground equals e.maxY, so the box does not rise above
                // the climb and the cell stays open. Lower ground beside it is still blocked
                // within the radius when the top is more than a climb above.
                if (inBand(i, e.minY, e.maxY)) flags[i] |= kObstacle;
            }
    }
    for (const NavCylinder& c : g.cylinders) {
        // Radius and clearance are added once, then compared squared to avoid a square root per
        // cell.
        float reach = c.radius + r;
        auto [x0, x1] = cellRange(c.base.x - reach, c.base.x + reach, width_, origin_.x);
        auto [z0, z1] = cellRange(c.base.z - reach, c.base.z + reach, depth_, origin_.z);
        for (int iz = z0; iz <= z1; ++iz)
            for (int ix = x0; ix <= x1; ++ix) {
                size_t i = static_cast<size_t>(iz * width_ + ix);
                if (!(flags[i] & kGround)) continue;
                float dx = centreX(ix) - c.base.x, dz = centreZ(iz) - c.base.z;
                if (dx * dx + dz * dz <= reach * reach && inBand(i, c.base.y, c.base.y + c.height))
                    flags[i] |= kObstacle;
            }
    }
    // Blocking and steep triangles: sampled finely enough that a wall standing on its edge marks
    // the cells it passes through.
    for (size_t t = 0; t < walls.size(); t += 3) {
        Vec3 a = walls[t], b = walls[t + 1], c = walls[t + 2];
        float longest = std::max({glm::length(b - a), glm::length(c - a), glm::length(c - b)});
        // Samples lie at most 0.4 of a cell apart along each edge, unless the cap of 2000 is
        // reached. With 0.5 m cells, a longest edge of 3.9 m gives 3.9 / 0.2 = 19.5, so n is 20.
        // The pairs with u + v up to n cover the whole triangle, edges included.
        int n = std::clamp(static_cast<int>(std::ceil(longest / (0.4f * cell_))), 1, 2000);
        for (int u = 0; u <= n; ++u)
            for (int v = 0; v <= n - u; ++v) {
                Vec3 p = a + (b - a) * (static_cast<float>(u) / n) + (c - a) * (static_cast<float>(v) / n);
                int i = cellIndex(p.x, p.z);
                if (i < 0 || !(flags[static_cast<size_t>(i)] & kGround)) continue;
                if (inBand(static_cast<size_t>(i), p.y, p.y))
                    flags[static_cast<size_t>(i)] |= kWall;
                else if (p.y > height_[static_cast<size_t>(i)] + climb_ &&
                         p.y < height_[static_cast<size_t>(i)] + s.agentHeight)
                    flags[static_cast<size_t>(i)] |= kWall;
            }
    }

    // Distance (metres, between cell centres) to the nearest cell that cannot be stood on or lies
    // beyond the grid's edge, so walkers keep their radius from drops, walls and steep ground.
    std::vector<float> dist(cells, std::numeric_limits<float>::max());
    // Cells that distance is measured from. kObstacle is left out because those shapes already
    // include the radius; counting them here would widen the clearance twice.
    auto hard = [&](size_t i) { return !(flags[i] & kGround) || (flags[i] & (kSteep | kWall)); };
    // Straight and diagonal step lengths for a two pass distance sweep. The first pass takes
    // distances from cells already visited to the left and in the row before, the second from the
    // opposite side. Both are needed, and each depends on its scan direction.
    const float d1 = cell_, d2 = cell_ * 1.41421356f;
    for (int iz = 0; iz < depth_; ++iz)
        for (int ix = 0; ix < width_; ++ix) {
            size_t i = static_cast<size_t>(iz * width_ + ix);
            if (hard(i)) {
                dist[i] = 0.f;
                continue;
            }
            float d = std::numeric_limits<float>::max();
            if (ix == 0 || iz == 0 || ix == width_ - 1 || iz == depth_ - 1) d = d1;  // the edge beyond
            if (ix > 0) d = std::min(d, dist[i - 1] + d1);
            if (iz > 0) d = std::min(d, dist[i - static_cast<size_t>(width_)] + d1);
            if (ix > 0 && iz > 0) d = std::min(d, dist[i - static_cast<size_t>(width_) - 1] + d2);
            if (ix < width_ - 1 && iz > 0) d = std::min(d, dist[i - static_cast<size_t>(width_) + 1] + d2);
            dist[i] = d;
        }
    // Runs backwards so that the right hand and next row neighbours already hold final values when
    // they are read.
    for (int iz = depth_ - 1; iz >= 0; --iz)
        for (int ix = width_ - 1; ix >= 0; --ix) {
            size_t i = static_cast<size_t>(iz * width_ + ix);
            float d = dist[i];
            if (ix < width_ - 1) d = std::min(d, dist[i + 1] + d1);
            if (iz < depth_ - 1) d = std::min(d, dist[i + static_cast<size_t>(width_)] + d1);
            if (ix < width_ - 1 && iz < depth_ - 1)
                d = std::min(d, dist[i + static_cast<size_t>(width_) + 1] + d2);
            if (ix > 0 && iz < depth_ - 1) d = std::min(d, dist[i + static_cast<size_t>(width_) - 1] + d2);
            dist[i] = d;
        }
    walkable_.assign(cells, 0);
    walkableCount_ = 0;
    Extent walked;
    for (size_t i = 0; i < cells; ++i) {
        // The unwalkable edge lies about half a cell short of the nearest blocked centre.
        if (hard(i) || (flags[i] & kObstacle) || dist[i] - 0.5f * cell_ < r - 1e-4f) continue;
        walkable_[i] = 1;
        ++walkableCount_;
        walked.add(cellCentre(static_cast<int>(i)));
    }
    if (walkableCount_ == 0)
        return bad("nothing walkable is left once slopes, obstacles and clearance are applied");
    // Centres were collected, so half a cell is added sideways to reach the outer edges of the
    // walkable cells.
    boundsMin_ = Vec3(walked.minX - 0.5f * cell_, walked.minY, walked.minZ - 0.5f * cell_);
    boundsMax_ = Vec3(walked.maxX + 0.5f * cell_, walked.maxY, walked.maxZ + 0.5f * cell_);
    // Slopes a walker may take between two cells, beyond the step it may climb.
    slopeRise_ = std::tan(std::min(s.agentMaxSlope, 89.f) * kDeg2Rad) * 1.05f;

    // Connected areas, so a goal another area holds is known unreachable without searching.
    region_.assign(cells, -1);
    // Flood fill with a vector as the queue: q moves forward and nothing is removed. A cell gets
    // its region when it is pushed, so it enters once and the reserve is enough.
    std::vector<int32_t> queue;
    queue.reserve(cells);
    int regions = 0;
    for (size_t seed = 0; seed < cells; ++seed) {
        if (!walkable_[seed] || region_[seed] >= 0) continue;
        queue.clear();
        queue.push_back(static_cast<int32_t>(seed));
        region_[seed] = regions;
        for (size_t q = 0; q < queue.size(); ++q) {
            int c = queue[q];
            int cx = c % width_, cz = c / width_;
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = cx + dx, nz = cz + dz;
                    if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
                    int n = nz * width_ + nx;
                    // The connection test gives the same answer in both directions, so a region
                    // does not depend on which of its cells was the seed.
                    if (region_[static_cast<size_t>(n)] >= 0 || !connected(c, n)) continue;
                    region_[static_cast<size_t>(n)] = regions;
                    queue.push_back(n);
                }
        }
        ++regions;
    }
    regionCount_ = regions;

    // Stamps start at 0 and the first search uses 1, so all cells begin as unvisited.
    stamp_.assign(cells, 0);
    cost_.assign(cells, 0.f);
    parent_.assign(cells, -1);
    closed_.assign(cells, 0);
    open_.clear();
    // This capacity is also the limit the search obeys instead of growing the heap.
    open_.reserve(cells * 2);
    cellPath_.clear();
    cellPath_.reserve(cells);
    searchStamp_ = 0;
    return true;
}

bool NavGrid::connected(int a, int b) const {
    const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
    if (!walkable_[ia] || !walkable_[ib]) return false;
    int ax = a % width_, az = a / width_, bx = b % width_, bz = b / width_;
    int dx = bx - ax, dz = bz - az;
    float run = (dx != 0 && dz != 0) ? cell_ * 1.41421356f : cell_;
    if (std::abs(height_[ia] - height_[ib]) > std::max(climb_, run * slopeRise_)) return false;
    // A diagonal step needs both cells beside it to be walkable, though their heights are not
    // compared.
    if (dx != 0 && dz != 0)  // no cutting past a blocked corner
        return walkable_[static_cast<size_t>(az * width_ + bx)] &&
               walkable_[static_cast<size_t>(bz * width_ + ax)];
    return true;
}

bool NavGrid::walkableAt(float x, float z) const {
    int i = cellIndex(x, z);
    return i >= 0 && walkable_[static_cast<size_t>(i)];
}

// Looks for ground, not for the walkable flag, so a cell blocked by an obstacle or slope still
// gives its height. Callers that need walkable ground check that themselves.
float NavGrid::groundHeight(float x, float z, float fallback) const {
    int i = cellIndex(x, z);
    if (i < 0 || std::isnan(height_[static_cast<size_t>(i)])) return fallback;
    const float own = height_[static_cast<size_t>(i)];
    // Bilinear between the four nearest centres, where they are ground of the same level.
    float fx = (x - origin_.x) / cell_ - 0.5f, fz = (z - origin_.z) / cell_ - 0.5f;
    // Index of the lower centre, which is -1 in the first half cell. At x = 0.25 with origin 0 and
    // cell 1, fx is -0.25 and x0 is -1; clamping makes both columns 0, so the height stays flat
    // towards the border.
    int x0 = static_cast<int>(std::floor(fx)), z0 = static_cast<int>(std::floor(fz));
    float tx = fx - x0, tz = fz - z0;
    float h[4];
    for (int k = 0; k < 4; ++k) {
        int cx = std::clamp(x0 + (k & 1), 0, width_ - 1), cz = std::clamp(z0 + (k >> 1), 0, depth_ - 1);
        float v = height_[static_cast<size_t>(cz * width_ + cx)];
        // A neighbour that is missing or on another level is replaced by the cell's own height, so
        // a jetty's edge is not blended down into the ground below. The factor 1.5 leaves room for
        // the diagonal run of about 1.414 cells.
        h[k] = (std::isnan(v) || std::abs(v - own) > std::max(climb_, cell_ * slopeRise_ * 1.5f)) ? own : v;
    }
    float a = h[0] + (h[1] - h[0]) * tx, b = h[2] + (h[3] - h[2]) * tx;
    return a + (b - a) * tz;
}

// Returns -1 before a grid is built or when no walkable cell qualifies. The box is applied to
// cells sideways and to the stored centre height vertically; on equal scores the first cell
// scanned wins.
int NavGrid::nearestCell(Vec3 p, Vec3 extents) const {
    if (width_ == 0) return -1;
    int x0 = std::max(0, static_cast<int>(std::floor((p.x - extents.x - origin_.x) / cell_)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::floor((p.x + extents.x - origin_.x) / cell_)));
    int z0 = std::max(0, static_cast<int>(std::floor((p.z - extents.z - origin_.z) / cell_)));
    int z1 = std::min(depth_ - 1, static_cast<int>(std::floor((p.z + extents.z - origin_.z) / cell_)));
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (int iz = z0; iz <= z1; ++iz)
        for (int ix = x0; ix <= x1; ++ix) {
            size_t i = static_cast<size_t>(iz * width_ + ix);
            if (!walkable_[i] || std::abs(height_[i] - p.y) > extents.y) continue;
            float cx = origin_.x + (ix + 0.5f) * cell_, cz = origin_.z + (iz + 0.5f) * cell_;
            // Distance to the cell's square, not to its centre, so it is zero for a point inside.
            float dx = std::max(std::abs(p.x - cx) - 0.5f * cell_, 0.f);
            float dz = std::max(std::abs(p.z - cz) - 0.5f * cell_, 0.f);
            // Along the ground first: one layer per cell, so the cell under the point is the one meant
            // even when the slope beside it comes nearer in a straight line.
            float dy = p.y - height_[i];
            // Height counts for a hundredth in the squared sum: 2 m of height adds 0.04, the same
            // as 0.2 m sideways.
            float d = dx * dx + dz * dz + 0.01f * dy * dy;
            if (d < bestD) {
                bestD = d;
                best = static_cast<int>(i);
            }
        }
    return best;
}

bool NavGrid::nearestPoint(Vec3 p, Vec3& out, Vec3 extents) const {
    int i = nearestCell(p, extents);
    if (i < 0) return false;
    Vec3 c = cellCentre(i);
    // Slightly under half a cell keeps the clamped point off the border, so a later lookup by
    // position lands in this same cell.
    const float half = 0.49f * cell_;
    float x = std::clamp(p.x, c.x - half, c.x + half), z = std::clamp(p.z, c.z - half, c.z + half);
    out = Vec3(x, groundHeight(x, z, c.y), z);
    return true;
}

// `h` is written only on success. The interpolated height, not the stored centre height, is what
// must lie within searchHeight.
bool NavGrid::heightAt(Vec3 p, float& h, float searchHeight) const {
    int i = cellIndex(p.x, p.z);
    if (i < 0 || !walkable_[static_cast<size_t>(i)]) return false;
    float y = groundHeight(p.x, p.z, height_[static_cast<size_t>(i)]);
    if (std::abs(y - p.y) > searchHeight) return false;
    h = y;
    return true;
}

// Walks the line in the ground plane and requires each change of cell to be a permitted step. The
// y of both points is ignored, and both ends in one walkable cell always succeed.
bool NavGrid::lineOfSight(Vec3 from, Vec3 to) const {
    int prev = cellIndex(from.x, from.z);
    if (prev < 0 || !walkable_[static_cast<size_t>(prev)]) return false;
    Vec3 d = to - from;
    float len = std::sqrt(d.x * d.x + d.z * d.z);
    // Samples are at most a quarter cell apart, so the next one is in the same cell or a touching
    // one, as the connection test requires. Equal points give zero steps, which skips the loop and
    // its division.
    int steps = static_cast<int>(std::ceil(len / (0.25f * cell_)));
    for (int k = 1; k <= steps; ++k) {
        float t = static_cast<float>(k) / steps;
        int c = cellIndex(from.x + d.x * t, from.z + d.z * t);
        if (c == prev) continue;
        if (c < 0) return false;
        int px = prev % width_, pz = prev / width_, cx = c % width_, cz = c / width_;
        if (std::abs(cx - px) > 1 || std::abs(cz - pz) > 1) return false;  // cannot happen at this spacing
        if (!connected(prev, c)) return false;
        prev = c;
    }
    return true;
}

bool NavGrid::canStep(Vec3 from, Vec3 to) const {
    return lineOfSight(from, to);
}

// Distances are squared and in cells. The rings reach across the whole grid, so -1 comes back only
// when no cell has this region.
int NavGrid::nearestInRegion(int goal, int region) const {
    const int gx = goal % width_, gz = goal / width_;
    const int maxRing = std::max(width_, depth_);
    int best = -1;
    long bestD = std::numeric_limits<long>::max();
    for (int ring = 0; ring <= maxRing; ++ring) {
        // A ring further out than the best found so far cannot hold a closer cell.
        if (best >= 0 && static_cast<long>(ring) * ring > bestD) break;
        for (int dz = -ring; dz <= ring; ++dz)
            for (int dx = -ring; dx <= ring; ++dx) {
                // Visits only the ring's outline, since the inside was covered by smaller rings.
                if (std::abs(dx) != ring && std::abs(dz) != ring) continue;
                int x = gx + dx, z = gz + dz;
                if (x < 0 || z < 0 || x >= width_ || z >= depth_) continue;
                int c = z * width_ + x;
                if (region_[static_cast<size_t>(c)] != region) continue;
                long d = static_cast<long>(dx) * dx + static_cast<long>(dz) * dz;
                if (d < bestD) {
                    bestD = d;
                    best = c;
                }
            }
    }
    return best;
}

// Both cells must be walkable. The stamp makes the previous search's costs, parents and closed
// flags stale without clearing the arrays. When the goal is reached it is returned, since its
// estimate of 0 beats the others.
int NavGrid::search(int start, int goal) const {
    if (++searchStamp_ == 0) {  // wrapped: every cell is fresh again
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        searchStamp_ = 1;
    }
    const uint32_t now = searchStamp_;
    const int gx = goal % width_, gz = goal / width_;
    // Length of the shortest eight-way route with nothing in the way: 5 columns and 2 rows at cell
    // size 1 give 5 + 0.828 = 5.828. Step costs ignore height, so this does not overestimate
    // beyond rounding, and closed cells need no reopening.
    auto estimate = [&](int c) {
        float dx = static_cast<float>(std::abs(c % width_ - gx)),
              dz = static_cast<float>(std::abs(c / width_ - gz));
        return cell_ * (std::max(dx, dz) + 0.41421356f * std::min(dx, dz));
    };
    // Reversed order, because the standard heap functions keep the largest element in front and
    // the search needs the smallest. Ties go to the lower cell index, so equal routes resolve the
    // same way each time. Push and pop must use the same ordering.
    auto later = [](const Open& a, const Open& b) { return a.f > b.f || (a.f == b.f && a.cell > b.cell); };
    open_.clear();
    stamp_[static_cast<size_t>(start)] = now;
    cost_[static_cast<size_t>(start)] = 0.f;
    parent_[static_cast<size_t>(start)] = -1;
    closed_[static_cast<size_t>(start)] = 0;
    open_.push_back({estimate(start), start});
    int best = start;
    float bestH = estimate(start);
    int expanded = 0;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        Open top = open_.back();
        open_.pop_back();
        const size_t ci = static_cast<size_t>(top.cell);
        // A cell is pushed again when a cheaper way to it is found, and its older entry stays in
        // the heap. The cheapest is popped first and later copies are dropped here.
        if (closed_[ci]) continue;
        closed_[ci] = 1;
        float h = estimate(top.cell);
        if (h < bestH) {
            bestH = h;
            best = top.cell;
        }
        if (top.cell == goal || ++expanded >= kMaxExpansions) break;
        const int cx = top.cell % width_, cz = top.cell / width_;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = cx + dx, nz = cz + dz;
                if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
                int n = nz * width_ + nx;
                if (!connected(top.cell, n)) continue;
                const size_t ni = static_cast<size_t>(n);
                float g = cost_[ci] + ((dx != 0 && dz != 0) ? cell_ * 1.41421356f : cell_);
                // The stamp is checked first because the closed flag and cost of an unstamped cell
                // belong to an earlier search.
                if (stamp_[ni] == now && (closed_[ni] || cost_[ni] <= g)) continue;
                if (open_.size() == open_.capacity()) continue;  // full: the search ends with what it has
                stamp_[ni] = now;
                closed_[ni] = 0;
                cost_[ni] = g;
                parent_[ni] = top.cell;
                open_.push_back({g + estimate(n), n});
                std::push_heap(open_.begin(), open_.end(), later);
            }
    }
    return best;
}

// Both ends must lie on walkable cells, so callers with free positions snap them first. At least
// two corners must be allowed, for the start and the end. If both are in one cell, the result is
// just those two points.
NavPathStatus NavGrid::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, size_t maxCorners) const {
    corners.clear();
    int start = cellIndex(from.x, from.z), goal = cellIndex(to.x, to.z);
    if (start < 0 || goal < 0 || !walkable_[static_cast<size_t>(start)] ||
        !walkable_[static_cast<size_t>(goal)] || maxCorners < 2)
        return NavPathStatus::Failed;
    bool partial = false;
    const int region = region_[static_cast<size_t>(start)];
    // A goal in another region is swapped for the closest cell of the start's own region, which
    // avoids exhausting that region in a hopeless search. The result is then Partial even if the
    // new goal is reached.
    if (region_[static_cast<size_t>(goal)] != region) {
        goal = nearestInRegion(goal, region);
        partial = true;
        if (goal < 0) return NavPathStatus::Failed;
    }
    const int reached = search(start, goal);
    Vec3 end = to;
    // Unless the true goal was reached, the path ends at the point of the reached cell closest to
    // `to`, at that spot's ground height. A complete path keeps `to` exactly as given.
    if (partial || reached != goal) {
        partial = true;
        Vec3 c = cellCentre(reached);
        const float half = 0.49f * cell_;
        end.x = std::clamp(to.x, c.x - half, c.x + half);
        end.z = std::clamp(to.z, c.z - half, c.z + half);
        end.y = groundHeight(end.x, end.z, c.y);
    }
    cellPath_.clear();
    // Follows parents from the reached cell to the start, whose parent is -1, then reverses. It
    // must run before another search overwrites the links.
    for (int c = reached; c >= 0; c = parent_[static_cast<size_t>(c)])
        cellPath_.push_back(c);
    std::reverse(cellPath_.begin(), cellPath_.end());
    // Pulled straight: from each corner, on to the farthest cell of the path still in sight.
    corners.push_back(from);
    Vec3 anchor = from;
    const size_t n = cellPath_.size();
    // If cell 3 is the first one hidden from the anchor, cell 2 becomes a corner and the new
    // anchor. Cell 3 needs no second look, since the search already found the step from 2 to 3
    // allowed. The last cell is tested at the real end point, not at its centre.
    for (size_t k = 1; k < n; ++k) {
        Vec3 next = (k + 1 == n) ? end : cellCentre(cellPath_[k]);
        if (lineOfSight(anchor, next)) continue;
        // Keeps a place for the end. With maxCorners 3, the start and one bend fit, and a second
        // bend returns Partial holding those two points.
        if (corners.size() + 1 >= maxCorners) return NavPathStatus::Partial;  // ends at the last corner kept
        anchor = cellCentre(cellPath_[k - 1]);
        corners.push_back(anchor);
    }
    corners.push_back(end);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace engine
