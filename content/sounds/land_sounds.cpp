/*
 * Synthesises two sounds from noise and sine waves and registers them by name with the clip
 * library. Registration passes on only the functions, and a flag lets it happen once per process.
 */
#include "content/sounds/land_sounds.h"

#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/audio/synth.h"

namespace content {

namespace {

using namespace engine::synth;

// A heavy blow: a low thud with a short crack on top.
std::vector<float> hit() {
    std::vector<float> b(frames(0.35));
    Noise noise(41);
    LowPass lp(900.0);
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        // Falls from 95 Hz to 81 Hz over the 0.35 s; summing the phase keeps the slide smooth.
        phase += kTau * (95.0 - 40.0 * t) / kRate;
        b[i] = 0.9f * float(sine(phase)) * envAD(t, 0.002, 11.0) +
               0.6f * lp(noise.next()) * envAD(t, 0.001, 40.0);
    }
    normalize(b, 0.8f);
    return b;
}

// A hiss that ends in a snap.
std::vector<float> hiss() {
    std::vector<float> b(frames(0.5));
    Noise noise(57);
    LowPass lp(6000.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        // Swells to full at 0.2 s and is back to zero at 0.4 s, just where the snap begins.
        float body = t < 0.4 ? float(sine(t / 0.4 * kTau * 0.5)) : 0.f;
        b[i] = 0.5f * lp(noise.next()) * body + 0.7f * noise.next() * envAD(t - 0.4, 0.001, 70.0);
    }
    normalize(b, 0.6f);
    return b;
}

}  // namespace

void addLandSounds() {
    static bool added = false;
    if (added) return;
    added = true;
    engine::ClipLibrary::addRecipe("hit", hit);
    engine::ClipLibrary::addRecipe("hiss", hiss);
}

}  // namespace content
