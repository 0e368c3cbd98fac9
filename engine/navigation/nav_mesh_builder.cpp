/*
 * Turns scene geometry into Detour tiles and tiles into a NavMesh, in two halves that share
 * nothing but a NavTileSet, so a set read from a cache can go straight to the second. buildTiles
 * checks the input, gathers obstacles and loose triangles in a soup, fixes the bounds and voxel
 * settings common to the tiles, then runs the Recast steps tile by tile, from voxels through
 * regions and contours to encoded bytes. assemble copies those bytes into a Detour mesh and sets
 * up its queries. Errors are logged and end the build; a tile with nothing walkable is merely left
 * out.
 */
#include "engine/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_backend.h"

namespace engine {

namespace {

// Detour's default query filter passes a polygon when it has at least one flag set, so one without
// this flag is invisible to the queries.
constexpr unsigned short kWalkFlag = 1;

// Passes Recast's own error messages on to the log.
class BuildContext : public rcContext {
  public:
    // Logging on, timers off: the base constructor switches both on, and nothing here reads the
    // timings.
    BuildContext() : rcContext(true) { enableTimer(false); }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            Log::warning("navmesh: ", std::string_view(msg, static_cast<size_t>(len)));
    }
};

// Starts inside out, so the first point added sets both corners; a box still holding nothing has
// min above max and overlaps nothing.
struct Aabb {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};
    void add(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Height is left out because a tile covers the full height of the mesh; touching edges count
    // as overlap.
    bool overlapsXZ(const float* bmin, const float* bmax) const {
        return min.x <= bmax[0] && max.x >= bmin[0] && min.z <= bmax[2] && max.z >= bmin[2];
    }
};

// Obstacles and loose triangles as one soup, grouped so a tile can skip whole groups quickly.
struct Soup {
    std::vector<float> verts;  // three vertices (nine floats) per triangle
    // One area per triangle, so its size is also the triangle count and the index of the next
    // triangle.
    std::vector<unsigned char> areas;
    struct Group {
        Aabb bounds;
        size_t first = 0, count = 0;  // triangles
    };
    std::vector<Group> groups;

    // Must come before the first tri(), which adds to the last group. Every group in this file
    // gets at least one triangle, and the bounds in buildTiles rely on that.
    void begin() { groups.push_back({Aabb{}, areas.size(), 0}); }
    void tri(Vec3 a, Vec3 b, Vec3 c, unsigned char area) {
        for (Vec3 v : {a, b, c}) {
            verts.insert(verts.end(), {v.x, v.y, v.z});
            groups.back().bounds.add(v);
        }
        areas.push_back(area);
        ++groups.back().count;
    }
};

// The upward part of the unit normal is the cosine of the slope. With a limit of 45 degrees
// (0.707), a 30 degree triangle gives 0.866 and is walkable, a 60 degree one gives 0.5 and is not.
unsigned char slopeArea(Vec3 a, Vec3 b, Vec3 c, float maxSlopeDeg) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle without area has no normal to divide by its length; it is kept as unwalkable.
    if (len <= 1e-12f) return RC_NULL_AREA;
    // Either winding counts: content triangles come from many sources.
    return std::abs(n.y) / len >= std::cos(maxSlopeDeg * kDeg2Rad) ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Appends boxes, cylinders, walkable and then blocking triangles, and stops with a log line at the
// first invalid one. The soup is then half filled and must not be used.
bool buildSoup(const NavGeometry& g, const NavMeshSettings& s, Soup& soup) {
    for (size_t i = 0; i < g.boxes.size(); ++i) {
        const NavBox& b = g.boxes[i];
        if (!finite(b.center) || !finite(b.halfExtents) || b.halfExtents.x < 0.f || b.halfExtents.y < 0.f ||
            b.halfExtents.z < 0.f) {
            Log::error("navmesh: obstacle box ", i, " has an invalid centre or size");
            return false;
        }
        Quat q = glm::normalize(b.rotation);
        Vec3 c[8];
        for (int k = 0; k < 8; ++k) {
            // The bits of k choose the sides: k = 5 is +x, -y, +z. Corners are scaled first and
            // rotated after, so the half sizes run along the box's own axes.
            Vec3 sgn((k & 1) ? 1.f : -1.f, (k & 2) ? 1.f : -1.f, (k & 4) ? 1.f : -1.f);
            c[k] = b.center + q * (sgn * b.halfExtents);
        }
        // Faces as corner quads (bit 0: x, bit 1: y, bit 2: z).
        static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        soup.begin();
        for (int f = 0; f < 6; ++f) {
            const int* q4 = kFaces[f];
            unsigned char area = RC_NULL_AREA;
            // Face 3 has the four corners with bit 1 set, the box's own +y side. The slope is
            // measured after rotation, so a top tilted by 60 degrees under a limit of 45 stays
            // unwalkable; one triangle is enough to test because the face is flat.
            if (b.walkableTop && f == 3) area = slopeArea(c[q4[0]], c[q4[1]], c[q4[2]], s.agentMaxSlope);
            soup.tri(c[q4[0]], c[q4[1]], c[q4[2]], area);
            soup.tri(c[q4[0]], c[q4[2]], c[q4[3]], area);
        }
    }
    for (size_t i = 0; i < g.cylinders.size(); ++i) {
        const NavCylinder& cy = g.cylinders[i];
        // Written as !(x >= 0) so that a NaN radius or height is refused too, which x < 0 would
        // let through.
        if (!finite(cy.base) || !(cy.radius >= 0.f) || !(cy.height >= 0.f)) {
            Log::error("navmesh: obstacle cylinder ", i, " has an invalid base, radius or height");
            return false;
        }
        constexpr int kSides = 12;
        // The prism circumscribes the circle so the cut-out is never smaller than the trunk.
        float r = cy.radius / std::cos(kPi / kSides);
        Vec3 top = cy.base + Vec3(0.f, cy.height, 0.f);
        // 36 triangles: two for each side and one slice of the top cap. The underside is left
        // open.
        soup.begin();
        for (int k = 0; k < kSides; ++k) {
            float a0 = 2.f * kPi * k / kSides, a1 = 2.f * kPi * (k + 1) / kSides;
            Vec3 d0(std::cos(a0) * r, 0.f, std::sin(a0) * r), d1(std::cos(a1) * r, 0.f, std::sin(a1) * r);
            soup.tri(cy.base + d0, cy.base + d1, top + d1, RC_NULL_AREA);
            soup.tri(cy.base + d0, top + d1, top + d0, RC_NULL_AREA);
            soup.tri(top, top + d0, top + d1, RC_NULL_AREA);
        }
    }
    auto addTriangles = [&](const std::vector<Vec3>& tris, bool walkable, const char* what) {
        // The loop below reads three corners at a time, so a leftover one or two would be read
        // past the end. An empty list passes.
        if (tris.size() % 3 != 0) {
            Log::error("navmesh: ", what, " has ", tris.size(), " corners, not a multiple of three");
            return false;
        }
        // Groups of up to 64 triangles keep the per-tile overlap test coarse but useful.
        for (size_t t = 0; t < tris.size(); t += 3) {
            if (!finite(tris[t]) || !finite(tris[t + 1]) || !finite(tris[t + 2])) {
                Log::error("navmesh: ", what, " triangle ", t / 3, " has a corner that is not a number");
                return false;
            }
            // A new group starts at triangles 0, 64, 128 and so on; 130 triangles make three
            // groups, the last with two.
            if ((t / 3) % 64 == 0) soup.begin();
            unsigned char area =
                walkable ? slopeArea(tris[t], tris[t + 1], tris[t + 2], s.agentMaxSlope) : RC_NULL_AREA;
            soup.tri(tris[t], tris[t + 1], tris[t + 2], area);
        }
        return true;
    };
    return addTriangles(g.walkableTriangles, true, "walkableTriangles") &&
           addTriangles(g.blockingTriangles, false, "blockingTriangles");
}

// The float checks are negated comparisons, so NaN fails them as well. buildTiles runs this before
// anything else because cellSize and cellHeight are divisors later on.
bool checkSettings(const NavMeshSettings& s) {
    auto bad = [](const char* field, const char* problem) {
        Log::error("navmesh: setting ", field, " ", problem);
        return false;
    };
    if (!(s.cellSize > 0.01f)) return bad("cellSize", "must be above 0.01");
    if (!(s.cellHeight > 0.01f)) return bad("cellHeight", "must be above 0.01");
    if (!(s.agentHeight > 0.f)) return bad("agentHeight", "must be positive");
    if (!(s.agentRadius >= 0.f)) return bad("agentRadius", "must not be negative");
    if (!(s.agentMaxClimb >= 0.f)) return bad("agentMaxClimb", "must not be negative");
    if (!(s.agentMaxSlope >= 0.f && s.agentMaxSlope < 90.f)) return bad("agentMaxSlope", "must be in 0..90");
    if (s.tileSize < 16 || s.tileSize > 1024) return bad("tileSize", "must be in 16..1024");
    return true;
}

// Scratch for the terrain triangles of one tile.
struct TerrainPatch {
    // One patch serves all tiles of a build: clearing the vectors keeps their memory for the next
    // tile.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;

    void build(const Heightfield& hf, const float* bmin, const float* bmax, float maxSlope) {
        verts.clear();
        tris.clear();
        areas.clear();
        if (hf.empty()) return;
        // Rounding down at the low side and up at the high side covers the tile completely. With
        // cells of 2 from origin 0, a tile from 3 to 9 takes samples 1 to 5.
        int ix0 = static_cast<int>(std::floor((bmin[0] - hf.origin.x) / hf.cellSize));
        int iz0 = static_cast<int>(std::floor((bmin[2] - hf.origin.z) / hf.cellSize));
        int ix1 = static_cast<int>(std::ceil((bmax[0] - hf.origin.x) / hf.cellSize));
        int iz1 = static_cast<int>(std::ceil((bmax[2] - hf.origin.z) / hf.cellSize));
        // Clamping keeps the indices on the heightfield. A tile wholly beside it collapses to a
        // single row or column, which holds no cell, and the patch stays empty.
        ix0 = std::clamp(ix0, 0, hf.countX - 1);
        iz0 = std::clamp(iz0, 0, hf.countZ - 1);
        ix1 = std::clamp(ix1, 0, hf.countX - 1);
        iz1 = std::clamp(iz1, 0, hf.countZ - 1);
        if (ix1 <= ix0 || iz1 <= iz0) return;
        // Samples per row, one more than the cells; vertex (ix, iz) of the patch is at iz * w +
        // ix.
        int w = ix1 - ix0 + 1;
        for (int iz = iz0; iz <= iz1; ++iz)
            for (int ix = ix0; ix <= ix1; ++ix)
                verts.insert(verts.end(), {hf.origin.x + ix * hf.cellSize, hf.origin.y + hf.at(ix, iz),
                                           hf.origin.z + iz * hf.cellSize});
        float cosMax = std::cos(maxSlope * kDeg2Rad);
        auto v = [&](int i) { return Vec3(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]); };
        auto addTri = [&](int a, int b, int c) {
            tris.insert(tris.end(), {a, b, c});
            Vec3 n = glm::cross(v(b) - v(a), v(c) - v(a));
            float len = glm::length(n);
            // The same test as slopeArea, with the cosine worked out once per patch. The two
            // halves of a cell are judged separately, so one can be walkable without the other.
            areas.push_back(len > 1e-12f && std::abs(n.y) / len >= cosMax ? RC_WALKABLE_AREA : RC_NULL_AREA);
        };
        for (int iz = 0; iz < iz1 - iz0; ++iz)
            for (int ix = 0; ix < w - 1; ++ix) {
                // Both triangles share the diagonal from i00 to i11. With w = 5, the cell at ix =
                // 1, iz = 0 has corners 1, 2, 6 and 7.
                int i00 = iz * w + ix, i10 = i00 + 1, i01 = i00 + w, i11 = i01 + 1;
                addTri(i00, i01, i11);
                addTri(i00, i11, i10);
            }
    }
};

// Frees the Recast intermediates of one tile however the build of it ends.
struct TileIntermediates {
    // The Recast free functions accept null, so an early return may leave later pointers unset.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~TileIntermediates() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Builds one tile; an empty result means the tile has nothing walkable. False on a build error.
bool buildTile(BuildContext& ctx, const NavGeometry& g, const NavMeshSettings& s, const Soup& soup,
               TerrainPatch& patch, const rcConfig& base, int tx, int tz, const Vec3& origin,
               std::vector<unsigned char>& out) {
    // Cleared first, so that returning true early anywhere below reports an empty tile and not the
    // previous one's bytes.
    out.clear();
    rcConfig cfg = base;
    // Height bounds come from `base`; here x and z are narrowed to this tile. With 64 cells of
    // 0.25 a tile is 16 wide, and tile 2 starts 32 from the origin.
    float tileWorld = cfg.tileSize * cfg.cs;
    cfg.bmin[0] = origin.x + tx * tileWorld;
    cfg.bmin[2] = origin.z + tz * tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld;
    cfg.bmax[2] = cfg.bmin[2] + tileWorld;
    // The border takes in geometry of the neighbouring tiles, so erosion and regions near the edge
    // see what lies beyond it. The grid's width and height already include these cells.
    cfg.bmin[0] -= cfg.borderSize * cfg.cs;
    cfg.bmin[2] -= cfg.borderSize * cfg.cs;
    cfg.bmax[0] += cfg.borderSize * cfg.cs;
    cfg.bmax[2] += cfg.borderSize * cfg.cs;

    TileIntermediates t;
    t.solid = rcAllocHeightfield();
    if (!t.solid ||
        !rcCreateHeightfield(&ctx, *t.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;

    bool any = false;
    // The widened bounds are passed, so the terrain fills the border as well.
    patch.build(g.terrain, cfg.bmin, cfg.bmax, s.agentMaxSlope);
    if (!patch.tris.empty()) {
        any = true;
        if (!rcRasterizeTriangles(&ctx, patch.verts.data(), static_cast<int>(patch.verts.size() / 3),
                                  patch.tris.data(), patch.areas.data(), static_cast<int>(patch.areas.size()),
                                  *t.solid, cfg.walkableClimb))
            return false;
    }
    for (const Soup::Group& grp : soup.groups) {
        if (!grp.bounds.overlapsXZ(cfg.bmin, cfg.bmax)) continue;
        any = true;
        // Soup triangles are not indexed: each owns nine floats, hence first * 9 for the vertices
        // but plain `first` for the areas.
        if (!rcRasterizeTriangles(&ctx, soup.verts.data() + grp.first * 9, soup.areas.data() + grp.first,
                                  static_cast<int>(grp.count), *t.solid, cfg.walkableClimb))
            return false;
    }
    if (!any) return true;

    // The order matters. This step makes low obstacles within climbing height of walkable ground
    // walkable; the next two then take away ledges and spots with too little headroom, and must
    // have the last word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.solid);

    t.chf = rcAllocCompactHeightfield();
    if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid, *t.chf))
        return false;
    // The voxels are no longer needed once compacted, and freeing them now lowers the peak memory.
    // The pointer is cleared so the destructor does not free them again.
    rcFreeHeightField(t.solid);
    t.solid = nullptr;
    if (t.chf->spanCount == 0) return true;
    // Shrinks the walkable area by the agent's radius, so paths can treat the agent as a point and
    // still keep its body off walls and edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) return false;

    // Stays false for a partition value outside the three cases, which then fails the tile.
    bool ok = false;
    switch (s.partition) {
        case NavMeshSettings::Partition::Watershed:
            // Watershed grows its regions from the distance field, so that must be built first;
            // the other two do without it.
            ok = rcBuildDistanceField(&ctx, *t.chf) &&
                 rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshSettings::Partition::Monotone:
            ok = rcBuildRegionsMonotone(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshSettings::Partition::Layers:
            ok = rcBuildLayerRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea);
            break;
    }
    if (!ok) return false;

    t.cset = rcAllocContourSet();
    if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset))
        return false;
    if (t.cset->nconts == 0) return true;
    t.pmesh = rcAllocPolyMesh();
    if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return false;
    t.dmesh = rcAllocPolyMeshDetail();
    // Adds height detail from the compact voxels, as the polygons alone follow the ground only
    // roughly.
    if (!t.dmesh || !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *t.dmesh))
        return false;
    if (t.pmesh->nverts == 0 || t.pmesh->npolys == 0) return true;
    // Detour's 16-bit vertex indices cannot go this high.
    if (t.pmesh->nverts >= 0xffff) {
        Log::error("navmesh: tile ", tx, ",", tz, " has too many vertices; lower tileSize");
        return false;
    }
    for (int i = 0; i < t.pmesh->npolys; ++i)
        t.pmesh->flags[i] = t.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p;
    // Zeroing leaves the fields not set below empty, among them the off-mesh connections.
    std::memset(&p, 0, sizeof(p));
    p.verts = t.pmesh->verts;
    p.vertCount = t.pmesh->nverts;
    p.polys = t.pmesh->polys;
    p.polyAreas = t.pmesh->areas;
    p.polyFlags = t.pmesh->flags;
    p.polyCount = t.pmesh->npolys;
    p.nvp = t.pmesh->nvp;
    p.detailMeshes = t.dmesh->meshes;
    p.detailVerts = t.dmesh->verts;
    p.detailVertsCount = t.dmesh->nverts;
    p.detailTris = t.dmesh->tris;
    p.detailTriCount = t.dmesh->ntris;
    // World units here, unlike the voxel counts of the same names in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    // Detour's second tile axis is called y but runs along world z.
    p.tileY = tz;
    p.tileLayer = 0;
    // Recast has already taken the border off these bounds, so neighbouring tiles meet edge to
    // edge and Detour can link them.
    rcVcopy(p.bmin, t.pmesh->bmin);
    rcVcopy(p.bmax, t.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        Log::error("navmesh: tile ", tx, ",", tz, " could not be encoded");
        return false;
    }
    // Copied out because Detour allocated the buffer, which therefore goes back through dtFree.
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

// Smallest r with 2^r at least v: 1 gives 0, 5 gives 3, 64 gives 6.
int log2Ceil(unsigned v) {
    int r = 0;
    while ((1u << r) < v)
        ++r;
    return r;
}

}  // namespace

bool NavMeshBuilder::buildTiles(const NavGeometry& g, const NavMeshSettings& s, NavTileSet& out) {
    out = NavTileSet{};
    if (!checkSettings(s)) return false;
    if (!g.terrain.empty()) {
        const Heightfield& hf = g.terrain;
        // The height count must match the grid, as the samples are looked up by column and row
        // later. The product is taken in size_t so large grids do not overflow an int.
        if (!(hf.cellSize > 0.f) || hf.heights.size() != static_cast<size_t>(hf.countX) * hf.countZ) {
            Log::error("navmesh: terrain has ", hf.heights.size(), " heights for a ", hf.countX, " x ",
                       hf.countZ, " grid of cell size ", hf.cellSize);
            return false;
        }
    }
    Soup soup;
    if (!buildSoup(g, s, soup)) return false;

    Aabb bounds;
    if (!g.terrain.empty()) {
        const Heightfield& hf = g.terrain;
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (size_t i = 0; i < hf.heights.size(); ++i) {
            float h = hf.heights[i];
            // A NaN would slip through min and max unnoticed and spoil the voxels later, so it is
            // caught here.
            if (!std::isfinite(h)) {
                Log::error("navmesh: terrain height ", i, " is not a number");
                return false;
            }
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        bounds.add(hf.origin + Vec3(0.f, lo, 0.f));
        bounds.add(hf.origin + Vec3(hf.sizeX(), hi, hf.sizeZ()));
    }
    for (const Soup::Group& grp : soup.groups) {
        bounds.add(grp.bounds.min);
        bounds.add(grp.bounds.max);
    }
    // Still inside out means neither terrain nor a soup group added a point.
    if (bounds.min.x > bounds.max.x) {
        Log::error("navmesh: no geometry to build from");
        return false;
    }
    // Headroom so walkers on the highest surface still have their clearance inside the voxel grid.
    bounds.max.y += s.agentHeight + s.cellHeight * 2.f;
    bounds.min.y -= s.cellHeight * 2.f;

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounded against the agent: height and radius up, climb down. With cell height 0.25 and cell
    // size 0.3, height 1.9 becomes 8 cells, climb 0.6 becomes 2 and radius 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give region sizes as the side of a square in cells, Recast wants an area: 8
    // becomes 64.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // The eroded radius plus three spare cells on every side. A radius of 2 cells gives 5, so a
    // 64-cell tile is voxelized on a grid of 74 by 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Zero turns off the extra height samples; smaller distances than 0.9 cells are treated as
    // that.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    // Just the height range is set here; buildTile fills in x and z.
    cfg.bmin[1] = bounds.min.y;
    cfg.bmax[1] = bounds.max.y;

    float tileWorld = cfg.tileSize * cfg.cs;
    out.origin = bounds.min;
    out.tileWorldSize = tileWorld;
    // At least one tile, even when the geometry has no extent along an axis, such as a wall
    // exactly in line with it. An extent of 100 with tiles of 16 gives 7.
    out.tilesX = std::max(1, static_cast<int>(std::ceil((bounds.max.x - bounds.min.x) / tileWorld)));
    out.tilesZ = std::max(1, static_cast<int>(std::ceil((bounds.max.z - bounds.min.z) / tileWorld)));
    out.boundsMin = bounds.min;
    out.boundsMax = bounds.max;
    // 16384 tiles need the 14 bits that assemble allows for a tile index. The product is computed
    // in 64 bits so it cannot overflow before the comparison.
    if (static_cast<long long>(out.tilesX) * out.tilesZ > (1 << 14)) {
        Log::error("navmesh: ", out.tilesX, " x ", out.tilesZ,
                   " tiles is more than a mesh holds; raise tileSize");
        return false;
    }

    BuildContext ctx;
    TerrainPatch patch;
    std::vector<unsigned char> bytes;
    for (int tz = 0; tz < out.tilesZ; ++tz)
        for (int tx = 0; tx < out.tilesX; ++tx) {
            if (!buildTile(ctx, g, s, soup, patch, cfg, tx, tz, out.origin, bytes)) {
                Log::error("navmesh: building tile ", tx, ",", tz, " failed");
                return false;
            }
            // A tile without bytes is skipped, and its place in the mesh stays empty.
            if (!bytes.empty()) out.tiles.push_back({tx, tz, bytes});
        }
    if (out.tiles.empty()) {
        Log::error("navmesh: the geometry has no walkable surface");
        return false;
    }
    return true;
}

std::unique_ptr<NavMesh> NavMeshBuilder::assemble(const NavTileSet& set, const NavMeshSettings& settings) {
    // The constructor is private and open to this class as a friend, which make_unique is not.
    // From here an early return destroys the mesh along with whatever its backend holds.
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->settings_ = settings;
    mesh->boundsMin_ = set.boundsMin;
    mesh->boundsMax_ = set.boundsMax;

    // Tile and polygon indices share 22 bits of a Detour reference, leaving 10 of its default 32
    // for the salt. 35 tiles take 6 bits, so the mesh has 64 slots of up to 65536 polygons each.
    int tileBits = std::min(log2Ceil(static_cast<unsigned>(set.tilesX * set.tilesZ)), 14);
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    params.orig[0] = set.origin.x;
    params.orig[1] = set.origin.y;
    params.orig[2] = set.origin.z;
    params.tileWidth = set.tileWorldSize;
    params.tileHeight = set.tileWorldSize;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);

    // A reference to the backend's own pointer, so the mesh belongs to the backend as soon as it
    // is allocated.
    dtNavMesh*& tiles = mesh->backend_->mesh;
    tiles = dtAllocNavMesh();
    if (!tiles || dtStatusFailed(tiles->init(&params))) {
        Log::error("navmesh: could not set up the tile grid");
        return nullptr;
    }
    for (const NavTileData& t : set.tiles) {
        // Detour takes over and later frees this memory, so it must come from dtAlloc. Copying
        // also leaves the set intact for NavMesh::build, which saves it to the cache afterwards.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.bytes.size()), DT_ALLOC_PERM));
        if (!data) return nullptr;
        std::memcpy(data, t.bytes.data(), t.bytes.size());
        if (dtStatusFailed(
                tiles->addTile(data, static_cast<int>(t.bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            // Ownership passes to Detour when addTile succeeds; a rejected buffer is still ours to
            // free.
            dtFree(data);
            Log::error("navmesh: tile ", t.x, ",", t.z, " was rejected");
            return nullptr;
        }
    }
    if (!mesh->initQuery()) return nullptr;
    return mesh;
}

}  // namespace engine
