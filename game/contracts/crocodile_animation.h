// CrocodileAnimation: the game rules' view of the player rig's animation bridge, for the
// subsystems that do not own it: the death when a level is lost and its undoing on continue.
// `crocanicontrol` implements it and publishes itself when it is created (the rig the player sees).
#pragma once

#include "engine/core/component.h"

namespace game::contracts {

class CrocodileAnimation : public engine::Component {
  public:
    // The rig's bridge created last, or null.
    static CrocodileAnimation* current();

    virtual void death() = 0;
    virtual void deathoff() = 0;

  protected:
    void publishAsCurrent();
};

}  // namespace game::contracts
