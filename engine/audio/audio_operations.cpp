/*
 * Ties the names "play" and "stop" to AudioSource's member functions, under the type name that
 * bindings put before the dot.
 */
#include "engine/audio/audio_operations.h"

#include "engine/audio/audio_source.h"
#include "engine/core/operation_registry.h"

namespace engine {

void registerAudioOperations() {
    constexpr OperationRow<AudioSource> kAudioSource[] = {
        {"play", &AudioSource::play},
        {"stop", &AudioSource::stop},
    };
    OperationRegistry::add("AudioSource", kAudioSource);
}

}  // namespace engine
