// CrocodileInForestAI: a hostile crocodile of the land levels. It hunts by the shared rule of
// LandPredator, swimming in the water ("Swim", "SwimAttack", "SwimDeath"; state "swim 1") and walking
// on the sand ("Walk", "Attack", "IdleStand", "Death"; state "Walk"), and sits at a different height
// above the navigation mesh in each. A dead crocodile pays 150 coins; its body goes 10 s later.
#pragma once

#include "game/levels/land/land_predator.h"

namespace game {

class CrocodileInForestAI : public LandPredator {
  public:
    bool InWater_ = true;
    bool OnGround_ = false;

    static constexpr int kCoins = 150;
    static constexpr float kBodyRemovedAfter = 10.f;
    static constexpr float kWaterOffset = -0.3f;
    static constexpr float kSandOffset = -0.1f;

    void onTriggerEnter(engine::Collider& other) override;

  protected:
    void attackAnimation() override;
    void moveAnimation() override;
    bool idleAnimation() override;
    void deathAnimation() override;
    int coins() const override { return kCoins; }
    contracts::Harm harm() const override { return contracts::Harm::Crocodile; }
    void afterDeath() override;
};

}  // namespace game
