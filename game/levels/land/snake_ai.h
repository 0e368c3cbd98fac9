// SnakeAI: a hostile snake of the land levels. It hunts by the shared rule of LandPredator with one
// set of animations (triggers "Move", "Idle", "Attack", "Death"; state "move"); a dead snake pays
// 100 coins and its body stays where it fell.
#pragma once

#include "game/levels/land/land_predator.h"

namespace game {

class SnakeAI : public LandPredator {
  public:
    static constexpr int kCoins = 100;

  protected:
    void attackAnimation() override { setTrigger("Attack"); }
    void moveAnimation() override {
        if (!inState("move")) setTrigger("Move");
    }
    bool idleAnimation() override {
        setTrigger("Idle");
        return true;
    }
    void deathAnimation() override { setTrigger("Death"); }
    int coins() const override { return kCoins; }
    contracts::Harm harm() const override { return contracts::Harm::Snake; }
};

}  // namespace game
