#include "engine/audio/silent_audio_device.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SilentAudioDevice::submit(const float* samples, size_t count) {
    submitted_ += count;
    for (size_t i = 0; i < count; ++i)
        peak_ = std::max(peak_, std::fabs(samples[i]));
}

}  // namespace engine
