/*
 * Produces a ready NavMesh, from cached tiles when they load and assemble and otherwise from a
 * fresh tile build, and answers point, height and path queries by passing them to Detour.
 * NavMeshBuilder fills the backend's mesh and then calls initQuery; the queries use both pointers
 * unchecked, so both steps must succeed before a mesh is handed out. Queries first snap positions
 * to a polygon within a search box. findPath works in one scratch buffer per mesh, so two calls on
 * the same mesh must not overlap.
 */
#include "engine/navigation/nav_mesh.h"

#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_backend.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_cache.h"

namespace engine {

namespace {
constexpr int kMaxSearchNodes = 4096;
// Limits both the polygons in a path's corridor and its corners; a corridor cut off here ends
// before the goal, and findPath reports it as Partial.
constexpr int kMaxPathPolys = 512;
}  // namespace

struct NavMesh::Scratch {
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    std::vector<float> corners = std::vector<float>(kMaxPathPolys * 3);
};

NavMesh::NavMesh() : backend_(std::make_unique<Backend>()), scratch_(std::make_unique<Scratch>()) {}

NavMesh::~NavMesh() = default;

bool NavMesh::initQuery() {
    Backend& b = *backend_;
    b.query = dtAllocNavMeshQuery();
    if (!b.query || dtStatusFailed(b.query->init(b.mesh, kMaxSearchNodes))) {
        Log::error("navmesh: could not set up path queries");
        return false;
    }
    return true;
}

uint64_t NavMesh::cacheKey(const NavGeometry& geometry, const NavMeshSettings& settings) {
    return NavMeshCache::key(geometry, settings);
}

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                        const std::filesystem::path& cacheDir, NavBuildReport* report,
                                        std::string_view name) {
    auto t0 = std::chrono::steady_clock::now();
    NavBuildReport rep;
    uint64_t key = 0;
    NavTileSet tiles;
    bool loaded = false;
    if (!cacheDir.empty()) {
        key = NavMeshCache::key(geometry, settings);
        rep.cacheFile = NavMeshCache::fileFor(cacheDir, key, name);
        loaded = NavMeshCache::load(rep.cacheFile, key, tiles);
    }
    std::unique_ptr<NavMesh> mesh;
    if (loaded) {
        mesh = NavMeshBuilder::assemble(tiles, settings);
        if (!mesh)
            Log::warning("navmesh: cache file ", rep.cacheFile.string(), " could not be used; rebuilding");
    }
    if (!mesh) {
        // A cache file that loaded but did not assemble counts as a fresh build from here on;
        // buildTiles empties `tiles` before filling it, so nothing of the file is left over.
        loaded = false;
        if (!NavMeshBuilder::buildTiles(geometry, settings, tiles)) return nullptr;
        mesh = NavMeshBuilder::assemble(tiles, settings);
        if (!mesh) return nullptr;
        // Saving comes after assembling, so tiles Detour rejects are not cached, and older files
        // go after a successful save, so a failed write leaves them in place.
        if (!cacheDir.empty() && NavMeshCache::save(rep.cacheFile, key, tiles))
            NavMeshCache::removeSuperseded(cacheDir, name, rep.cacheFile);
    }
    rep.fromCache = loaded;
    rep.tiles = mesh->tileCount();
    rep.polygons = mesh->polygonCount();
    rep.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    char secs[32];
    std::snprintf(secs, sizeof(secs), "%.3f", rep.seconds);
    // The navigator is named, so a browser page's log shows which one built its mesh.
    Log::info("navmesh: ", loaded ? "loaded from cache" : "built", " ", rep.tiles, " tiles, ", rep.polygons,
              " polygons in ", secs, " s (Recast/Detour)");
    if (report) *report = rep;
    return mesh;
}

int NavMesh::tileCount() const {
    int n = 0;
    const dtNavMesh* m = backend_->mesh;
    // getMaxTiles counts slots, and a slot without a tile has no header.
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
    return n;
}

int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh* m = backend_->mesh;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

bool NavMesh::nearestPoint(Vec3 point, Vec3& out, Vec3 searchExtents) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // A search that finds no polygon still succeeds, with a zero ref, so both are checked; `out`
    // is untouched on failure.
    if (dtStatusFailed(
            backend_->query->findNearestPoly(&point.x, &searchExtents.x, &backend_->filter, &ref, nearest)) ||
        !ref)
        return false;
    out = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavMesh::heightAt(Vec3 point, float& height, float searchHeight) const {
    // Half a cell plus a centimetre sideways keeps the answer close to the asked column: a cell
    // size of 0.3 gives 0.16.
    Vec3 ext(0.5f * settings_.cellSize + 0.01f, searchHeight, 0.5f * settings_.cellSize + 0.01f);
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            backend_->query->findNearestPoly(&point.x, &ext.x, &backend_->filter, &ref, nearest)) ||
        !ref)
        return false;
    float h = nearest[1];
    // The height is taken on the polygon's surface under the point itself; when the point lies
    // just outside the polygon this fails, and the snapped point's height is used.
    if (dtStatusFailed(backend_->query->getPolyHeight(ref, &point.x, &h))) h = nearest[1];
    height = h;
    return true;
}

NavPathStatus NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    const Vec3 ext(2.f, 4.f, 2.f);
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(
            backend_->query->findNearestPoly(&from.x, &ext.x, &backend_->filter, &startRef, start)) ||
        !startRef ||
        dtStatusFailed(backend_->query->findNearestPoly(&to.x, &ext.x, &backend_->filter, &endRef, end)) ||
        !endRef)
        return NavPathStatus::Failed;
    Scratch& s = *scratch_;
    int npolys = 0;
    dtStatus st = backend_->query->findPath(startRef, endRef, start, end, &backend_->filter, s.polys.data(),
                                            &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return NavPathStatus::Failed;
    // Either the search stopped short of the goal, or the corridor filled the buffer, which shows
    // in its last polygon not being the goal's.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || s.polys[npolys - 1] != endRef;
    float target[3] = {end[0], end[1], end[2]};
    // The goal is moved onto the last polygon reached, so the corners end inside the corridor.
    if (partial) backend_->query->closestPointOnPoly(s.polys[npolys - 1], end, target, nullptr);
    int ncorners = 0;
    if (dtStatusFailed(backend_->query->findStraightPath(start, target, s.polys.data(), npolys,
                                                         s.corners.data(), nullptr, nullptr, &ncorners,
                                                         kMaxPathPolys)))
        return NavPathStatus::Failed;
    corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i)
        corners.emplace_back(s.corners[i * 3], s.corners[i * 3 + 1], s.corners[i * 3 + 2]);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// For a Partial path this is the length to where the path ends, not to the goal.
float NavMesh::pathLength(Vec3 from, Vec3 to) const {
    std::vector<Vec3> corners;
    if (findPath(from, to, corners) == NavPathStatus::Failed) return -1.f;
    float len = 0.f;
    for (size_t i = 1; i < corners.size(); ++i)
        len += glm::length(corners[i] - corners[i - 1]);
    return len;
}

}  // namespace engine
