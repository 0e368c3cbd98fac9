/*
 * Registers the named operations of the pause components in one call. PauseSetting has its table
 * here, so a new button method of that class needs a row in it, while the other four classes add
 * their own tables.
 */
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
    // The strings are lookup keys apart from the C++ names: renaming a method changes only the
    // pointer, while changing a string breaks whoever asks for the old one.
    constexpr engine::OperationRow<PauseSetting> kPauseSetting[] = {
        {"setting", &PauseSetting::setting},       {"settingback", &PauseSetting::settingback},
        {"pause", &PauseSetting::pause},           {"pausead", &PauseSetting::pausead},
        {"Resume", &PauseSetting::Resume},         {"Restart", &PauseSetting::Restart},
        {"Restart1", &PauseSetting::Restart1},     {"time12", &PauseSetting::time12},
        {"NextButton", &PauseSetting::NextButton}, {"continwin", &PauseSetting::continwin},
        {"continfal", &PauseSetting::continfal},   {"scene1", &PauseSetting::scene1},
        {"MainMenu", &PauseSetting::MainMenu},     {"YesBtn", &PauseSetting::YesBtn},
        {"NoBtn", &PauseSetting::NoBtn},           {"RateUSButton", &PauseSetting::RateUSButton},
    };
    OperationRegistry::add("PauseSetting", kPauseSetting);
    SU_CameraFollow::registerOperations();
    camerasc::registerOperations();
    ParkingAnim1::registerOperations();
    PanelSwitch::registerOperations();
}

}  // namespace game
