// The place of one Water level, read from its record's "place": the shape and colours of its
// seabed, how deep it lies, what stands on it (rocks, kelp, coral, wrecks, the mine workings) and
// the water's colour, clearness, light and caustics. Each level's place is built under its own
// level root, so only the level being played is drawn and collides.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "content/scenes/data_file.h"
#include "content/scenes/water_mines.h"
#include "engine/core/object.h"
#include "engine/kits/character/clear_view_camera.h"
#include "engine/math/heightfield.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"

namespace content::water {

struct Wreck {
    engine::Vec2 position{0.f};  // x, z on the seabed
    float yaw = 0.f;
    float size = 1.f;
};

struct Place {
    enum class Shape { Flat, Dunes, Ridges, Basin, Canyon, Terraces };
    Shape shape = Shape::Dunes;
    float depth = 46.f;   // metres from the surface down to the seabed's mean level
    float relief = 1.6f;  // metres the shape rises and falls about that level
    uint32_t seed = 0;    // varies the shape and where the props stand
    engine::Vec3 sand{0.86f, 0.78f, 0.55f};
    engine::Vec3 rock{0.4f, 0.42f, 0.45f};
    engine::Vec3 water{0.05f, 0.36f, 0.46f};
    float clearness = 90.f;  // metres at which the water hides everything
    engine::Vec3 light{0.75f, 0.92f, 1.f};
    float lightStrength = 1.f;
    float caustics = 1.f;  // 0: an even light; 1: the full dancing pattern
    int rocks = 0, kelp = 0, coral = 0;
    std::vector<Wreck> wrecks;
    std::vector<Mine> mines;
};

// Reads a level's "place"; `surface` is the water's surface height.
Place readPlace(const DataField& field, float surface);
// The seabed's height at every point of the ground rectangle.
std::shared_ptr<engine::Heightfield> placeField(const Place& place, float surface, engine::Vec2 origin,
                                                engine::Vec2 size, float cellSize);
// The scene's look under water in this place.
engine::RenderSettings placeLook(const Place& place);
// Frames of the caustic pattern at the place's strength: bright wavering lines over one period.
std::vector<engine::TexturePtr> causticFrames(int count, int size, float strength);
// The seabed (tagged "sand", with its collider) and what stands on it, under `parent`; the kelp
// stands and wrecks, which have no colliders, go into `blockers` (the win camera's view keeps
// clear of them) when it is given.
void buildPlace(const Place& place, std::shared_ptr<engine::Heightfield> field, engine::Vec2 origin,
                engine::Vec2 size, engine::Object* parent,
                std::vector<engine::ClearViewCamera::Trunk>* blockers = nullptr);

}  // namespace content::water
