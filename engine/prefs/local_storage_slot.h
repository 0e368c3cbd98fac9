// The browser build's preference slot: one value of the page's local storage.
#pragma once

#include <memory>
#include <string>

#include "engine/prefs/snapshot_pref_store.h"

namespace engine {

// The local-storage value under `key`; unreadable snapshots are kept aside as "KEY.SUFFIX".
std::unique_ptr<SnapshotPrefStore::Slot> localStorageSlot(const std::string& key);

}  // namespace engine
