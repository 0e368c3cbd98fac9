// The views at the end of a level, in both level scenes: a camera that shows the crocodile's
// celebration when the level is won (it comes on with the first celebration burst, as the play
// camera goes off), and a death camera behind the crocodile that the level result shows when the
// level is lost, whatever crocodile the store holds. A drag turns each of them in place (look-around).
// The win camera keeps its view of the crocodile clear of trunks and walls (ClearViewCamera),
// `trunks` naming the trees the physics does not know.
#pragma once

#include <memory>
#include <vector>

#include "content/scenes/level_parts.h"
#include "content/scenes/level_views.h"
#include "engine/kits/character/clear_view_camera.h"

namespace content::level {

using Trunks = std::vector<engine::ClearViewCamera::Trunk>;
void buildEndViews(const Rig& rig, game::GamePoint& result, const ViewsData& views,
                   std::shared_ptr<const Trunks> trunks = nullptr);

}  // namespace content::level
