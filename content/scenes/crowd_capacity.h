// Sizes the navigation crowd from a scene's level records when the scene loads, so agents never
// make the crowd grow (a rebuild of every agent) in the middle of a level.
#pragma once

#include "content/scenes/level_records.h"

namespace content::level {

// The most creatures any one level of `levels` holds (the sum of its roster's counts).
int mostCreatures(const EnvironmentLevelData& levels);
// Makes room in the running navigation service for the busiest of these levels; nothing without
// the service.
void reserveCrowd(const EnvironmentLevelData& levels);

}  // namespace content::level
