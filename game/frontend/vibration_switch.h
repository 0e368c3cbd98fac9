// VibrationSwitch: the settings panel's switch for the buzz at meals and hits, stored under
// "VibrationOff" (0, vibration on, is the default). Its two faces show the stored choice from the
// start and after every press.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class VibrationSwitch : public engine::Component {
  public:
    engine::ObjectRef on;   // shown while vibration is on
    engine::ObjectRef off;  // shown while it is off

    void start() override;
    // The switch's button: flips the stored choice; a short buzz confirms it when turned on.
    void toggle();

  private:
    void showFaces();
};

}  // namespace game
