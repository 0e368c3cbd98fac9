// Registers the bindable operations of the level director and the components beside it.
#pragma once

namespace game {
void registerWaterOperations();
// The swimming crocodile, the prey roster, the prey and the predators (called by the one above).
void registerWaterHuntOperations();
}  // namespace game
