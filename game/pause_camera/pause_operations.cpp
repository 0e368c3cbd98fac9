#include "game/pause_camera/pause_operations.h"

#include "engine/core/operation_registry.h"
#include "game/pause_camera/camerasc.h"
#include "game/pause_camera/panel_switch.h"
#include "game/pause_camera/parking_anim1.h"
#include "game/pause_camera/pause_setting.h"
#include "game/pause_camera/su_camera_follow.h"

namespace game {

void registerPauseOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<&PauseSetting::setting>("PauseSetting", "setting");
    OperationRegistry::add<&PauseSetting::settingback>("PauseSetting", "settingback");
    OperationRegistry::add<&PauseSetting::pause>("PauseSetting", "pause");
    OperationRegistry::add<&PauseSetting::pausead>("PauseSetting", "pausead");
    OperationRegistry::add<&PauseSetting::Resume>("PauseSetting", "Resume");
    OperationRegistry::add<&PauseSetting::Restart>("PauseSetting", "Restart");
    OperationRegistry::add<&PauseSetting::Restart1>("PauseSetting", "Restart1");
    OperationRegistry::add<&PauseSetting::time12>("PauseSetting", "time12");
    OperationRegistry::add<&PauseSetting::NextButton>("PauseSetting", "NextButton");
    OperationRegistry::add<&PauseSetting::continwin>("PauseSetting", "continwin");
    OperationRegistry::add<&PauseSetting::continfal>("PauseSetting", "continfal");
    OperationRegistry::add<&PauseSetting::scene1>("PauseSetting", "scene1");
    OperationRegistry::add<&PauseSetting::MainMenu>("PauseSetting", "MainMenu");
    OperationRegistry::add<&PauseSetting::YesBtn>("PauseSetting", "YesBtn");
    OperationRegistry::add<&PauseSetting::NoBtn>("PauseSetting", "NoBtn");
    OperationRegistry::add<&PauseSetting::RateUSButton>("PauseSetting", "RateUSButton");
    SU_CameraFollow::registerOperations();
    camerasc::registerOperations();
    ParkingAnim1::registerOperations();
    PanelSwitch::registerOperations();
}

}  // namespace game
