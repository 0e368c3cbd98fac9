// AudioDevice: where the mixer's output goes, a sound card or nowhere.
//
// The mixer produces every block on the main thread, paced by the frame's real time, and hands it to
// the device; the device never decides what plays, so playback answers the same with any device.
#pragma once

#include <cstddef>

namespace engine {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // Mono float samples in -1..1 at the mixer's sample rate.
    virtual void submit(const float* samples, size_t count) = 0;
};

}  // namespace engine
