// Builders of the level scenes: "Game4" (Beach, Forest and Jungle), "Game6" (Water) and the
// reward scene "GAME5".
#pragma once

namespace content {

void buildLandLevelScene();
void buildWaterLevelScene();
void buildRewardScene();

}  // namespace content
