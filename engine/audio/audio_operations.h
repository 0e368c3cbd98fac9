// Registers the audio source's bindable operations ("AudioSource.play", "AudioSource.stop") so that
// buttons, animation events and play scripts can call them. Safe to call more than once.
#pragma once

namespace engine {

void registerAudioOperations();

}  // namespace engine
