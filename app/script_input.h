// ScriptInput: the play-script commands that act like a player: pressing and holding on-screen
// buttons, touching the screen, pressing keys and gamepad buttons, and holding virtual axes and
// gamepad axes. Everything goes through the
// real input path (the input service and the UI's pointer handling), so a covered, disabled or
// hidden button is not clicked.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace app {

struct ScriptInput {
    engine::Engine& engine;
    float dt;

    bool press(const std::string& operation, std::string& why);
    bool hold(const std::string& operation, std::string& why);
    bool release(const std::string& operation, std::string& why);
    bool axis(const std::string& name, float value, std::string& why);
    bool key(const std::string& name, bool down, std::string& why);
    // A gamepad button ("a", "start", "dpup") or axis ("leftx", "righttrigger") by its
    // game-controller name, injected as the window's controller events are.
    bool pad(const std::string& button, bool down, std::string& why);
    bool padAxis(const std::string& name, float value, std::string& why);
    bool touch(const std::string& phase, float x, float y, std::string& why);
};

}  // namespace app
