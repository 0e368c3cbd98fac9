// Heightfield: a regular grid of ground heights, shared by the terrain collider, the navigation
// mesh builder and the terrain renderer.
//
// Samples are laid out row by row along Z: height(ix, iz) = heights[iz * countX + ix], at world
// position origin + (ix * cellSize, height, iz * cellSize).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct Heightfield {
    Vec3 origin{0.f};
    float cellSize = 1.f;
    int countX = 0;  // samples along X
    int countZ = 0;  // samples along Z
    std::vector<float> heights;

    bool empty() const { return countX < 2 || countZ < 2; }
    float sizeX() const { return (countX - 1) * cellSize; }
    float sizeZ() const { return (countZ - 1) * cellSize; }
    float at(int ix, int iz) const {
        ix = std::clamp(ix, 0, countX - 1);
        iz = std::clamp(iz, 0, countZ - 1);
        return heights[static_cast<size_t>(iz) * static_cast<size_t>(countX) + static_cast<size_t>(ix)];
    }
    bool contains(float x, float z) const {
        return !empty() && x >= origin.x && z >= origin.z && x <= origin.x + sizeX() &&
               z <= origin.z + sizeZ();
    }
    // World height under (x, z), bilinear between samples; edges are clamped.
    float heightAt(float x, float z) const {
        if (empty()) return origin.y;
        float fx = (x - origin.x) / cellSize, fz = (z - origin.z) / cellSize;
        fx = std::clamp(fx, 0.f, static_cast<float>(countX - 1));
        fz = std::clamp(fz, 0.f, static_cast<float>(countZ - 1));
        int ix = std::min(static_cast<int>(fx), countX - 2), iz = std::min(static_cast<int>(fz), countZ - 2);
        float tx = fx - ix, tz = fz - iz;
        float h00 = at(ix, iz), h10 = at(ix + 1, iz), h01 = at(ix, iz + 1), h11 = at(ix + 1, iz + 1);
        float h0 = h00 + (h10 - h00) * tx, h1 = h01 + (h11 - h01) * tx;
        return origin.y + h0 + (h1 - h0) * tz;
    }
    // Upward surface normal under (x, z).
    Vec3 normalAt(float x, float z) const {
        float e = cellSize * 0.5f;
        float dx = heightAt(x + e, z) - heightAt(x - e, z);
        float dz = heightAt(x, z + e) - heightAt(x, z - e);
        return glm::normalize(Vec3(-dx, 2.f * e, -dz));
    }
};

}  // namespace engine
