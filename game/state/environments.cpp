/*
 * Holds the fixed table of the four environments and answers lookups and per-level names from it.
 * Level counts are fetched from the installed counts on each call, so they can change while the
 * table stays constant.
 */
#include "game/state/environments.h"

#include <array>

#include "game/state/level_counts.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace game::state {

namespace {
// Rows must stay in env order without gaps, because environmentFor indexes them by env - 1.
const std::array<Environment, 4> kEnvironments = {{
    {kEnvBeach, "Beach", keys::kLevelNumber, keys::kLockNumb, "Star", "Level", 1, keys::kInsone,
     scenes::kLandLevel},
    {kEnvForest, "Forest", keys::kLevelNumber1, keys::kLockNumb1, "1Star", "Level", 11, keys::kInstwo,
     scenes::kLandLevel},
    {kEnvWater, "Water", keys::kLevelNumber2, keys::kLockNumb2, "MineStar", "MineLevel", 1, keys::kInsthree,
     scenes::kWaterLevel},
    {kEnvJungle, "Jungle", keys::kLevelNumber3, keys::kLockNumb3, nullptr, "LevelJungle", 1, keys::kInstwo,
     scenes::kLandLevel},
}};
}  // namespace

int Environment::levelCount() const {
    return installedLevelCounts().of(env);
}

// Does not check the level against the count; starKey does that before calling here.
std::string Environment::starKeyFor(int level) const {
    return starSuffix ? "L" + std::to_string(level) + starSuffix : std::string();
}

std::string Environment::levelOperationFor(int level) const {
    return levelOperationPrefix + std::to_string(level * levelOperationStep);
}

std::span<const Environment> environments() {
    return kEnvironments;
}

const Environment* environmentFor(int env) {
    if (env < kEnvBeach || env > kEnvJungle) return nullptr;
    return &kEnvironments[static_cast<size_t>(env - 1)];
}

}  // namespace game::state
