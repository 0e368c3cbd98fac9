#include "app/game_store.h"

#include <csignal>

#include "engine/prefs/sqlite_pref_store.h"
#include "game/state/pref_keys.h"

namespace app {

std::unique_ptr<engine::PrefStore> openGamePrefStore(const std::string& path) {
    // Under a file size limit a write past it would end the process; ignored, it fails with EFBIG
    // and is a failed save like any other, which the player is told about.
    std::signal(SIGXFSZ, SIG_IGN);
    return engine::SqlitePrefStore::openForGame(
        path.empty() ? engine::defaultPrefStorePath() : std::filesystem::path(path),
        game::state::keys::marksProgress);
}

}  // namespace app
