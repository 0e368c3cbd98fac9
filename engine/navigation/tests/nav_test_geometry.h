// Small scenes shared by the navigation tests.
#pragma once

#include <cmath>

#include "engine/navigation/nav_geometry.h"

namespace engine::test {

// A gently rolling square of terrain, `size` metres a side, sampled every metre, with a 4 x 4 m
// box in the middle that nothing can walk through.
inline NavGeometry hillWithBlock(float size = 40.f) {
    NavGeometry g;
    Heightfield& hf = g.terrain;
    hf.origin = Vec3(0.f);
    hf.cellSize = 1.f;
    hf.countX = hf.countZ = static_cast<int>(size) + 1;
    hf.heights.resize(static_cast<size_t>(hf.countX * hf.countZ));
    for (int z = 0; z < hf.countZ; ++z)
        for (int x = 0; x < hf.countX; ++x)
            hf.heights[static_cast<size_t>(z * hf.countX + x)] =
                0.5f * std::sin(x * 0.2f) * std::cos(z * 0.15f);
    g.boxes.push_back({Vec3(size / 2, 1.f, size / 2), Vec3(2.f, 2.f, 2.f), Quat(1.f, 0.f, 0.f, 0.f), false});
    return g;
}

}  // namespace engine::test
