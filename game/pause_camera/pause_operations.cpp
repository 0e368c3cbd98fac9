#include "game/pause_camera/pause_operations.h"

#include "engine/core/operation_registry.h"
#include "game/pause_camera/pause_setting.h"

namespace game {

void registerPauseOperations() {
    using engine::OperationRegistry;
    constexpr engine::OperationRow<PauseSetting> kPauseSetting[] = {
        {"continwin", &PauseSetting::continwin},
        {"continfal", &PauseSetting::continfal},
        {"scene1", &PauseSetting::scene1},
    };
    OperationRegistry::add("PauseSetting", kPauseSetting);
}

}  // namespace game
