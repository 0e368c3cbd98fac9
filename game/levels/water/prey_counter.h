// A species manager that counts the prey the swimming crocodile eats. An eaten prey that still
// counts is counted by the nearest one among its parents, as its kind's manager requires (the fish
// counter, the divers, or a species folded into the fish counter).
#pragma once

#include "engine/core/component.h"

namespace game {

class PreyCounter : public engine::Component {
  public:
    // One counted prey of this manager's species was eaten.
    virtual void countEaten() = 0;
};

}  // namespace game
