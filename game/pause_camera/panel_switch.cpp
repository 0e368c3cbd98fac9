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
    engine::OperationRegistry::add<&PanelSwitch::show>("PanelSwitch", "show");
    engine::OperationRegistry::add<&PanelSwitch::hide>("PanelSwitch", "hide");
}

}  // namespace game
