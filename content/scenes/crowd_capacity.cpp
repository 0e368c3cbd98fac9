/*
 * Finds the level with the largest roster total and asks the navigation system for that many
 * agents. Levels are compared, not added: totals of 5, 12 and 8 give 12.
 */
#include "content/scenes/crowd_capacity.h"

#include <algorithm>

#include "engine/navigation/nav_mesh_system.h"

namespace content::level {

int mostCreatures(const EnvironmentLevelData& levels) {
    int most = 0;
    for (const LevelData& level : levels.levels) {
        int creatures = 0;
        for (const RosterEntry& entry : level.roster)
            creatures += entry.count;
        most = std::max(most, creatures);
    }
    return most;
}

void reserveCrowd(const EnvironmentLevelData& levels) {
    if (engine::NavMeshSystem* nav = engine::NavMeshSystem::current())
        nav->reserveAgents(mostCreatures(levels));
}

}  // namespace content::level
