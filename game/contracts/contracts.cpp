// The running instances and the process-wide flags of the level contracts.
#include "engine/core/process_reset.h"
#include "game/contracts/crocodile_animation.h"
#include "game/contracts/latest.h"
#include "game/contracts/level_hand_off.h"
#include "game/contracts/level_result.h"
#include "game/contracts/player_crocodile.h"

namespace game::contracts {

bool PlayerCrocodile::win1 = false;
bool LevelHandOff::levelbool = false;
bool LevelHandOff::winsc = false;

// Scene loads leave these statics alone; only a process reset puts them back. A new flag has to
// join this list, or its value would carry over from one test to the next.
SNAPMIRE_RESET_WITH_PROCESS(PlayerCrocodile::win1, LevelHandOff::levelbool, LevelHandOff::winsc);

// Each contract has its own Latest reference, so publishing one leaves the others alone, and a
// later publication replaces the earlier.
LevelResult* LevelResult::running() {
    return Latest<LevelResult>::get();
}
void LevelResult::publishAsRunning() {
    Latest<LevelResult>::publish(this);
}

CrocodileAnimation* CrocodileAnimation::current() {
    return Latest<CrocodileAnimation>::get();
}
void CrocodileAnimation::publishAsCurrent() {
    Latest<CrocodileAnimation>::publish(this);
}

PlayerCrocodile* PlayerCrocodile::current() {
    return Latest<PlayerCrocodile>::get();
}
void PlayerCrocodile::publishAsCurrent() {
    Latest<PlayerCrocodile>::publish(this);
}

}  // namespace game::contracts
