/*
 * Runs one process-wide generator: seed fills its four words, and next advances them for value and
 * both ranges. Drawing or reading the state before any seed call seeds it with 0.
 */
#include "engine/core/random.h"

namespace engine {

namespace {
uint32_t s[4];
bool seeded = false;

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::seed(uint64_t seed) {
    uint64_t x = seed;
    // The mixing turns even seed 0 into nonzero words; from an all-zero state the generator would
    // return zero forever.
    uint64_t a = splitmix(x), b = splitmix(x);
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    s[3] = static_cast<uint32_t>(b >> 32);
    seeded = true;
}

uint32_t Random::next() {
    if (!seeded) seed(0);
    uint32_t result = rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

std::array<uint32_t, 4> Random::state() {
    if (!seeded) seed(0);
    return {s[0], s[1], s[2], s[3]};
}

float Random::value() {
    // The top 24 bits fit a float exactly, and the largest, 16777215, divides to exactly 1.
    return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1);
}
float Random::range(float min, float max) {
    return min + (max - min) * value();
}
int Random::range(int min, int max) {
    // An empty range takes no draw. For 3 and 7 the span is 4, so a draw of 10 gives 3 + 10 % 4 =
    // 5.
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(max - min);
    return min + static_cast<int>(next() % span);
}

}  // namespace engine
