/*
 * Each stay event switches the object on again, even if something else turned it off meanwhile;
 * leaving switches it off.
 */
#include "game/levels/land/enmemyonoff.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace game {

void enmemyonoff::onTriggerStay(engine::Collider& other) {
    if (other.object().tag() != "Player") return;
    if (engine::Object* o = a.get()) o->setActive(true);
}

void enmemyonoff::onTriggerExit(engine::Collider& other) {
    if (other.object().tag() != "Player") return;
    if (engine::Object* o = a.get()) o->setActive(false);
}

}  // namespace game
