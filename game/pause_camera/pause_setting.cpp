#include "game/pause_camera/pause_setting.h"

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"
#include "engine/prefs/prefs.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace game {

bool PauseSetting::levelbool = false;
bool PauseSetting::winsc = false;

SNAPMIRE_RESET_WITH_PROCESS(PauseSetting::levelbool, PauseSetting::winsc);

void PauseSetting::continwin() {
    winsc = true;
    scene1();
}

void PauseSetting::continfal() {
    namespace keys = state::keys;
    // A loss sets the current level of a neighbouring environment back to 0 (the level selection
    // opens it from its highest-unlocked key again); Water writes nothing.
    switch (engine::Prefs::getInt(keys::kEnv)) {
        case state::kEnvBeach:
            engine::Prefs::setInt(keys::kLevelNumber1, 0);
            break;
        case state::kEnvJungle:
            engine::Prefs::setInt(keys::kLevelNumber3, 0);
            break;
        case state::kEnvForest:
            engine::Prefs::setInt(keys::kLevelNumber, 0);
            break;
        default:
            break;
    }
    winsc = false;
    scene1();
}

void PauseSetting::scene1() {
    engine::Scenes::load(state::scenes::kReward);
}

}  // namespace game
