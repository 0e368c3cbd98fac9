/*
 * Each frame, advance() turns elapsed real time into a sample count, clears the shared mono block,
 * lets the playing voices add themselves to it, clamps the sum and submits it to the device.
 * Sources enter through addVoice() and leave in a later advance() once they have stopped, lost
 * their clip or been destroyed. Play state and position live in the source itself, so mixVoice()
 * writes them back there.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/audio/sound_card.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
Mixer* currentMixer = nullptr;
uint32_t nextSerial = 1;
}  // namespace

Mixer::Mixer(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<SilentAudioDevice>()), serial_(nextSerial++) {
    // Half a second is 22050 samples and the carry stays below one, so the spare slot means a
    // full-length block always fits.
    block_.assign(size_t(kSampleRate * kMaxBlockSeconds) + 1, 0.f);
    voices_.reserve(256);
    currentMixer = this;
}

std::unique_ptr<Mixer> Mixer::open(bool soundCard) {
    if (soundCard) {
        std::string error;
        if (auto device = openSoundCard(error)) return std::make_unique<Mixer>(std::move(device));
        Log::warning("audio: ", error, "; the game runs without sound");
    }
    return std::make_unique<Mixer>();
}

Mixer::~Mixer() {
    if (currentMixer == this) currentMixer = nullptr;
}

Mixer* Mixer::instance() {
    return currentMixer;
}

void Mixer::afterUpdate() {
    advance(Time::unscaledDeltaTime());
}

void Mixer::addVoice(AudioSource& source) {
    // The stamp makes the duplicate check constant time. Serials start at 1, so 0 means listed
    // nowhere, and a stamp left by another mixer does not match.
    if (source.mixerSerial_ == serial_) return;
    source.mixerSerial_ = serial_;
    voices_.emplace_back(&source);
}

void Mixer::advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0)) {
        blockSize_ = 0;
        return;
    }
    // A frame of 1/64 s wants 689.0625 samples: 689 are mixed and 0.0625 is carried, so the
    // sixteenth such frame mixes 690.
    double want = std::min(seconds, kMaxBlockSeconds) * kSampleRate + carry_;
    size_t count = std::min(size_t(want), block_.size());
    carry_ = want - double(count);
    blockSize_ = count;
    std::fill_n(block_.begin(), count, 0.f);

    const bool paused = AudioListener::pause();
    const float master = AudioListener::volume();
    for (size_t i = 0; i < voices_.size();) {
        AudioSource* s = voices_[i].get();
        if (!s || !s->playing_ || !s->clip_) {
            // Clearing the stamp lets a later addVoice() list the source again.
            if (s) s->mixerSerial_ = 0;
            // The last voice fills the gap and i stays put, so the moved voice is examined next.
            voices_[i] = voices_.back();
            voices_.pop_back();
            continue;
        }
        if (!paused && count > 0) mixVoice(*s, std::clamp(s->volume, 0.f, 1.f) * master, count);
        ++i;
    }
    for (size_t i = 0; i < count; ++i)
        block_[i] = std::clamp(block_[i], -1.f, 1.f);
    samplesMixed_ += count;
    if (count > 0) device_->submit(block_.data(), count);
}

void Mixer::mixVoice(AudioSource& s, float gain, size_t count) {
    const std::vector<float>& src = s.clip_->samples();
    const size_t n = src.size();
    const double step = double(s.clip_->sampleRate()) / kSampleRate;
    double pos = s.position_;
    float* out = block_.data();
    if (step == 1.0) {
        // Same rate as the output: whole-sample copies, wrapping for loops.
        size_t p = size_t(pos);
        size_t i = 0;
        while (i < count) {
            if (p >= n) {
                if (!s.loop) {
                    s.playing_ = false;
                    s.position_ = 0.0;
                    return;
                }
                p = 0;
            }
            // Each run stops at the block's end or the clip's. A looping 4410-sample clip at 4000
            // fills 735 samples as 410, then 325 from the start.
            size_t run = std::min(count - i, n - p);
            for (size_t k = 0; k < run; ++k)
                out[i + k] += src[p + k] * gain;
            i += run;
            p += run;
        }
        // A one-shot that ends exactly with the block stops now, not a frame later.
        if (p >= n && !s.loop) {
            s.playing_ = false;
            p = 0;
        } else if (p >= n) {
            p = 0;
        }
        s.position_ = double(p);
        return;
    }
    // Another rate: linear interpolation between neighbouring samples.
    for (size_t i = 0; i < count; ++i) {
        if (pos >= double(n)) {
            if (!s.loop) {
                s.playing_ = false;
                s.position_ = 0.0;
                return;
            }
            // The remainder keeps the fractional position across the wrap, so looping does not
            // drift.
            pos = std::fmod(pos, double(n));
        }
        size_t a = size_t(pos);
        // The last sample has no right neighbour: a loop blends towards its first sample, a
        // one-shot holds its last.
        size_t b = a + 1 < n ? a + 1 : (s.loop ? 0 : a);
        float f = float(pos - double(a));
        out[i] += (src[a] + (src[b] - src[a]) * f) * gain;
        pos += step;
    }
    if (pos >= double(n) && !s.loop) {
        s.playing_ = false;
        pos = 0.0;
    } else if (pos >= double(n)) {
        pos = std::fmod(pos, double(n));
    }
    s.position_ = pos;
}

float Mixer::lastBlockPeak() const {
    float peak = 0.f;
    for (size_t i = 0; i < blockSize_; ++i)
        peak = std::max(peak, std::fabs(block_[i]));
    return peak;
}

}  // namespace engine
