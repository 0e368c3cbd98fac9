// thirdpe: the game rules of the player's crocodile. This is the part every level already needs:
// the static flags and the health operations that meals and bites use on the level director's
// health bar. Movement, eating and the kill target of land levels build on it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class thirdpe : public engine::Component {
  public:
    // The current crocodile, set when the component is created.
    static engine::Ref<thirdpe> th;
    // True while kills are shown and tested: set when play begins, cleared by a win. Lives for the
    // whole run, so a new level starts with what the previous one left.
    static bool win1;

    void onCreate() override;

    // Health bar + 0.1 (a meal).
    void HealthRefil();
    // Health bar - 0.2 (a bite, a hazard).
    void HealthDamage();
    // Health bar - dam_ (the land predators' own damage).
    void HealthDamageBySnake(float dam_);
};

}  // namespace game
