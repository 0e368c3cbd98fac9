/*
 * Opens the game's preferences as a snapshot store over one browser local-storage slot, ignoring
 * the string argument.
 */
#include "app/game_store.h"
#include "engine/prefs/local_storage_slot.h"
#include "engine/prefs/snapshot_pref_store.h"

namespace app {

std::unique_ptr<engine::PrefStore> openGamePrefStore(const std::string&) {
    return engine::SnapshotPrefStore::open(engine::localStorageSlot("snapmire.prefs"));
}

}  // namespace app
