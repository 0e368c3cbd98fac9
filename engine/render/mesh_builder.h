// Procedural meshes: the primitives every model, prop and landscape of the game is made of.
//
// Primitives are unit sized and centred on the origin (box 1 x 1 x 1, sphere of diameter 1,
// cylinder and capsule 1 tall with diameter 1, cone 1 tall with its tip at +Y); scale them with the
// object's transform. Shared instances of the unit primitives come from the functions without
// arguments, so thousands of parts share a handful of meshes and draw in few batches.
// Normals are per face, which gives the faceted low-poly look.
#pragma once

#include <vector>

#include "engine/math/heightfield.h"
#include "engine/render/mesh.h"

namespace engine::meshes {

MeshPtr box();
MeshPtr sphere();  // 10 x 6 segments: low-poly on purpose
MeshPtr capsule();
MeshPtr cylinder();
MeshPtr cone();
MeshPtr quad();  // 1 x 1 in the XZ plane, facing up
MeshPtr disc();  // diameter 1 in the XZ plane, facing up (blob shadows)
// A box's top and bottom faces only, 1 x 1 x 1: a thin flat thing (a leaf, a frond) that shows from
// above and below, without the edges nobody sees.
MeshPtr board();

MeshPtr makeSphere(int segments, int rings);
// Without `caps` only its side: a trunk standing in the ground under a crown, a hanging vine.
MeshPtr makeCylinder(int segments, bool caps = true);
MeshPtr makeCapsule(int segments, int rings);
MeshPtr makeCone(int segments);

// Levels of detail, finest first, each the next one's coarse stand-in below a size on screen (pixels
// of radius): every triangle costs a software rasteriser its set-up, and what is small on screen looks
// the same with fewer. The shared primitives come this way; returns the finest.
struct Detail {
    MeshPtr mesh;
    float coarseBelow;  // the next level below this size (the last level's is unused)
};
MeshPtr withCoarse(const std::vector<Detail>& levels);

// One piece of a merged mesh: a mesh's triangles placed by `transform` (a part's local matrix), all
// in one vertex colour.
struct Piece {
    MeshPtr mesh;
    Mat4 transform{1.f};
    Vec4 color{1.f};
};
// The local matrix of a piece: scaled by `size`, turned by `euler` (degrees), then moved to `pos`, as
// an object's transform places it.
Mat4 placed(Vec3 pos, Vec3 size, Vec3 euler = Vec3(0.f));
// Many pieces as one mesh with their colours in its vertices: a prop of a dozen parts (a tree's trunk,
// crowns and vines) becomes one renderer and one instance, which a white material draws as placed.
MeshPtr merge(std::string name, const std::vector<Piece>& pieces);

// A flat grid in the XZ plane, `size` across, centred on the origin (water surfaces).
MeshPtr makeGrid(float sizeX, float sizeZ, int cellsX, int cellsZ, Vec4 color = Vec4(1.f));

// Ground colours of a terrain, chosen per vertex by height and slope.
struct TerrainColors {
    Vec4 sand{0.86f, 0.78f, 0.55f, 1.f};
    Vec4 grass{0.42f, 0.66f, 0.27f, 1.f};
    Vec4 forest{0.20f, 0.42f, 0.18f, 1.f};
    Vec4 rock{0.50f, 0.47f, 0.43f, 1.f};
    float sandBelow = 1.5f;   // heights (above the field's origin) under this are sand
    float forestAbove = 8.f;  // heights above this are forest floor
    float rockSlope = 0.55f;  // slopes steeper than this (1 - normal.y) show rock
};
// The terrain of a heightfield in world units, `step` samples per triangle edge (1 = full detail).
MeshPtr makeTerrain(const Heightfield& field, const TerrainColors& colors, int step = 1);
// A flat ribbon along a polyline (a path in the debug view), lifted slightly off the ground.
MeshPtr makeRibbon(const std::vector<Vec3>& points, float width, Vec4 color);

}  // namespace engine::meshes
