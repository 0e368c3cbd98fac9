// The views a player picks and turns in the level scenes ("cameras.json"): the VIEW button beside
// the map and camera buttons, which cycles the play camera and two more views on the crocodile, and
// the look-around of the win and death views, which a drag turns in place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/scenes/level_parts.h"

namespace content::level {

struct LevelView {
    std::string name;
    engine::Vec3 position{0.f};  // in the crocodile's frame
    engine::Vec3 euler{0.f};     // degrees
    float fieldOfView = 60.f;
};

struct ViewsData {
    // The second and third views after the play camera.
    std::array<LevelView, 2> land, water;
    engine::Vec2 buttonPosition{0.f};  // from the pause button's centre, reference pixels
    engine::Vec2 buttonSize{72.f};
    std::string buttonLabel = "VIEW";
    float lookSpeed = 0.3f;  // swipe.rotspeed
    float lookDirection = -1.f;  // swipe.dir
};

// Reads "cameras.json"; throws DataError naming the file, the field and the problem.
ViewsData readViewsData(const std::string& file = "cameras.json");
ViewsData parseViewsData(const std::string& text, const std::string& name);

// The two views under /Player (inactive), and "/HUD/TimeButtons/ViewButton" with the switcher that
// cycles the play camera and them (key V); each instruction panel's play button asks the switcher
// for the first view as the level begins.
void buildViews(const Rig& rig, const Hud& hud, const std::vector<engine::ObjectRef>& instructions,
                const ViewsData& data, bool water);

}  // namespace content::level
