// SessionState: the state of a recorded session as its checkpoints describe it.
//
// The recorder keeps the entries of its last checkpoint and writes only what changed since
// (diff); a replay rebuilds the same entries from those changes (apply) and compares its own world
// and store with them (compare), naming the first object and the first key that differ.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/recording.h"
#include "engine/core/world_checksum.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace app {

class SessionState {
  public:
    // The changes from the last state to `entries` (with their objects, as WorldChecksum::collect
    // gives them) and `prefs` (sorted by key); the state becomes the new one.
    CheckpointDelta diff(const std::vector<engine::ObjectHash>& entries,
                         const std::vector<const engine::Object*>& objects, const PrefEntries& prefs);
    // Takes a checkpoint's changes in. False when they do not fit the state (a damaged recording).
    bool apply(const CheckpointDelta& delta, std::string& why);

    // The first difference between this state and the engine's world `entries` and `prefs`, or
    // nothing when both match: "/Level/Fish (3) (object 812) differs; TotalCoins is 30, recorded 60".
    std::optional<std::string> compare(engine::Engine& engine, const std::vector<engine::ObjectHash>& entries,
                                       const PrefEntries& prefs) const;

    size_t objectCount() const { return world_.size(); }
    size_t keyCount() const { return prefs_.size(); }

  private:
    std::map<uint64_t, uint64_t> world_;  // serial -> hash
    std::map<uint64_t, std::string> names_;
    std::map<std::string, engine::PrefValue, std::less<>> prefs_;
};

// "int 30" / "float 0.25": a stored value for messages.
std::string describePref(const engine::PrefValue& value);

}  // namespace app
