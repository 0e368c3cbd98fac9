// Prefs: the preference store as game code sees it.
//
//   int level = engine::Prefs::getInt(game::state::keys::kLevelNumber);
//   engine::Prefs::setInt(game::state::keys::kLevelNumber, level + 1);
//
// Reads come from memory and are cheap enough for every frame; a write is seen by the next read at
// once and reaches the disk at the end of the frame (PrefsSystem). Until the app installs a file
// store with use(), an in-memory store answers, so code and tests never need a setup step.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/prefs/pref_store.h"

namespace engine {

class Prefs {
  public:
    static int32_t getInt(std::string_view key) { return store().getInt(key); }
    static float getFloat(std::string_view key) { return store().getFloat(key); }
    static bool hasKey(std::string_view key) { return store().hasKey(key); }
    static void setInt(std::string_view key, int32_t value) { store().setInt(key, value); }
    static void setFloat(std::string_view key, float value) { store().setFloat(key, value); }

    // Installs the backend; the previous one is flushed and closed first. nullptr installs a fresh
    // in-memory store.
    static void use(std::unique_ptr<PrefStore> store);
    static PrefStore& store();
    // Saves pending writes now; true when nothing is left pending.
    static bool flush();
    // Orderly shutdown: saves and closes the installed store, leaving an empty in-memory one.
    static void shutdown();
};

}  // namespace engine
