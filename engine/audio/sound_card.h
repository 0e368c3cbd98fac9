// openSoundCard: the platform's audio output at the mixer's rate (SDL audio on the desktop, Web
// Audio in the browser). Null, with the reason in `error`, when there is none.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

std::unique_ptr<AudioDevice> openSoundCard(std::string& error);

}  // namespace engine
