/*
 * Both operations act on the object that holds the component, so a hidden panel needs something
 * outside it to call show.
 */
#include "game/pause_camera/panel_switch.h"

#include "engine/core/object.h"
#include "engine/core/operation_registry.h"

namespace game {

void PanelSwitch::show() {
    object().setActive(true);
}

void PanelSwitch::hide() {
    object().setActive(false);
}

void PanelSwitch::registerOperations() {
    constexpr engine::OperationRow<PanelSwitch> kPanelSwitch[] = {
        {"show", &PanelSwitch::show},
        {"hide", &PanelSwitch::hide},
    };
    engine::OperationRegistry::add("PanelSwitch", kPanelSwitch);
}

}  // namespace game
