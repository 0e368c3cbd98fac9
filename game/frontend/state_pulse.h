// StatePulse: the visible side of a menu animation. While the object's animator is enabled and in
// `state`, the object breathes (its scale swings by `amplitude`); otherwise it rests at scale 1,
// and with `hideWhenIdle` its image is hidden. The level selection's newest-level highlight and the
// start screen's play button use it.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class StatePulse : public engine::Component {
  public:
    std::string state = "Pulse";
    float amplitude = 0.08f;
    float periodSeconds = 1.f;
    bool hideWhenIdle = false;
    // How often a second the visible size changes (0: every frame). A still screen draws only the
    // frames whose picture changed, so a slower step costs a pulsing button fewer drawn frames.
    float stepsPerSecond = 0.f;

    void update() override;

  private:
    float phase_ = 0.f;
};

}  // namespace game
