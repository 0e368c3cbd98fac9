// SampleRing: a single-producer, single-consumer ring of audio samples between the main thread
// (which mixes) and the sound card's callback thread (which plays), without locks.
//
// The consumer waits until a small cushion has built up before it plays, plays silence when the ring
// runs dry (and builds the cushion again), and skips ahead when the ring holds far more than it
// should, so a slow or a fast frame clock never lets the delay grow.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

class SampleRing {
  public:
    // `capacity` is rounded up to a power of two. The consumer starts once `cushion` samples are
    // queued and drops down to `cushion` whenever more than `maxQueued` are waiting.
    SampleRing(size_t capacity, size_t cushion, size_t maxQueued);

    // Producer side. Returns how many samples fitted; the rest are dropped.
    size_t push(const float* samples, size_t count);
    // Consumer side: always fills `count` samples, with silence where nothing is queued.
    void pop(float* out, size_t count);

    size_t queued() const;
    size_t capacity() const { return buffer_.size(); }
    uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

  private:
    std::vector<float> buffer_;
    size_t mask_;
    size_t cushion_;
    size_t maxQueued_;
    std::atomic<size_t> write_{0};
    std::atomic<size_t> read_{0};
    std::atomic<uint64_t> underruns_{0};
    bool primed_ = false;  // consumer only
};

}  // namespace engine
