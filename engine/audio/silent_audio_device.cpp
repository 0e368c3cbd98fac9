#include "engine/audio/silent_audio_device.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SilentAudioDevice::submit(const float* samples, size_t count) {
    submitted_ += count;
    // The peak is taken over eight lanes at once and then across them: the largest of the same
    // values, but without making each sample wait for the one before it (a frame holds hundreds).
    // A sample that is not a number is passed over, as a single running maximum would.
    constexpr size_t kLanes = 8;
    float lane[kLanes] = {};
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes)
        for (size_t l = 0; l < kLanes; ++l) {
            const float a = std::fabs(samples[i + l]);
            lane[l] = lane[l] < a ? a : lane[l];
        }
    float peak = peak_;
    for (size_t l = 0; l < kLanes; ++l)
        peak = std::max(peak, lane[l]);
    for (; i < count; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    peak_ = peak;
}

}  // namespace engine
