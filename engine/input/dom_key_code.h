// keyForDomCode: the key for a browser keyboard event's physical key code ("KeyW", "ArrowLeft",
// "ShiftLeft", "F11"), Key::None for keys the game does not read. The browser build's input bridge
// uses it; it is plain C++ so that the desktop tests check the table too.
#pragma once

#include <string_view>

#include "engine/input/key.h"

namespace engine {

Key keyForDomCode(std::string_view code);

}  // namespace engine
