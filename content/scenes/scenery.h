// Scenery shared by the level scenes: terrain from a height function, water volumes, sand patches
// and trees, all placed from level data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/data_file.h"
#include "engine/core/object.h"
#include "engine/math/heightfield.h"
#include "engine/render/mesh_builder.h"

namespace content::scenery {

// Upper bounds of the scene data whose size drives allocation or work per pair of objects, so a
// mistyped number gives an error instead of a game that runs out of memory or takes minutes to load.
inline constexpr float kWorldExtent = 10000.f;   // metres: every coordinate of the ground and what is placed
inline constexpr float kMaxGroundSide = 2000.f;  // metres: each side of a terrain or seabed
inline constexpr int kMaxGroundCells = 512;      // height cells along each side of a terrain or seabed
inline constexpr size_t kMaxAreas = 64;          // water areas, sand patches
inline constexpr size_t kMaxHazards = 64;        // nets, glass cages
inline constexpr size_t kMaxTreeGroups = 32;

// A position (or size) of the scene: three numbers, each within kWorldExtent.
engine::Vec3 readPlaced(const DataField& field);
engine::Vec2 readPlaced2(const DataField& field);
// Checks a terrain's or seabed's `origin`, `size` and `cellSize` fields: within the world, at least
// one cell and at most kMaxGroundSide metres and kMaxGroundCells cells a side.
void readGround(const DataField& field, engine::Vec2& origin, engine::Vec2& size, float& cellSize);

// A rectangle on the map (x, z), named for the objects built from it.
struct Area {
    std::string name;
    engine::Vec2 min{0.f};
    engine::Vec2 max{0.f};
    std::string scenery;  // which scenery root it belongs to ("beach", "forest"), empty for none
    float distance(engine::Vec2 p) const;
};
Area readArea(const DataField& field);

// A height grid over `size` metres from `origin` (x, z), sampled every `cellSize` by `height(x, z)`.
template <class Height>
std::shared_ptr<engine::Heightfield> sampledField(engine::Vec2 origin, engine::Vec2 size, float cellSize,
                                                  Height height) {
    auto field = std::make_shared<engine::Heightfield>();
    field->origin = {origin.x, 0.f, origin.y};
    field->cellSize = cellSize;
    field->countX = static_cast<int>(size.x / cellSize) + 1;
    field->countZ = static_cast<int>(size.y / cellSize) + 1;
    field->heights.reserve(static_cast<size_t>(field->countX) * static_cast<size_t>(field->countZ));
    for (int iz = 0; iz < field->countZ; ++iz)
        for (int ix = 0; ix < field->countX; ++ix)
            field->heights.push_back(height(origin.x + ix * cellSize, origin.y + iz * cellSize));
    return field;
}

// A small deterministic random stream for placing props from a seed in the data.
class Scatter {
  public:
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next01();
    float range(float a, float b) { return a + (b - a) * next01(); }

  private:
    uint32_t state_;
};

// A ground object: a collider and a mesh of the field, tagged `tag`, sand-coloured below `sandBelow`.
engine::Object* terrainObject(const char* name, std::shared_ptr<const engine::Heightfield> field,
                              const char* tag, float sandBelow, engine::Object* parent = nullptr,
                              const engine::meshes::TerrainColors& colours = {});
// A trigger volume tagged "water" from `bottom` up to `surface` over the area, with a surface.
engine::Object* waterVolume(const Area& area, float bottom, float surface, engine::Object* parent,
                            bool drawSurface = true);
// A thin trigger patch tagged "sand" lying on the ground at `height`, drawn as a flat sheet of sand
// unless the scenery around it draws its own.
engine::Object* sandPatch(const Area& area, float height, engine::Object* parent, bool drawSurface = true);
// A palm or a pine at a ground position.
engine::Object* tree(const std::string& kind, engine::Vec3 ground, float scale, engine::Object* parent);

}  // namespace content::scenery
