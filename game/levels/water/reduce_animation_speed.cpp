/*
 * Finds the clip player on its own object at start and sets one clip's speed on it.
 */
#include "game/levels/water/reduce_animation_speed.h"

#include "engine/animation/clip_player.h"
#include "engine/core/object.h"

namespace game {

void ReduceAnimationSpeed::start() {
    anim_ = object().get<engine::ClipPlayer>();
    if (engine::ClipPlayer* player = anim_.get()) player->setSpeed(kClip, animationSpeed_);
}

}  // namespace game
