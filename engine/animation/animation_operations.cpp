/*
 * Fills the operation registry with one table per component type, each pairing short names with
 * member functions that callers can then reach by string.
 */
#include "engine/animation/animation_operations.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/core/operation_registry.h"

namespace engine {

void registerAnimationOperations() {
    constexpr OperationRow<ClipPlayer> kClipPlayer[] = {
        {"play", &ClipPlayer::play},
        {"stop", &ClipPlayer::stop},
    };
    OperationRegistry::add("ClipPlayer", kClipPlayer);
    OperationRegistry::add<Animator>("Animator", {{"rebind", &Animator::rebind}});
}

}  // namespace engine
