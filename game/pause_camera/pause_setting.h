// PauseSetting: the in-level pause component. This part is the hand-off at the end of a level: the
// level result calls continwin or continfal, which record the outcome for the reward scene in the
// process-wide flag winsc and load it. The pause menu's own buttons build on it.
#pragma once

#include "game/contracts/level_hand_off.h"

namespace game {

// The flow flags `levelbool` and `winsc` are the contract's (`PauseSetting::winsc` names them).
class PauseSetting : public contracts::LevelHandOff {
  public:
    // The level was won: record it and load the reward scene.
    void continwin() override;
    // The level was lost: reset one current-level key as the level flow expects, record the loss
    // and load the reward scene.
    void continfal() override;
    // Loads the reward scene.
    void scene1();
};

}  // namespace game
