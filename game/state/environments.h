// The four environments and the keys and scene each one uses.
//
//   if (const Environment* e = environmentFor(Prefs::getInt(keys::kEnv)))
//       Prefs::setInt(e->currentLevelKey, level);
#pragma once

#include <span>
#include <string_view>

namespace game::state {

// The values of the "env" key.
inline constexpr int kEnvBeach = 1;
inline constexpr int kEnvForest = 2;
inline constexpr int kEnvWater = 3;
inline constexpr int kEnvJungle = 4;

struct Environment {
    int env;                                // the "env" value, 1 to 4
    std::string_view name;                  // "Beach", "Forest", "Water", "Jungle"
    int levelCount;                         // 10, or 15 for Water
    const char* currentLevelKey;            // the level picked last or being played
    const char* highestUnlockedKey;         // the highest level whose button is open
    std::span<const char* const> starKeys;  // star key of level n at [n - 1]; empty for Jungle
    const char* helpKey;                    // first-time help shown (Forest and Jungle share one)
    const char* levelScene;                 // "Game4" on land, "Game6" for Water

    bool hasLevel(int level) const { return level >= 1 && level <= levelCount; }
    // The star key of `level`, or nullptr when the level is out of range or has none.
    const char* starKey(int level) const {
        return level >= 1 && static_cast<size_t>(level) <= starKeys.size() ? starKeys[level - 1] : nullptr;
    }
};

// Beach, Forest, Water, Jungle, in "env" order.
std::span<const Environment> environments();
// The environment of an "env" value, or nullptr for anything outside 1 to 4.
const Environment* environmentFor(int env);

}  // namespace game::state
