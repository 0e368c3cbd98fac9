// How many levels each environment has. The count of an environment is the number of records in its
// level file: the content reads the files when the game starts and installs the counts here, and the
// level selection, the per-level operations, the star and lock keys and the last-level rules all
// follow them. Until they are installed every count reads 0.
//
//   LevelCounts counts;
//   counts.set(kEnvWater, 16);
//   if (std::string clash = nameClash(counts); !clash.empty()) fail(clash);
//   installLevelCounts(counts);
#pragma once

#include <array>
#include <string>

namespace game::state {

// The most levels one environment may hold.
inline constexpr int kMaxLevels = 99;

struct LevelCounts {
    std::array<int, 4> counts{};  // by "env" − 1

    // The count of an "env" value; 0 outside 1 to 4.
    int of(int env) const { return env >= 1 && env <= 4 ? counts[static_cast<size_t>(env - 1)] : 0; }
    void set(int env, int count) {
        if (env >= 1 && env <= 4) counts[static_cast<size_t>(env - 1)] = count;
    }
};

void installLevelCounts(const LevelCounts& counts);
const LevelCounts& installedLevelCounts();

// The per-level names follow patterns that can meet: Beach's "L" + n + "Star" at level 11 is
// Forest's first star key "L11Star", and Beach's button "Level11" is Forest's first. Describes the
// first star key or level operation that two levels would share under `counts` ("Forest level 1
// and Beach level 11 would both use the star key "L11Star""), or returns empty when every name is
// its own. `env`, when given, receives the environment of the later of the two levels.
std::string nameClash(const LevelCounts& counts, int* env = nullptr);

}  // namespace game::state
