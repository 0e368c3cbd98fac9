// The views a player picks and turns in the level scenes ("cameras.json"): the VIEW button beside
// the map and camera buttons, which cycles the play camera and two more views on the crocodile, and
// the look-around of the win and death views, which a drag turns in place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/scenes/level_parts.h"

namespace content::level {

// A view that chases the crocodile: `distance` behind and `height` above it, catching up and
// turning after it with the dampings of the follow camera, its lens pitched down by `pitch` degrees.
struct LevelView {
    std::string name;
    float distance = 8.f;
    float height = 4.f;
    float pitch = 20.f;
    float fieldOfView = 60.f;
    float followDamping = 0.4f;
    float lookAtDamping = 4.f;
};

struct ViewsData {
    // The second and third views after the play camera.
    std::array<LevelView, 2> land, water;
    engine::Vec2 buttonPosition{0.f};  // from the pause button's centre, reference pixels
    engine::Vec2 buttonSize{72.f};
    std::string buttonLabel = "VIEW";
    float lookSpeed = 0.3f;      // swipe.rotspeed
    float lookDirection = -1.f;  // swipe.dir
};

// Reads "cameras.json"; throws DataError naming the file, the field and the problem.
ViewsData readViewsData(const std::string& file = "cameras.json");
ViewsData parseViewsData(const std::string& text, const std::string& name);

// The two views (inactive; each a follow camera with its lens, "/HighView/Lens" and "/CloseView/Lens"),
// and "/HUD/TimeButtons/ViewButton" with the switcher that cycles the play camera and them (key V);
// steering is relative to the view shown. Each instruction panel's play button asks the switcher for
// the first view as the level begins.
void buildViews(const Rig& rig, const Hud& hud, const std::vector<engine::ObjectRef>& instructions,
                const ViewsData& data, bool water);

}  // namespace content::level
