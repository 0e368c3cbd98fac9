// PanelSwitch: shows and hides its own object, for the buttons that open and close a panel (the
// leave-level confirmation).
#pragma once

#include "engine/core/component.h"

namespace game {

class PanelSwitch : public engine::Component {
  public:
    void show();
    void hide();

    static void registerOperations();
};

}  // namespace game
