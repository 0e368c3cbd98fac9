// Random: the game's seeded random source (xoshiro128**), the same sequence on every platform for
// the same seed, so a seeded headless run repeats exactly.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
  public:
    static void seed(uint64_t seed);
    // Uniform in [0, 1].
    static float value();
    // Uniform float in [min, max].
    static float range(float min, float max);
    // Uniform integer in [min, max) (max excluded); min when the range is empty.
    static int range(int min, int max);
    static uint32_t next();
    // The generator's whole state, for the world checksum (a replay compares it).
    static std::array<uint32_t, 4> state();
};

}  // namespace engine
