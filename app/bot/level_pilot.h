// LevelPilot: plays one live level the way a player would. Each frame it reads the world as a player
// reads the screen (creature positions, the HUD's texts and bars, which canvases show) and answers
// through the player's input path only: the virtual axes, keys, and on-screen buttons pressed or held
// through the pointer (ScriptInput). It never calls into the game's components or writes
// preferences. The autoplay bot owns the scene flow around it (menus, instruction panel, result
// screens, time limits); a pilot only plays the level between the controls coming on and the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/script_input.h"
#include "engine/core/engine.h"

namespace app::bot {

class LevelPilot {
  public:
    virtual ~LevelPilot() = default;

    // Called once when the level's controls come on. `seed` varies the pilot's choices (which prey
    // first, how it rounds an obstacle); the same seed plays the same way.
    virtual void begin(engine::Engine& engine, uint64_t seed) = 0;
    // One decision, before the frame runs: set axes, press, hold or release buttons. A ScriptInput
    // press runs two frames of its own; the caller counts frames from the engine, not from calls.
    virtual void step(engine::Engine& engine, ScriptInput& input) = 0;
    // Empty while the pilot is making progress; otherwise why it cannot go on ("stuck: no victim
    // reached for 30 s"), for the bot's log line when the level is lost.
    virtual std::string trouble() const = 0;
    // Lets go of every held button and axis (the level ended or the bot gives up).
    virtual void end(engine::Engine& engine, ScriptInput& input) = 0;
};

// The pilot for the land levels ("Game4": Beach, Forest, Jungle).
std::unique_ptr<LevelPilot> makeLandPilot();
// The pilot for the Water levels ("Game6").
std::unique_ptr<LevelPilot> makeWaterPilot();

}  // namespace app::bot
