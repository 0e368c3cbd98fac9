// thirdpe: the game rules of the player's crocodile. This is the part every level already needs:
// the static flags and the health operations that meals and bites use on the level director's
// health bar. Movement, eating and the kill target of land levels build on it.
#pragma once

#include "engine/core/ref.h"
#include "game/contracts/player_crocodile.h"

namespace game {

// The run-wide flag `win1` is the contract's (`thirdpe::win1` names it).
class thirdpe : public contracts::PlayerCrocodile {
  public:
    // The current crocodile, set when the component is created.
    static engine::Ref<thirdpe> th;

    void onCreate() override;

    // Health bar + 0.1 (a meal).
    void HealthRefil() override;
    // Health bar - 0.2 (a bite, a hazard).
    void HealthDamage() override;
    // Health bar - dam_ (the land predators' own damage).
    void HealthDamageBySnake(float dam_) override;
};

}  // namespace game
