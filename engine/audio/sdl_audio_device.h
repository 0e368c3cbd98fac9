// SdlAudioDevice: the sound card, through SDL2 audio. The mixer's blocks go into a lock-free ring
// that the audio callback drains.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/sample_ring.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
  public:
    // Opens the default output at the mixer's rate; on failure returns null and says why in `error`.
    static std::unique_ptr<SdlAudioDevice> open(std::string& error);
    ~SdlAudioDevice() override;

    const char* name() const override { return "sdl"; }
    void submit(const float* samples, size_t count) override;
    uint64_t underruns() const { return ring_.underruns(); }
    // Samples waiting for the sound card.
    size_t queued() const { return ring_.queued(); }

  private:
    SdlAudioDevice();
    static void callback(void* self, uint8_t* stream, int bytes);

    SampleRing ring_;
    uint32_t deviceId_ = 0;
    bool ownsSubsystem_ = false;
};

}  // namespace engine
