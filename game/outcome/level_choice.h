// LevelChoice: a reward-screen button's way back to the level selection rather than the start
// screen: it raises the process-wide flag the main menu reads when it starts, and the button's own
// scene load (the main menu, directly or through the loading scene) follows.
#pragma once

#include "engine/core/component.h"

namespace game {

class LevelChoice : public engine::Component {
  public:
    // The next main menu opens on the level selection.
    void chooseLevel();
};

}  // namespace game
