// The in-level controls both level scenes share beyond the HUD: the pause panel with its waiting
// overlay, settings panel and leave-level confirmation; the play camera's follow and free-look set-up
// with the drag area that turns it; the camera and map buttons with the map view; the ad manager and
// the zones of the screen banners keep off.
#pragma once

#include <memory>
#include <string>

#include "content/scenes/level_parts.h"
#include "engine/input/key.h"

namespace engine {
class Button;
struct Heightfield;
}  // namespace engine

namespace content::level {

struct PauseParts {
    engine::Canvas* pauseCanvas = nullptr;
    engine::Canvas* waitCanvas = nullptr;
    engine::Object* settings = nullptr;
    engine::Object* confirm = nullptr;
};

// A round button of the row beside the pause button ("/HUD/TimeButtons"): `position` from the pause
// button's centre, its label in dark letters, worked by `key` too.
engine::Button& roundButton(engine::Object* row, const char* name, const std::string& label,
                            engine::Vec2 position, engine::Vec2 size, engine::Key key);

// "/PauseCanvas" (the pause panel), "/PauseWaitCanvas" (the half-second overlay), their buttons
// bound to the scene's PauseSetting, and the HUD's pause button bound to its pause.
PauseParts buildPause(engine::Object& pause, const Hud& hud, const EndParts& end);

// The play camera follows the rig and turns with a drag on the right half of the screen, the right
// mouse button or a gamepad's right stick; the camera button switches follow and free look, the map
// button the map view in the top-right corner.
void buildCameras(const Rig& rig, const Hud& hud, std::shared_ptr<const engine::Heightfield> ground,
                  bool water);

// Everything above plus the scene's ad manager and the banner keep-out of the on-screen controls.
void buildPauseAndCameras(engine::Object& pause, const Hud& hud, const EndParts& end,
                          engine::Canvas& controls, const Rig& rig,
                          std::shared_ptr<const engine::Heightfield> ground, bool water);

}  // namespace content::level
