/*
 * Turns its object towards the player every frame; without a player the rotation is left alone.
 */
#include "game/levels/water/light_follow.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace game {

void LIGHT::start() {
    player = engine::findWithTag("Player");
}

void LIGHT::update() {
    if (engine::Object* p = player.get()) transform().lookAt(p->transform().position());
}

}  // namespace game
