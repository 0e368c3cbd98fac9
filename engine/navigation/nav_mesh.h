// NavMesh: a built navigation mesh and the queries the game asks of it.
//
// A mesh is built from NavGeometry (or loaded from a cache file written by an earlier build of the
// same geometry and settings) and is then read-only. Queries are single-threaded, like the frame.
// Recast/Detour builds and answers it, in every build; its objects stay behind NavMesh::Backend
// (nav_mesh_backend.h), which only the navigation module's own files see.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh_settings.h"

namespace engine {

// How a path request ended.
enum class NavPathStatus {
    Complete,  // the path reaches the goal
    Partial,   // the goal is unreachable (or too far); the path ends where the search came closest to it
    Failed     // no mesh under the start or the goal
};

// What the build did, for the log and for tests.
struct NavBuildReport {
    bool fromCache = false;
    int tiles = 0;
    int polygons = 0;
    double seconds = 0.0;
    std::filesystem::path cacheFile;  // empty when no cache folder was given
};

class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds a mesh, or loads it from `cacheDir` when a cache file of the same geometry and settings
    // is there (an empty path means no cache). A new build is written to the cache folder. Returns
    // null, with a log line naming the problem, when nothing walkable was produced. With a `name`
    // (the scene and level the mesh belongs to), the cache keeps one file for it and removes the
    // files of its older inputs.
    static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                          const std::filesystem::path& cacheDir = {},
                                          NavBuildReport* report = nullptr, std::string_view name = {});

    // The cache key of a geometry and its settings (a 64-bit content hash).
    static uint64_t cacheKey(const NavGeometry& geometry, const NavMeshSettings& settings);

    // The closest point on the mesh within `searchExtents` (half sizes of a box around `point`).
    bool nearestPoint(Vec3 point, Vec3& out, Vec3 searchExtents = Vec3(2.f, 4.f, 2.f)) const;
    // Mesh height below or above (x, z), searching `searchHeight` metres up and down around y.
    bool heightAt(Vec3 point, float& height, float searchHeight = 4.f) const;
    // The corner points of the shortest path from `from` to `to` (both snapped to the mesh first),
    // the snapped start included. `corners` is cleared first and reused.
    NavPathStatus findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;
    // Path length of findPath, or a negative value when it fails.
    float pathLength(Vec3 from, Vec3 to) const;

    const NavMeshSettings& settings() const { return settings_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    int tileCount() const;
    int polygonCount() const;

  private:
    NavMesh();
    friend class NavMeshBuilder;
    friend class NavCrowd;  // its backend moves agents on the Backend's mesh

    bool initQuery();

    struct Backend;  // the library's mesh and queries (nav_mesh_backend.h)
    std::unique_ptr<Backend> backend_;
    NavMeshSettings settings_;
    Vec3 boundsMin_{0.f}, boundsMax_{0.f};
    struct Scratch;  // path buffers reused between queries
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace engine
