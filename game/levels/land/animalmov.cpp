/*
 * Moves the object in Y, which need not be the component's own, while the collisions come from the
 * component's object.
 */
#include "game/levels/land/animalmov.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace game {

void animalmov::update() {
    engine::Object* animal = Y.get();
    if (!animal) return;
    engine::Transform& t = animal->transform();
    t.setPosition(t.position() + t.forward() * (kSpeed * engine::Time::deltaTime()));
}

void animalmov::onCollisionEnter(const engine::Collision& collision) {
    if (collision.object().tag() == "terrian1") return;
    engine::Object* animal = Y.get();
    if (!animal) return;
    const float yaw = animal->transform().localEulerAngles().y;
    // A yaw of 30 becomes -150, the same heading as 210; pitch and roll are reset to 0.
    animal->transform().setLocalEulerAngles({0.f, yaw - 180.f, 0.f});
}

}  // namespace game
