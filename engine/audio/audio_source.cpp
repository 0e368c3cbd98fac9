/*
 * Holds the playback state of a source: play() rewinds, marks it playing and lists it with the
 * mixer, while stop() only clears the flag and position.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

void AudioSource::setClip(ClipRef clip) {
    // Setting the same clip again must not interrupt it.
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        if (!warnedDisabled_)
            Log::warning("AudioSource on '", object().name(), "' cannot play while it is disabled");
        warnedDisabled_ = true;
        return;
    }
    if (!clip_ || clip_->frameCount() == 0) return;
    playing_ = true;
    position_ = 0.0;
    // Without a mixer the source still counts as playing, but nothing here advances it.
    if (Mixer* mixer = Mixer::instance()) mixer->addVoice(*this);
}

void AudioSource::stop() {
    playing_ = false;
    position_ = 0.0;
}

double AudioSource::time() const {
    return clip_ && clip_->sampleRate() > 0 ? position_ / clip_->sampleRate() : 0.0;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

}  // namespace engine
