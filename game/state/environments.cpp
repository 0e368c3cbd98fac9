/*
 * Keeps one fixed table of the environments and hands out either the whole table or the row for an
 * "env" value.
 */
#include "game/state/environments.h"

#include <array>

#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace game::state {

namespace {
// Rows must stay in "env" order, because environmentFor takes the row at env - 1: 3 gives index 2,
// Water. A fifth row also needs the upper bound there raised.
const std::array<Environment, 4> kEnvironments = {{
    {kEnvBeach, "Beach", 10, keys::kLevelNumber, keys::kLockNumb, keys::kBeachStarKeys, keys::kInsone,
     scenes::kLandLevel},
    {kEnvForest, "Forest", 10, keys::kLevelNumber1, keys::kLockNumb1, keys::kForestStarKeys, keys::kInstwo,
     scenes::kLandLevel},
    {kEnvWater, "Water", 15, keys::kLevelNumber2, keys::kLockNumb2, keys::kWaterStarKeys, keys::kInsthree,
     scenes::kWaterLevel},
    {kEnvJungle, "Jungle", 10, keys::kLevelNumber3, keys::kLockNumb3, {}, keys::kInstwo, scenes::kLandLevel},
}};
}  // namespace

std::span<const Environment> environments() {
    return kEnvironments;
}

const Environment* environmentFor(int env) {
    if (env < kEnvBeach || env > kEnvJungle) return nullptr;
    return &kEnvironments[static_cast<size_t>(env - 1)];
}

}  // namespace game::state
