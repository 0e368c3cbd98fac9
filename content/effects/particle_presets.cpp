/*
 * Fills a particle burst with one of four fixed looks; it only writes values into the burst the
 * caller passes in and starts nothing itself.
 */
#include "content/effects/particle_presets.h"

namespace content {

// Each case writes the same nine fields, so a burst can be reused for another preset without
// keeping values from the last one; a new case should set all nine too. Fields not named here keep
// what the caller gave them.
void useParticlePreset(engine::ParticleBurst& b, ParticlePreset preset) {
    switch (preset) {
        case ParticlePreset::Blood:
            b.colorA = {0.75f, 0.02f, 0.02f, 1.f};
            b.colorB = {0.45f, 0.0f, 0.0f, 1.f};
            b.count = 40, b.lifetime = 0.9f, b.speed = 3.5f, b.gravity = 9.8f, b.size = 0.12f,
            b.spread = 1.2f, b.cubes = true;
            break;
        case ParticlePreset::Splash:
            b.colorA = {0.85f, 0.95f, 1.f, 0.9f};
            b.colorB = {0.45f, 0.75f, 0.95f, 0.8f};
            b.count = 50, b.lifetime = 1.0f, b.speed = 5.f, b.gravity = 9.8f, b.size = 0.14f, b.spread = 0.6f,
            b.cubes = false;
            break;
        case ParticlePreset::Coins:
            b.colorA = {1.f, 0.84f, 0.15f, 1.f};
            b.colorB = {0.95f, 0.65f, 0.05f, 1.f};
            b.count = 25, b.lifetime = 1.3f, b.speed = 5.f, b.gravity = 7.f, b.size = 0.25f, b.spread = 0.8f,
            b.cubes = false;
            break;
        case ParticlePreset::Celebration:
            b.colorA = {1.f, 0.3f, 0.5f, 1.f};
            b.colorB = {0.3f, 0.6f, 1.f, 1.f};
            b.count = 80, b.lifetime = 2.0f, b.speed = 7.f, b.gravity = 4.f, b.size = 0.18f, b.spread = 1.f,
            b.cubes = true;
            break;
    }
}

}  // namespace content
