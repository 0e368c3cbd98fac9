/*
 * Enabling first snaps the follow camera to its goal, then takes the controller's `camera`;
 * disabling returns it.
 */
#include "game/pause_camera/switched_view.h"

#include "engine/core/object.h"
#include "engine/kits/character/third_person_controller.h"
#include "game/pause_camera/su_camera_follow.h"

namespace game {

engine::ThirdPersonController* SwitchedView::steering() const {
    engine::Object* play = fallback.get();
    return play ? play->getInParent<engine::ThirdPersonController>(true) : nullptr;
}

// With lookAtDamping 4 the turn factor is 4e6, clamped to 1. A held freezeKey still stops a chase.
void SwitchedView::onEnable() {
    // A follow step long enough that every blend reaches its goal.
    if (auto* chase = object().get<SU_CameraFollow>()) chase->DoCamera(1e6f);
    if (auto* controller = steering()) controller->camera = &object();
}

void SwitchedView::onDisable() {
    auto* controller = steering();
    // A view enabled before this one goes keeps `camera`.
    if (controller && controller->camera.get() == &object()) controller->camera = fallback;
}

}  // namespace game
