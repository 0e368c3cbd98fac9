// The sunken mine workings that give the Water levels their name: timber head frames over shafts
// in the seabed, a stretch of rail with an overturned cart, and a ring of mine buoys, placed from
// each Water level's place (its record's "place" "mines").
#pragma once

#include <vector>

#include "content/scenes/data_file.h"
#include "engine/core/object.h"
#include "engine/math/heightfield.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace content::water {

struct Mine {
    enum class Kind { Shaft, Rails, Buoys };
    Kind kind = Kind::Shaft;
    engine::Vec2 position{0.f};  // x, z on the seabed
    float yaw = 0.f;
};

std::vector<Mine> readMines(const DataField& list);
// A part of a seabed prop: a mesh under `parent` at a local pose.
engine::Object* piece(const char* name, engine::Object* parent, const engine::MeshPtr& mesh,
                      const engine::MaterialPtr& m, engine::Vec3 pos, engine::Vec3 scale,
                      engine::Vec3 euler = engine::Vec3(0.f));
// Builds them on the seabed `field` under a "Mines" object of `parent`.
void buildMines(const std::vector<Mine>& mines, const engine::Heightfield& field, engine::Object* parent);

}  // namespace content::water
