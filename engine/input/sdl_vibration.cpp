// The desktop's buzz: every open gamepad rumbles. Without the game-controller subsystem (headless
// runs) there is nothing to rumble.
#include <SDL2/SDL.h>

#include <cstdint>

#include "engine/input/vibration.h"

namespace engine {

void platformVibrate(float strength, float seconds) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    const auto level = static_cast<uint16_t>(strength * 0xFFFF);
    const auto ms = static_cast<uint32_t>(seconds * 1000.f);
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerRumble(c, level, level, ms);
    }
}

}  // namespace engine
