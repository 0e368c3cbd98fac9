// MenuBackKey: Escape (the phone's back button, and a gamepad's east button) goes back one screen in the main
// menu: it closes the quit dialog or a settings panel, steps back from the level selection, the environment
// choice and the crocodile choice, and on the start screen opens the quit dialog. Each step is the back
// button of that screen, pressed by its operation, so the key and the button never disagree.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Canvas;
class Object;
}  // namespace engine

namespace game {

class Bus_Selection;
class PlayScreen;

class MenuBackKey : public engine::Component {
  public:
    engine::Ref<PlayScreen> playScreen;
    engine::Ref<Bus_Selection> flow;
    engine::Ref<engine::Canvas> startCanvas;
    engine::Ref<engine::Canvas> crocodileCanvas;
    engine::Ref<engine::Canvas> environmentCanvas;
    engine::Ref<engine::Canvas> levelCanvas;
    engine::Ref<engine::Canvas> quitCanvas;
    // While the level loads the key does nothing.
    engine::Ref<engine::Canvas> loadingCanvas;
    engine::ObjectRef settingPanel;
    engine::ObjectRef settingPanel_;

    void update() override;
    // One step back, as the key does it.
    void goBack();
};

}  // namespace game
