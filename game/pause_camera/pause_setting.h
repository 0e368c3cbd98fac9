// PauseSetting: the in-level pause component. This part is the hand-off at the end of a level: the
// level result calls continwin or continfal, which record the outcome for the reward scene in the
// process-wide flag winsc and load it. The pause menu's own buttons build on it.
#pragma once

#include "engine/core/component.h"

namespace game {

class PauseSetting : public engine::Component {
  public:
    // The main menu is to open on the level selection (survives scene loads).
    static bool levelbool;
    // The reward scene shows a win (true) or a loss (false); survives scene loads.
    static bool winsc;

    // The level was won: record it and load the reward scene.
    void continwin();
    // The level was lost: reset one current-level key as the level flow expects, record the loss
    // and load the reward scene.
    void continfal();
    // Loads the reward scene.
    void scene1();
};

}  // namespace game
