// The parts both level scenes share: the HUD, the on-screen controls, the instruction and help
// panels, the end canvas, the crocodile rig with its cameras, and the wiring of the level director
// and the level result to them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/data_file.h"
#include "engine/animation/animation_asset_error.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {
class GamePoint;
class manage;
}  // namespace game

namespace content::level {

// An instruction panel: a title and what the level asks for.
struct Panel {
    std::string name;  // object name, "Beach6"
    std::string title;
    std::string text;
};
Panel readPanel(const DataField& field, std::string name);

struct Hud {
    engine::Object* root = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Slider* health = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* target = nullptr;
    engine::Object* lowHealth = nullptr;
    std::array<engine::Image*, 3> stars{};
    engine::Object* timeButtons = nullptr;
    engine::Object* hand = nullptr;
    engine::Object* badMove = nullptr;
    // Water: the target bars; land: the kill counter (shown when play begins).
    engine::Object* fishBar = nullptr;
    engine::Object* diverBar = nullptr;
    engine::Object* sharkBar = nullptr;
    engine::Object* killCounter = nullptr;
    // The "+N" coin numbers that rise from a meal: a dark text with the gold one just above it, each
    // inactive until the feedback rig shows it.
    std::array<engine::Object*, 4> coinLabels{};
};
Hud buildHud(bool water);
// The land crocodile's stamina bar, placed right under the health bar and as wide. Built apart
// from the rest of the HUD, once the land crocodile exists, so the scene's objects keep their order.
engine::Slider& buildStaminaBar(const Hud& hud);

// "/Controls": the joystick and the action buttons, hidden until the intro is over.
engine::Canvas* buildControls(bool water);

// "/InstructionCanvas" with one inactive panel per entry; each play button begins the level.
std::vector<engine::ObjectRef> buildInstructionPanels(const std::vector<Panel>& panels,
                                                      engine::Object& director);

// "/HelpCanvas/Help": the first-time help, four tutorial pages; inactive until the director shows it.
engine::Object* buildHelp(bool water);

struct EndParts {
    engine::Canvas* canvas = nullptr;
    engine::Object* failed = nullptr;
    engine::Object* complete = nullptr;
    std::array<engine::Object*, 3> stars{};
    engine::Text* score = nullptr;
    engine::Text* bonus = nullptr;
    engine::Object* success = nullptr;
};
EndParts buildEndCanvas(engine::Object& result);

// The three objects every level scene holds: the level director, the level result and the pause
// component.
struct Controllers {
    engine::Object* directorObject = nullptr;
    game::manage* director = nullptr;
    engine::Object* resultObject = nullptr;
    game::GamePoint* result = nullptr;
    engine::Object* pause = nullptr;
};
Controllers buildControllers();

struct Rig {
    engine::Object* player = nullptr;
    std::array<engine::Object*, 3> crocodiles{};
    std::array<engine::Object*, 3> cameras{};
    engine::Object* playCamera = nullptr;
    engine::Camera* playCameraComponent = nullptr;
    engine::Object* introCamera = nullptr;
    std::array<engine::Object*, 3> particles{};
};
struct CameraPose {
    engine::Vec3 position{0.f};
    engine::Vec3 euler{0.f};
};
CameraPose readCameraPose(const DataField& field);
// "/Player": three crocodiles (only the first active), each with its own camera at `rigCamera`, the
// play camera (inactive) and the intro camera with its fly-in (inactive, its controller disabled).
Rig buildRig(bool water, std::shared_ptr<const engine::AnimatorController> crocController,
             std::shared_ptr<const engine::AnimatorController> introController, CameraPose playCamera,
             CameraPose rigCamera);

// Loads an animation controller kept inside a level data file.
std::shared_ptr<const engine::AnimatorController> controllerFrom(const DataField& field);
// The crocodile rig's controller ("crocodile_rig.json").
std::shared_ptr<const engine::AnimatorController> crocodileController();

// Sets the references of the director and the result that both scenes share.
void wire(game::manage& director, game::GamePoint& result, const Hud& hud, engine::Canvas& controls,
          const EndParts& end, const Rig& rig, engine::Object& pause, engine::Object* help);

// Replaces a scene whose data could not be read: the message on screen and in the log.
void buildErrorScene(const std::string& scene, const std::string& message);

// Reads a scene's data and builds the scene from it; broken data builds the error screen instead,
// with the message naming the file, the field and the problem.
template <class Read, class Build>
void buildFromData(const std::string& scene, Read read, Build build) {
    decltype(read()) data;
    try {
        data = read();
    } catch (const DataError& e) {
        buildErrorScene(scene, e.what());
        return;
    } catch (const engine::AnimationAssetError& e) {
        buildErrorScene(scene, e.what());
        return;
    }
    build(data);
}

// A UI object pinned at `anchor` of its parent, `position` and `size` in reference pixels.
engine::Object* element(const char* name, engine::Object* parent, engine::Vec2 anchor, engine::Vec2 position,
                        engine::Vec2 size, bool active = true);
// A filled (optionally rounded) image on `o`.
engine::Image& image(engine::Object* o, engine::Vec4 color, float radius = 0.f);

}  // namespace content::level
