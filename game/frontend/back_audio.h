// BackAudio: keeps the menu music in step with the sound switch. With sound off it stops the music
// and keeps it from starting; with sound on it restarts the music whenever it has ended.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class BackAudio : public engine::Component {
  public:
    // Both are the object's first audio source, taken when the component starts.
    engine::Ref<engine::AudioSource> au;
    engine::Ref<engine::AudioSource> au2;

    void start() override;
    void update() override;
};

}  // namespace game
