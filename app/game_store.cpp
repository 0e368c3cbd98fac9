/*
 * Turns an empty path into the default SQLite location, so an unset path option needs no special
 * handling.
 */
#include "app/game_store.h"

#include "engine/prefs/sqlite_pref_store.h"

namespace app {

std::unique_ptr<engine::PrefStore> openGamePrefStore(const std::string& path) {
    return engine::SqlitePrefStore::openForGame(path.empty() ? engine::defaultPrefStorePath()
                                                             : std::filesystem::path(path));
}

}  // namespace app
