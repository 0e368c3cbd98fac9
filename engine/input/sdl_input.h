// SdlInput: turns the window's SDL events into Input injections (keys, mouse, touches, gamepads,
// focus and size), so the window loop only forwards what it polls:
//
//   SdlInput bridge(input);
//   while (SDL_PollEvent(&event)) bridge.handle(event);
//
// Window coordinates (origin top left) become Input's screen pixels (origin bottom left); on a
// high-density display, setPixelScale(drawable width / window width) maps window points to pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/key.h"

union SDL_Event;

namespace engine {

class SdlInput {
  public:
    explicit SdlInput(Input& input) : input_(input) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Handles one event; false for events input has no use for (quit, window exposure).
    bool handle(const SDL_Event& event);
    void setPixelScale(float scale) { pixelScale_ = scale > 0.f ? scale : 1.f; }

    // The key for an SDL scancode, Key::None for keys the game does not read.
    static Key keyForScancode(int scancode);
    // The key for an SDL game-controller button, Key::None for unknown ones.
    static Key keyForControllerButton(int button);

  private:
    Vec2 toScreen(float windowX, float windowY) const;
    int fingerFor(int64_t sdlFinger, bool create);

    Input& input_;
    float pixelScale_ = 1.f;
    // SDL finger ids are arbitrary 64-bit values; the game sees small ids from 1 (0 is the mouse).
    std::vector<std::pair<int64_t, int>> fingers_;
    std::vector<void*> controllers_;
};

}  // namespace engine
