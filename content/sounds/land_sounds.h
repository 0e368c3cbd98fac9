// The land levels' own sounds: "hit" (a predator struck down) and "hiss" (a snake's bite), added to
// the clip library beside the game's sounds.
#pragma once

namespace content {

// Puts the land sounds into the clip library as recipes, built on first use (idempotent).
void addLandSounds();

}  // namespace content
