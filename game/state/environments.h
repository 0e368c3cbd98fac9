// The four environments and the keys and scene each one uses. How many levels an environment has is
// not written here: it comes from its level file (see level_counts.h), and the per-level names (star
// keys, level button operations) follow each environment's pattern.
//
//   if (const Environment* e = environmentFor(Prefs::getInt(keys::kEnv)))
//       Prefs::setInt(e->currentLevelKey, level);
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace game::state {

// The values of the "env" key.
inline constexpr int kEnvBeach = 1;
inline constexpr int kEnvForest = 2;
inline constexpr int kEnvWater = 3;
inline constexpr int kEnvJungle = 4;

struct Environment {
    int env;                         // the "env" value, 1 to 4
    std::string_view name;           // "Beach", "Forest", "Water", "Jungle"
    const char* currentLevelKey;     // the level picked last or being played
    const char* highestUnlockedKey;  // the highest level whose button is open
    // The star key of level n is "L" + n + starSuffix ("L7MineStar"); null: no stars (Jungle).
    const char* starSuffix;
    // The level button's operation of level n is levelOperationPrefix + n × levelOperationStep
    // (Forest: "Level" + 11 n, so Level11 … Level99, Level110).
    const char* levelOperationPrefix;
    int levelOperationStep;
    const char* helpKey;     // first-time help shown (Forest and Jungle share one)
    const char* levelScene;  // "Game4" on land, "Game6" for Water

    // The number of levels its level file holds (0 until the counts are installed).
    int levelCount() const;
    bool hasLevel(int level) const { return level >= 1 && level <= levelCount(); }
    // The star key of `level`; empty when the level is out of range or keeps no stars.
    std::string starKey(int level) const { return hasLevel(level) ? starKeyFor(level) : std::string(); }
    // The operation name (without "Levels.") of `level`'s button; empty when out of range.
    std::string levelOperation(int level) const {
        return hasLevel(level) ? levelOperationFor(level) : std::string();
    }
    // The same names by the patterns alone, for any level number from 1.
    std::string starKeyFor(int level) const;
    std::string levelOperationFor(int level) const;
};

// Beach, Forest, Water, Jungle, in "env" order.
std::span<const Environment> environments();
// The environment of an "env" value, or nullptr for anything outside 1 to 4.
const Environment* environmentFor(int env);

}  // namespace game::state
