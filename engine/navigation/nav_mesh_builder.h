// NavMeshBuilder: turns NavGeometry into navigation mesh tiles (voxelise, filter, partition, trace
// polygons), one tile at a time so that no tile outgrows the mesh format's limits.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh.h"

namespace engine {

// One built tile in the mesh's binary tile format.
struct NavTileData {
    int x = 0, z = 0;
    std::vector<unsigned char> bytes;
};

// Everything needed to assemble a mesh: its tile grid and the tiles that have polygons.
struct NavTileSet {
    Vec3 origin{0.f};  // corner of tile (0, 0)
    float tileWorldSize = 0.f;
    int tilesX = 0, tilesZ = 0;
    Vec3 boundsMin{0.f}, boundsMax{0.f};
    std::vector<NavTileData> tiles;
};

class NavMeshBuilder {
  public:
    // Builds every tile; false (with a log line) when the geometry is empty or invalid.
    static bool buildTiles(const NavGeometry& geometry, const NavMeshSettings& settings, NavTileSet& out);
    // Makes a mesh from tiles (built now or read from the cache).
    static std::unique_ptr<NavMesh> assemble(const NavTileSet& tiles, const NavMeshSettings& settings);
};

}  // namespace engine
