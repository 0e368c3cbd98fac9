/*
 * Drops senseless buzz requests, clamps the rest, and records each in one shared tally before
 * handing it to the platform.
 */
#include "engine/input/vibration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/process_reset.h"

namespace engine {

namespace {
struct Pulses {
    int count = 0;
    float strength = 0.f;
    float seconds = 0.f;
};
Pulses pulses;
SNAPMIRE_RESET_WITH_PROCESS(pulses);
}  // namespace

void Vibration::pulse(float strength, float seconds) {
    // NaN makes both <= tests false, so without isfinite it would reach the clamps and be counted.
    if (!std::isfinite(strength) || !std::isfinite(seconds) || strength <= 0.f || seconds <= 0.f) return;
    strength = std::min(strength, 1.f);
    seconds = std::min(seconds, 1.f);  // a buzz, never a long rattle
    ++pulses.count;
    pulses.strength = strength;
    pulses.seconds = seconds;
    platformVibrate(strength, seconds);
}

int Vibration::pulseCount() {
    return pulses.count;
}
// Holds the clamped value: after pulse(3, 20) it reads 1, and a rejected pulse leaves it
// unchanged.
float Vibration::lastStrength() {
    return pulses.strength;
}
float Vibration::lastSeconds() {
    return pulses.seconds;
}

}  // namespace engine
