// What the level pilots read off the HUD, as a player reads the screen: the numbers of its counters
// (the kill counter on land, the fish, diver and shark bars on Water).
#pragma once

#include <string_view>

#include "engine/core/world.h"

namespace app::bot {

// The whole number shown by the text at `path` (on it or on its first child), or -1 when the path
// is missing, hidden, or shows no number.
int hudNumber(const engine::World& world, std::string_view path);
// The sum of every "Remaining" count the HUD shows: what the level still asks for. A change of it
// is the progress the pilots watch for.
int hudCounters(const engine::World& world);

}  // namespace app::bot
