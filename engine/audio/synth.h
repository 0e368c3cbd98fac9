// Synth: builds the game's sounds from oscillators, noise and envelopes, since the game ships no
// recorded audio. Every clip is deterministic (its own fixed noise seed) and mono at the mixer's
// rate; the loops are seamless.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class Synth {
  public:
    // The names of every clip the synthesiser can make, in a fixed order.
    static const std::vector<std::string_view>& clipNames();
    // Builds the clip `name`, or null when there is no such clip.
    static ClipRef make(std::string_view name);

    // Building blocks, public for the tests.
    // A band-limited-enough tone: sine plus a few decaying harmonics.
    static void addTone(std::vector<float>& out, double start, double duration, double freq, float amp,
                        double attack, double release, int harmonics = 1);
    // Cross-fades the last `fade` seconds of a buffer that is `fade` longer than the loop into its
    // head, then trims it, so the loop has no click where it wraps.
    static void makeSeamless(std::vector<float>& buf, double fade);
};

}  // namespace engine
