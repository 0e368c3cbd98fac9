// PlayerCrocodile: the player's crocodile as the other subsystems see it: the health operations
// that meals, bites and hazards use, and the run-wide flag that kills are counted. `thirdpe`
// implements it (on the land and the swimming crocodile) and publishes itself when it is created.
#pragma once

#include "engine/core/component.h"

namespace game::contracts {

class PlayerCrocodile : public engine::Component {
  public:
    // The player's crocodile created last, or null.
    static PlayerCrocodile* current();

    // True while kills are shown and tested: set when play begins, cleared by a win. Lives for the
    // whole run (read as `thirdpe::win1`), so a new level starts with what the previous one left.
    static bool win1;

    // Health bar + 0.1 (a meal).
    virtual void HealthRefil() = 0;
    // Health bar - 0.2 (a bite, a hazard).
    virtual void HealthDamage() = 0;
    // Health bar - dam_ (the land predators' own damage).
    virtual void HealthDamageBySnake(float dam_) = 0;

  protected:
    void publishAsCurrent();
};

}  // namespace game::contracts
