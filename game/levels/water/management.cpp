/*
 * Replaces the body's whole velocity with a fixed-speed burst along its facing and shows a notice
 * that a delayed call to func() hides again.
 */
#include "game/levels/water/management.h"

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

namespace game {

void management::Boost() {
    if (engine::Object* o = BoostShow.get()) o->setActive(true);
    if (auto* body = object().get<engine::Rigidbody>())
        body->setVelocity(transform().forward() * kBoostSpeed);
    invoke("func", 5.f);
}

void management::func() {
    if (engine::Object* o = BoostShow.get()) o->setActive(false);
}

}  // namespace game
