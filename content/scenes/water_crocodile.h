// The player's crocodile on the Water levels as the scene author sets it up: the rig's player
// object becomes a swimming body with its mouth's reach, bite sounds and the controller wired to
// the three rigs, and the on-screen controls (and their keys and gamepad buttons) drive it.
#pragma once

#include "content/scenes/level_parts.h"
#include "content/scenes/water_roster.h"

namespace game {
class ChrocodileController;
}

namespace content::water {

// Blood in the water: a red cloud that sinks slowly.
engine::Prefab bloodPrefab();

game::ChrocodileController& buildSwimmingCrocodile(const level::Rig& rig, const engine::Prefab& blood);

// Binds Up, Down, Boost and Bite, and adds the chase button with its bar.
void bindControls(engine::Canvas& controls, game::ChrocodileController& crocodile);

// Splits each target bar's count into its remaining and total texts.
Bars targetBars(const level::Hud& hud);

// Invisible walls at the surface and around the sea, so the crocodile stays under water.
void seaBounds(engine::Vec2 origin, engine::Vec2 size, float bottom, float surface);

}  // namespace content::water
