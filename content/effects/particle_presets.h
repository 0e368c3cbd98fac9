// The game's particle effects: colours, counts, speeds and gravity of the bursts for blood,
// splashes, coins and the win celebration.
#pragma once

#include "engine/render/particle_burst.h"

namespace content {

enum class ParticlePreset { Blood, Splash, Coins, Celebration };

// Sets the burst's look and motion to the preset's values.
void useParticlePreset(engine::ParticleBurst& burst, ParticlePreset preset);

}  // namespace content
