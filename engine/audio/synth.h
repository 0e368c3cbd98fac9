// synth: the building blocks of synthesised sounds: oscillators, noise, envelopes, a filter and
// loop seams. The game ships no recorded audio, so its sounds are recipes made of these (see
// content/sounds/). Everything is deterministic and mono at the mixer's rate.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine::synth {

inline constexpr double kRate = Mixer::kSampleRate;
inline constexpr double kTau = 6.283185307179586;

// Sine by range reduction and an odd polynomial: plain arithmetic, so it is fast and gives the same
// samples with any maths library (error below 1e-6, far under what 16-bit output can show).
inline double sine(double x) {
    constexpr double kPi = 3.141592653589793;
    const double turns = x * (1.0 / kTau);
    x -= kTau * double(int64_t(turns + (turns >= 0 ? 0.5 : -0.5)));  // -pi..pi
    const double folded = std::copysign(kPi, x) - x;  // mirror the outer quarters inwards, branch-free
    x = std::fabs(x) > kPi / 2 ? folded : x;
    const double x2 = x * x;
    return x * (1.0 +
                x2 * (-1.0 / 6 +
                      x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800))))));
}
inline double cosine(double x) {
    return sine(x + kTau / 4);
}

// Samples in `seconds` at the mixer's rate.
inline size_t frames(double seconds) {
    return size_t(std::lround(seconds * kRate));
}

// Small deterministic noise source, separate from the game's seeded random so building sounds
// never shifts the game's random sequence.
class Noise {
  public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return float(s_ >> 8) * (2.f / 16777216.f) - 1.f;
    }

  private:
    uint32_t s_;
};

// One-pole low-pass: alpha from a cutoff frequency.
struct LowPass {
    float a, y = 0.f;
    explicit LowPass(double cutoff) : a(float(1.0 - std::exp(-kTau * cutoff / kRate))) {}
    float operator()(float x) { return y += a * (x - y); }
};

// Attack-decay envelope: a linear rise over `attack` seconds, then exponential decay.
float envAD(double t, double attack, double decayRate);
// Scales the buffer so its peak is `peakTarget`.
void normalize(std::vector<float>& buf, float peakTarget);
// The frequency of a MIDI note number.
double noteHz(int midi);

// A band-limited-enough tone: sine plus a few decaying harmonics.
void addTone(std::vector<float>& out, double start, double duration, double freq, float amp, double attack,
             double release, int harmonics = 1);
// Cross-fades the last `fade` seconds of a buffer that is `fade` longer than the loop into its
// head, then trims it, so the loop has no click where it wraps.
void makeSeamless(std::vector<float>& buf, double fade);

}  // namespace engine::synth
