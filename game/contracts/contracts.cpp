// The running instances and the process-wide flags of the level contracts.
#include "engine/core/process_reset.h"
#include "game/contracts/crocodile_animation.h"
#include "game/contracts/latest.h"
#include "game/contracts/level_hand_off.h"
#include "game/contracts/level_result.h"
#include "game/contracts/play_feedback.h"
#include "game/contracts/player_crocodile.h"

namespace game::contracts {

bool PlayerCrocodile::win1 = false;
bool LevelHandOff::levelbool = false;
bool LevelHandOff::winsc = false;

// These statics outlive every scene, so a level starts with what the last one left unless code
// writes them. A flag added above needs listing here too, or it keeps its value across a process
// reset.
SNAPMIRE_RESET_WITH_PROCESS(PlayerCrocodile::win1, LevelHandOff::levelbool, LevelHandOff::winsc);

LevelResult* LevelResult::running() {
    return Latest<LevelResult>::get();
}
// The latest caller replaces the earlier one; with two results alive, running() gives the one
// published last.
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

namespace game::contracts {

PlayFeedback* PlayFeedback::running() {
    return Latest<PlayFeedback>::get();
}
void PlayFeedback::publishAsRunning() {
    Latest<PlayFeedback>::publish(this);
}
// The static reports look the rig up on each call and keep no pointer, so a rig that went away
// with its scene turns the report into a no-op.
void PlayFeedback::bite() {
    if (PlayFeedback* f = running()) f->showBite();
}
void PlayFeedback::meal(engine::Vec3 at, int coins) {
    if (PlayFeedback* f = running()) f->showMeal(at, coins);
}
void PlayFeedback::hitTaken(float amount) {
    if (PlayFeedback* f = running()) f->showHitTaken(amount);
}
void PlayFeedback::hitDealt(engine::Vec3 at) {
    if (PlayFeedback* f = running()) f->showHitDealt(at);
}

}  // namespace game::contracts
