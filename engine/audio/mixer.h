// Mixer: sums the playing sources into one mono stream and feeds it to the audio device.
//
// It runs in the engine's afterUpdate and mixes exactly the frame's real (unscaled) time, carried
// over in fractions of a sample, so a fixed frame time gives the same samples headless and
// windowed. A paused listener produces silence and freezes every source in place. The last block
// stays readable (lastBlock) for tests and meters. Steady-state mixing allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace engine {

class AudioSource;

class Mixer : public EngineSystem {
  public:
    static constexpr int kSampleRate = 44100;
    // Longest block one frame may mix (the engine clamps frame time well below this).
    static constexpr double kMaxBlockSeconds = 0.5;

    // Without a device the mixer uses a silent one.
    explicit Mixer(std::unique_ptr<AudioDevice> device = nullptr);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The app's mixer: on the sound card when asked for and one can be opened, otherwise silent (the
    // reason is logged, and the game plays on without sound).
    static std::unique_ptr<Mixer> open(bool soundCard);

    // The most recently created live mixer, or null.
    static Mixer* instance();

    void afterUpdate() override;
    // Mixes `seconds` of real time and submits it (afterUpdate calls this with the frame's time).
    void advance(double seconds);

    AudioDevice& device() { return *device_; }
    std::span<const float> lastBlock() const { return {block_.data(), blockSize_}; }
    float lastBlockPeak() const;
    uint64_t samplesMixed() const { return samplesMixed_; }
    size_t voiceCount() const { return voices_.size(); }

  private:
    friend class AudioSource;
    void addVoice(AudioSource& source);
    void mixVoice(AudioSource& source, float gain, size_t count);

    std::unique_ptr<AudioDevice> device_;
    std::vector<float> block_;
    size_t blockSize_ = 0;
    std::vector<Ref<AudioSource>> voices_;
    double carry_ = 0.0;  // fraction of a sample owed to the next block
    uint64_t samplesMixed_ = 0;
    uint32_t serial_;
};

}  // namespace engine
