#include "engine/audio/audio_operations.h"

#include "engine/audio/audio_source.h"
#include "engine/core/operation_registry.h"

namespace engine {

void registerAudioOperations() {
    OperationRegistry::add<&AudioSource::play>("AudioSource", "play");
    OperationRegistry::add<&AudioSource::stop>("AudioSource", "stop");
}

}  // namespace engine
