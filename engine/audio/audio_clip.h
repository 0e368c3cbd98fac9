// AudioClip: a mono sound as 32-bit float samples at a fixed sample rate.
//
// Clips are immutable once built and shared between the sources that play them, so a clip outlives
// every source still playing it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    size_t frameCount() const { return samples_.size(); }
    double length() const { return sampleRate_ > 0 ? double(samples_.size()) / sampleRate_ : 0.0; }

  private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
