// NavGrid: a walkable grid on the ground plane, the browser build's own navigator.
//
// Built from the same NavGeometry and NavMeshSettings as the desktop's polygon mesh: one cell about
// the agent radius wide, each with the ground height under its centre and a walkable flag (slope,
// obstacles inflated by the agent radius, room to stand, distance from unwalkable ground). Two
// neighbouring cells (eight neighbours, no cutting past a blocked corner) connect when the step
// between them is climbable. Paths are A* over the cells, pulled straight into corners by line of
// sight. Every buffer a query needs is sized when the grid is built, so queries do not allocate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh_settings.h"

namespace engine {

enum class NavPathStatus;

class NavGrid {
  public:
    // Builds the grid; false with `error` naming the problem when the input is bad or nothing is
    // walkable.
    bool build(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error);

    float cellSize() const { return cell_; }
    int width() const { return width_; }
    int depth() const { return depth_; }
    int walkableCells() const { return walkableCount_; }
    int regionCount() const { return regionCount_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }

    // The closest walkable point within the box of half sizes `extents` around `point`.
    bool nearestPoint(Vec3 point, Vec3& out, Vec3 extents) const;
    // Ground height of the walkable cell under (x, z), within `searchHeight` of y.
    bool heightAt(Vec3 point, float& height, float searchHeight) const;
    // The corners of a path from `from` to `to` (both already on the grid), the start included,
    // at most `maxCorners` of them (a longer path ends at its last kept corner, reported Partial).
    NavPathStatus findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, size_t maxCorners) const;

    // A walker at `from` may step straight to `to` (both walkable, every step on the way climbable).
    bool canStep(Vec3 from, Vec3 to) const;
    bool walkableAt(float x, float z) const;
    // The height of the walkable ground at (x, z), between cell centres; `fallback` where none.
    float groundHeight(float x, float z, float fallback) const;

  private:
    int cellIndex(float x, float z) const;  // -1 outside the grid
    Vec3 cellCentre(int index) const;
    bool connected(int a, int b) const;  // neighbours a and b may be walked between
    bool lineOfSight(Vec3 from, Vec3 to) const;
    int nearestCell(Vec3 point, Vec3 extents) const;
    // The walkable cell of `region` nearest to cell `goal`, searched in growing rings.
    int nearestInRegion(int goal, int region) const;
    int search(int start, int goal) const;  // A*; the cell reached (goal, or the closest found)

    float cell_ = 0.5f;
    float climb_ = 0.6f;
    float slopeRise_ = 1.f;  // rise per metre of the steepest walkable slope
    int regionCount_ = 0;
    int width_ = 0, depth_ = 0;
    Vec3 origin_{0.f};  // corner of cell (0, 0)
    Vec3 boundsMin_{0.f}, boundsMax_{0.f};
    int walkableCount_ = 0;
    std::vector<float> height_;
    std::vector<uint8_t> walkable_;
    std::vector<int32_t> region_;  // connected walkable areas; -1 for blocked cells

    // A* scratch, sized at build: cells are fresh for a search when their stamp is not the current one.
    mutable std::vector<uint32_t> stamp_;
    mutable std::vector<float> cost_;
    mutable std::vector<int32_t> parent_;
    mutable std::vector<uint8_t> closed_;
    struct Open {
        float f;
        int32_t cell;
    };
    mutable std::vector<Open> open_;
    mutable std::vector<int32_t> cellPath_;
    mutable uint32_t searchStamp_ = 0;
};

}  // namespace engine
