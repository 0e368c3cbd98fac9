/*
 * Enabling writes this object into the controller's `camera` and disabling puts `fallback` back,
 * with the controller looked up afresh each time.
 */
#include "game/pause_camera/steering_view.h"

#include "engine/core/object.h"
#include "engine/kits/character/third_person_controller.h"

namespace game {

engine::ThirdPersonController* SteeringView::steering() const {
    engine::Object* play = fallback.get();
    return play ? play->getInParent<engine::ThirdPersonController>(true) : nullptr;
}

void SteeringView::onEnable() {
    if (auto* controller = steering()) controller->camera = &object();
}

void SteeringView::onDisable() {
    auto* controller = steering();
    // If another view has already taken `camera`, leave it.
    if (controller && controller->camera.get() == &object()) controller->camera = fallback;
}

}  // namespace game
