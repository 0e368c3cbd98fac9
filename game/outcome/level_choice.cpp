/*
 * Sets one static flag on LevelHandOff and loads no scene itself.
 */
#include "game/outcome/level_choice.h"

#include "game/contracts/level_hand_off.h"

namespace game {

void LevelChoice::chooseLevel() {
    contracts::LevelHandOff::levelbool = true;
}

}  // namespace game
