// LevelResult: the only two ways to end a level, reachable from every subsystem of a level: a win
// (`EndCanWin`, signalled once by whoever owns the target) and a loss (`EndCan`, when the health bar
// runs out). `GamePoint` implements it and publishes itself when it is created.
#pragma once

#include "engine/core/component.h"

namespace game::contracts {

class LevelResult : public engine::Component {
  public:
    // The level result of the running level scene, or null.
    static LevelResult* running();

    // True once the level is lost; the player's crocodile stops steering.
    bool LevelFail_ = false;

    virtual void EndCan() = 0;
    virtual void EndCanWin() = 0;

  protected:
    void publishAsRunning();
};

}  // namespace game::contracts
