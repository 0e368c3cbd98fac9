// openGamePrefStore: the preference store the game plays with. On the desktop the SQLite file at
// `path` (empty: the user's data folder); in the browser the page's local storage (`path` unused).
#pragma once

#include <memory>
#include <string>

#include "engine/prefs/pref_store.h"

namespace app {

std::unique_ptr<engine::PrefStore> openGamePrefStore(const std::string& path);

}  // namespace app
