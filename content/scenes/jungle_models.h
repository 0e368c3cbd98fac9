// The Jungle's props as merged meshes: a rainforest tree, a fern, a bush and a bamboo fence are
// each one mesh with their colours in the vertices, with coarser stand-ins for when they are small
// on screen. The Jungle places hundreds of them; as one renderer each (instead of a dozen parts) they
// cost one instance to collect and draw, and no face hidden inside a crown or the ground is drawn.
// The meshes are shared: every prop of a kind and variant draws from the same one.
#pragma once

#include "engine/render/mesh.h"

namespace content::jungle {

inline constexpr int kTreeVariants = 4;  // heights, each with its own mix of leaf greens
inline constexpr int kGreenVariants = 3;

// A rainforest giant (tree-local, before its scale): a tall trunk with a root flare under a wide,
// layered canopy, broad leaves at its rim and lianas hanging from it. `variant` picks the height.
engine::MeshPtr treeMesh(int variant);
// A fan of long fronds close to the ground; `variant` rotates the greens.
engine::MeshPtr fernMesh(int variant);
// A round leafy bush with a pointed shoot, 2.2 x 1.4 x 2 at scale 1; `variant` rotates the greens.
engine::MeshPtr bushMesh(int variant);
// A flat-topped acacia of the clearings: a thin trunk under a wide, flat crown.
engine::MeshPtr acaciaMesh();
// A fence section of bamboo canes lashed to two cross poles, `length` along x and about `height`
// tall, standing on y = 0.
engine::MeshPtr bambooFenceMesh(float length, float height);

}  // namespace content::jungle
