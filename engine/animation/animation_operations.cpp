#include "engine/animation/animation_operations.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/core/operation_registry.h"

namespace engine {

void registerAnimationOperations() {
    OperationRegistry::add<static_cast<void (ClipPlayer::*)()>(&ClipPlayer::play)>("ClipPlayer", "play");
    OperationRegistry::add<&ClipPlayer::stop>("ClipPlayer", "stop");
    OperationRegistry::add<&Animator::rebind>("Animator", "rebind");
}

}  // namespace engine
