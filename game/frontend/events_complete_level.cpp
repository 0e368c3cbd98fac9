/*
 * Reads the stored environment once at start, picks that environment's list and activates the
 * entry for its current level.
 */
#include "game/frontend/events_complete_level.h"

#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "game/frontend/menu_helpers.h"
#include "game/state/environment_progress.h"
#include "game/state/pref_keys.h"

namespace game {

void EventsCompleteLevel::start() {
    namespace keys = state::keys;
    const int env = engine::Prefs::getInt(keys::kEnv);
    const std::vector<engine::ObjectRef>* objects = nullptr;
    switch (env) {
        case state::kEnvBeach:
            objects = &Beach;
            break;
        case state::kEnvForest:
            objects = &Forest;
            break;
        case state::kEnvWater:
            objects = &Water;
            break;
        // Leaves before any progress is looked up, so an environment without a list changes
        // nothing.
        default:
            return;
    }
    const int position = state::EnvironmentProgress::of(env)->currentLevel() - 1;
    // Level 1 gives position 0. Level 0 gives -1, which must be caught before the cast to an
    // unsigned index.
    if (position >= 0 && static_cast<size_t>(position) < objects->size())
        menu::setActive((*objects)[static_cast<size_t>(position)], true);
}

}  // namespace game
