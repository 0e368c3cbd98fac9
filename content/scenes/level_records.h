// The level files: "levels/beach.json", "forest.json", "jungle.json" and "water.json" in the content
// folder, one record per level (panel, start, target, bars, reward, and the land levels' roster of
// creatures; the Water levels hold theirs under "waterRoster", see water_roster.h), checked strictly
// when read. "levels.schema.json" beside them describes the same shape for editors. How many records
// a file holds is how many levels the environment has (installLevelCounts).
//
//   DataFile file = loadLevelFile(*environmentFor(kEnvBeach));
//   EnvironmentLevelData beach = readEnvironmentLevels(file, *environmentFor(kEnvBeach), terrain);
//   book.environments.push_back(beach.records());
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/data_file.h"
#include "content/scenes/level_parts.h"
#include "engine/math/math.h"
#include "game/state/environments.h"
#include "game/state/level_record.h"

namespace content::level {

// The ground a scene offers, in world x and z: starts and spawn points must lie on it.
struct Bounds {
    engine::Vec2 min{0.f};
    engine::Vec2 max{0.f};
    bool contains(engine::Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// A group of creatures of one kind in a level.
struct RosterEntry {
    std::string kind;  // "fish", "civilian", "snake", ...
    int count = 0;
    std::vector<engine::Vec3> spawnPoints;  // either fixed points...
    std::optional<Bounds> spawnArea;        // ...or an area to scatter them over
    std::vector<engine::Vec3> path;         // waypoints, in order
    float speed = 0.f;                      // metres per second
    float damage = 0.f;                     // health bar fraction per bite
};

// One level as its file gives it: the game's record (its object indices left for the scene builder)
// and what only the scene builder uses.
struct LevelData {
    game::state::LevelRecord record;
    Panel panel;
    std::string intro;                                // empty: none
    std::vector<std::pair<std::string, int>> counts;  // target counts by kind, in file order
    std::vector<RosterEntry> roster;
};

struct EnvironmentLevelData {
    int env = 0;
    std::string unknownLevelTarget;
    std::vector<LevelData> levels;  // level n at [n - 1]

    // The game-side records, with the object indices as the scene builder set them.
    game::state::EnvironmentLevels records() const;
};

// The creature kinds a level of `env` may hold.
const std::vector<std::string>& creatureKinds(int env);

// "levels/<environment>.json", the file of `env`'s levels.
std::string levelFileName(const game::state::Environment& env);
// Reads the level file of `env` (throws DataError naming the file).
DataFile loadLevelFile(const game::state::Environment& env);

// Reads how many records each of the four level files holds and installs them as the game's level
// counts (game/state/level_counts.h), unless counts are installed already. A file must hold 1 to
// kMaxLevels records, and no two levels may share a star key or a level operation. Throws DataError
// naming the file.
void installLevelCounts();

// Reads and checks the records of `file`, `env`'s level file: exactly the environment's installed
// level count of records (a file changed since the counts were read is an error), no unknown keys,
// every field of its type and range, each counted kind within the roster, every start and spawn
// point inside `ground`, a start and a roster for every land level and none on Water. Throws
// DataError naming the file, the level and the field.
EnvironmentLevelData readEnvironmentLevels(const DataFile& file, const game::state::Environment& env,
                                           const Bounds& ground);
// The same, loading the file first.
EnvironmentLevelData readEnvironmentLevels(const game::state::Environment& env, const Bounds& ground);

}  // namespace content::level
