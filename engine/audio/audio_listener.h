// AudioListener: the global ear of the game, with one pause switch and one master volume.
//
// A paused listener silences everything, button clicks included: sources keep their place and are
// still playing, they just do not advance until the listener is unpaused.
#pragma once

namespace engine {

class AudioListener {
  public:
    static bool pause();
    static void setPause(bool paused);
    // Master volume, clamped to 0..1.
    static float volume();
    static void setVolume(float volume);
    // Back to unpaused at full volume (process reset).
    static void reset();
};

}  // namespace engine
