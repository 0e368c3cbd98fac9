// SilentAudioDevice: the device of headless runs and tests. It plays nothing but counts what it was
// given, so the sound timeline runs exactly as with a sound card.
#pragma once

#include <cstdint>

#include "engine/audio/audio_device.h"

namespace engine {

class SilentAudioDevice : public AudioDevice {
  public:
    const char* name() const override { return "silent"; }
    void submit(const float* samples, size_t count) override;

    uint64_t samplesSubmitted() const { return submitted_; }
    // Largest absolute sample ever submitted.
    float peak() const { return peak_; }

  private:
    uint64_t submitted_ = 0;
    float peak_ = 0.f;
};

}  // namespace engine
