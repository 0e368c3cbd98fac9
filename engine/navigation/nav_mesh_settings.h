// NavMeshSettings: how finely a navigation mesh is built and for what size of walker.
//
// Lengths are metres, angles degrees. The defaults suit the land levels: a 0.4 m grid is fine
// enough for paths between trees yet builds a 200 x 500 m map in well under a second.
#pragma once

namespace engine {

struct NavMeshSettings {
    enum class Partition { Watershed, Monotone, Layers };

    float cellSize = 0.4f;             // horizontal voxel size
    float cellHeight = 0.2f;           // vertical voxel size
    float agentHeight = 1.8f;          // clearance a walker needs
    float agentRadius = 0.5f;          // how far walkable space keeps from walls and obstacles
    float agentMaxClimb = 0.6f;        // highest step a walker climbs
    float agentMaxSlope = 45.f;        // steepest walkable slope
    int tileSize = 128;                // cells per tile side; tiles keep every tile's vertex count bounded
    float regionMinSize = 8.f;         // islands smaller than this many cells (per side) are dropped
    float regionMergeSize = 20.f;      // regions smaller than this many cells (per side) are merged
    float edgeMaxLength = 12.f;        // longest polygon edge, metres
    float edgeMaxError = 1.3f;         // how far a simplified border may stray, cells
    float detailSampleDistance = 6.f;  // detail mesh sample spacing, cells (0 = no detail sampling)
    float detailSampleMaxError = 1.f;  // detail mesh height error, cell heights
    Partition partition = Partition::Monotone;
};

}  // namespace engine
