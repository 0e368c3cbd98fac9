/*
 * Picks the object list and the current-level key that belong to the stored environment, then
 * activates the one object at the current level's position. It runs once at start and only ever
 * activates, so the objects are expected to be inactive beforehand.
 */
#include "game/frontend/events_complete_level.h"

#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "game/frontend/menu_helpers.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"

namespace game {

void EventsCompleteLevel::start() {
    namespace keys = state::keys;
    const std::vector<engine::ObjectRef>* objects = nullptr;
    const char* key = nullptr;
    switch (engine::Prefs::getInt(keys::kEnv)) {
        case state::kEnvBeach:
            objects = &Beach;
            key = keys::kLevelNumber;
            break;
        case state::kEnvForest:
            objects = &Forest;
            key = keys::kLevelNumber1;
            break;
        case state::kEnvWater:
            objects = &Water;
            key = keys::kLevelNumber2;
            break;
        default:
            // Leaving here keeps the null `key` and `objects` from being used below.
            return;
    }
    // Levels count from 1 and positions from 0: level 3 shows entry 2. A stored 0 gives -1, and a
    // level past the end of the list also shows nothing.
    const int position = engine::Prefs::getInt(key) - 1;
    if (position >= 0 && static_cast<size_t>(position) < objects->size())
        menu::setActive((*objects)[static_cast<size_t>(position)], true);
}

}  // namespace game
