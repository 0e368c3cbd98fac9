// CrocodileStore: what the menu flow asks of the crocodile store on the crocodile screen. The
// environment and play buttons hide the crocodile buttons that do not belong to the choice;
// `clrchanger` implements it.
#pragma once

#include "engine/core/component.h"

namespace game::contracts {

class CrocodileStore : public engine::Component {
  public:
    // Hides the buttons of the three new crocodiles (every environment but Water, and play).
    virtual void DisableNewCrocButtons() = 0;
    // Hides the buttons of the old crocodiles (Water).
    virtual void DisableOldCrocButtons() = 0;
};

}  // namespace game::contracts
