// UiScriptDriver: presses, holds and releases on-screen buttons the way a finger would, for play
// scripts and bots. It finds the button by the operation it is bound to, then puts a finger down
// (and up) through Input at a point where the button really is the topmost thing, so a covered,
// disabled or hidden button is not pressed. The injected touches take effect over the next frames:
// a press goes down in one frame and lifts in the next.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class UiScriptDriver {
  public:
    // A click: down and up on the button bound to `operation`. False with the reason in `why`.
    static bool press(std::string_view operation, std::string& why);
    // Puts a finger down on it and keeps it there.
    static bool hold(std::string_view operation, std::string& why);
    // Lifts the finger that holds the button bound to `operation`.
    static bool release(std::string_view operation, std::string& why);
};

}  // namespace engine
