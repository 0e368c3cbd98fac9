#include "engine/audio/audio_operations.h"

#include "engine/audio/audio_source.h"
#include "engine/core/operation_registry.h"

namespace engine {

void registerAudioOperations() {
    OperationRegistry::add<AudioSource>("AudioSource", {
        {"play", &AudioSource::play},
        {"stop", &AudioSource::stop},
    });
}

}  // namespace engine
