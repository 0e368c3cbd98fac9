// StandTurner: turns the store's display stand (and the crocodile on it) slowly about the vertical
// axis, on real time so the preview keeps turning whatever the time scale.
//
// While a finger (or the mouse with its button held) drags across the screen, the player is turning
// the view round the crocodile; the stand then stands still, and stays still for `restSeconds`
// after the finger lifts, so the crocodile does not slide away under the player's drag. A tap
// without a drag does not stop it.
#pragma once

#include "engine/core/component.h"

namespace game {

class StandTurner : public engine::Component {
  public:
    float degreesPerSecond = 20.f;
    // Real seconds the stand waits after a drag ends; 0 turns it on again at once.
    float restSeconds = 0.f;

    void update() override;

    // True while a drag holds the stand still (or its rest after the drag lasts).
    bool resting() const { return rest_ > 0.f; }

  private:
    float yaw_ = 0.f;
    float rest_ = 0.f;
};

}  // namespace game
