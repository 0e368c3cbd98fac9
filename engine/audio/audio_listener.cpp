/*
 * Keeps the pause switch and master volume in one process-wide state, created on first use and
 * reached by every accessor through state().
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"

namespace engine {

namespace {
struct ListenerState {
    bool paused = false;
    float volume = 1.f;
};
ListenerState& state() {
    static ListenerState s;
    SNAPMIRE_ON_PROCESS_RESET(AudioListener::reset);
    return s;
}
}  // namespace

bool AudioListener::pause() {
    return state().paused;
}

void AudioListener::setPause(bool paused) {
    state().paused = paused;
}

float AudioListener::volume() {
    return state().volume;
}

void AudioListener::setVolume(float volume) {
    // NaN and infinities become silence; clamp alone would let NaN through.
    state().volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

void AudioListener::reset() {
    state() = ListenerState{};
}

}  // namespace engine
