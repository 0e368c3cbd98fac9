// PlayFeedback: the moments of play a player should feel at a glance: a bite snapped (hit or miss),
// a meal or a kill that pays coins, a hit taken and a hit dealt. The components where they happen
// report them through the static calls; the level's feedback rig (the scene author's) implements
// the contract and shows them (bursts, a rising coin number, a camera shake, the health bar's flash,
// a vibration). With no rig published, a report does nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game::contracts {

class PlayFeedback : public engine::Component {
  public:
    // The feedback rig of the running level scene, or null.
    static PlayFeedback* running();

    // The player pressed bite (the jaws snap whether or not anything is in reach).
    static void bite();
    // A meal or a kill at `at` paid `coins`.
    static void meal(engine::Vec3 at, int coins);
    // The crocodile lost `amount` of the health bar to a bite or a hazard.
    static void hitTaken(float amount);
    // The crocodile's attack hurt a creature at `at`.
    static void hitDealt(engine::Vec3 at);

  protected:
    virtual void showBite() = 0;
    virtual void showMeal(engine::Vec3 at, int coins) = 0;
    virtual void showHitTaken(float amount) = 0;
    virtual void showHitDealt(engine::Vec3 at) = 0;
    void publishAsRunning();
};

}  // namespace game::contracts
