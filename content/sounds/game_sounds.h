// The game's sounds by name ("click", "bite", "scream", "whale", "shark", "ambience_beach", ...),
// synthesised from recipes because the game ships no recorded audio.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace content {

struct GameSound {
    std::string_view name;
    std::vector<float> (*build)();  // mono samples at the mixer's rate
};

// Every sound of the game, in a fixed order.
std::span<const GameSound> gameSounds();
// Puts every sound into the clip library as a recipe, built on first use (idempotent).
void addGameSounds();

}  // namespace content
