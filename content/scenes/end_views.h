// The views at the end of a level, in both level scenes: a camera that shows the crocodile's
// celebration when the level is won (it comes on with the first celebration burst, as the play
// camera goes off), and a death camera behind the crocodile that the level result shows when the
// level is lost, whatever crocodile the store holds. A drag turns each of them in place (look-around).
#pragma once

#include "content/scenes/level_parts.h"
#include "content/scenes/level_views.h"

namespace content::level {

void buildEndViews(const Rig& rig, game::GamePoint& result, const ViewsData& views);

}  // namespace content::level
