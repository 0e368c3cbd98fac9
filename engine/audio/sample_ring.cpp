/*
 * The two threads share only a pair of counters that keep growing: push() alone stores write_,
 * pop() alone stores read_, and their difference is the number of samples waiting. Counters are
 * masked only when the buffer is indexed, which needs the power-of-two size.
 */
#include "engine/audio/sample_ring.h"

#include <algorithm>

namespace engine {

namespace {
size_t roundUpPow2(size_t n) {
    size_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}
}  // namespace

SampleRing::SampleRing(size_t capacity, size_t cushion, size_t maxQueued)
    : buffer_(roundUpPow2(std::max<size_t>(capacity, 2)), 0.f), mask_(buffer_.size() - 1) {
    maxQueued_ = std::min(std::max<size_t>(maxQueued, 1), buffer_.size() - 1);
    cushion_ = std::min(cushion, maxQueued_);
}

size_t SampleRing::queued() const {
    return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

size_t SampleRing::push(const float* samples, size_t count) {
    size_t w = write_.load(std::memory_order_relaxed);
    size_t r = read_.load(std::memory_order_acquire);
    // At most size minus one samples are queued, so a ring of 8 accepts 7.
    size_t space = buffer_.size() - 1 - (w - r);
    size_t n = std::min(count, space);
    for (size_t i = 0; i < n; ++i)
        buffer_[(w + i) & mask_] = samples[i];
    // Stored after the copy with release order, so a consumer that sees the new count also sees
    // the samples.
    write_.store(w + n, std::memory_order_release);
    return n;
}

void SampleRing::pop(float* out, size_t count) {
    size_t r = read_.load(std::memory_order_relaxed);
    size_t w = write_.load(std::memory_order_acquire);
    size_t avail = w - r;
    if (avail > maxQueued_) {
        // With 40 waiting, a limit of 32 and a cushion of 8, this skips 32 and plays from the
        // 33rd.
        r += avail - cushion_;
        avail = cushion_;
    }
    if (!primed_) {
        // The zero test matters when the cushion is 0.
        if (avail < cushion_ || avail == 0) {
            std::fill_n(out, count, 0.f);
            read_.store(r, std::memory_order_release);
            return;
        }
        primed_ = true;
    }
    size_t n = std::min(count, avail);
    for (size_t i = 0; i < n; ++i)
        out[i] = buffer_[(r + i) & mask_];
    if (n < count) {
        std::fill(out + n, out + count, 0.f);
        primed_ = false;
        underruns_.fetch_add(1, std::memory_order_relaxed);
    }
    read_.store(r + n, std::memory_order_release);
}

}  // namespace engine
