#include "game/pause_camera/steering_view.h"

#include "engine/core/object.h"
#include "engine/kits/character/third_person_controller.h"

namespace game {

void SteeringView::onEnable() {
    if (auto* controller = object().getInParent<engine::ThirdPersonController>(true))
        controller->camera = &object();
}

void SteeringView::onDisable() {
    auto* controller = object().getInParent<engine::ThirdPersonController>(true);
    if (controller && controller->camera.get() == &object()) controller->camera = fallback;
}

}  // namespace game
