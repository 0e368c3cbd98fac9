// The prey roster of each Water level as data: what the level asks for (the counters), the fish
// templates and their five paths, and every other creature with its route and tuning. Each Water
// level record ("levels/water.json") holds its roster under "waterRoster"; they are checked so that
// every level can be won: an error names the file, the level and the field.
#pragma once

#include <vector>

#include "content/scenes/data_file.h"
#include "content/scenes/water_creatures.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {
class FishManager;
class manage;
namespace contracts {
class LevelResult;
}
}  // namespace game

namespace content::water {

// A block of a level's roster: one species manager with its creatures.
struct Species {
    int count = 0;  // the counter: how many of them the level asks for
    std::vector<Creature> creatures;
};

struct Roster {
    int level = 0;
    int fishToEat = 0;     // NumberOfFishesToEat
    int fishToSpawn = 4;   // NumberOfFishes_
    float waveDelay = 10;  // DelayTime_NextWave
    int level14Fishes = 10;
    unsigned winCounters = 0;  // FishManager::WinCounter bits: what the level must bring to 0
    std::vector<Creature> fishTemplates;
    std::vector<std::vector<engine::Vec3>> paths;
    // The blocks, one per kind with a block of its own (its row names the member).
    Species divers, frogs, turtles, jellyfish, whales, sharks, crocodiles;
};

// Reads and checks the roster of every level, `levels` being the records' array (throws DataError).
std::vector<Roster> readRosters(const DataField& levels);
std::vector<Roster> readRosters();

// Where the roster's counters show: the remaining and total texts of the three target bars.
struct Bars {
    engine::Ref<engine::Text> fishLeft, fishTotal, diversLeft, diversTotal, sharksLeft, sharksTotal;
};

// What a species manager is wired to as the roster is built.
struct RosterWiring {
    game::FishManager& fish;
    const Bars& bars;
};

// Builds the roster of one level under its root: the FishManager with its templates and paths, the
// species managers with their creatures, and a canvas for the big creatures' health bars.
void buildRoster(const Roster& roster, engine::Object& levelRoot, game::manage& director,
                 game::contracts::LevelResult& result, const Bars& bars, const engine::Prefab& blood);

}  // namespace content::water
