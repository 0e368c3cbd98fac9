// AudioSource: plays one clip at a time on its object, once or looping.
//
// A source plays only while it is active and enabled: disabling it (or deactivating its object)
// stops it, and with playOnAwake set, enabling it starts its clip from the beginning, which is how
// an ambience follows its object and a jingle starts when its source is switched on. The mixer
// advances playing sources on real (unscaled) time, so a paused game still sounds.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class Mixer;

class AudioSource : public Component {
  public:
    bool loop = false;
    bool playOnAwake = true;
    float volume = 1.f;  // 0..1, times the listener volume

    const ClipRef& clip() const { return clip_; }
    // Changing the clip stops what was playing.
    void setClip(ClipRef clip);

    // Starts the clip from the beginning (restarts it when already playing). A source that is not
    // active and enabled, or has no clip, does not play.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Playback position in seconds.
    double time() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class Mixer;
    ClipRef clip_;
    bool playing_ = false;
    bool warnedDisabled_ = false;  // the disabled-play warning is logged once per source
    double position_ = 0.0;        // in clip frames
    uint32_t mixerSerial_ = 0;     // the mixer that lists this source as a voice (0: none)
};

}  // namespace engine
