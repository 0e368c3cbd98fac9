// LevelHandOff: the hand-over of a finished level to the reward scene, and the process-wide flags
// of the level flow that the menus and the reward screen read. `PauseSetting` implements it; the
// flags are read and written as `PauseSetting::levelbool` and `PauseSetting::winsc`.
#pragma once

#include "engine/core/component.h"

namespace game::contracts {

class LevelHandOff : public engine::Component {
  public:
    // The main menu is to open on the level selection (survives scene loads).
    static bool levelbool;
    // The reward scene shows a win (true) or a loss (false); survives scene loads.
    static bool winsc;

    // The level was won: record it and load the reward scene.
    virtual void continwin() = 0;
    // The level was lost: record it and load the reward scene.
    virtual void continfal() = 0;
};

}  // namespace game::contracts
