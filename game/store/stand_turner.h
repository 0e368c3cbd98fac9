// StandTurner: turns the store's display stand (and the crocodile on it) slowly about the vertical
// axis, on real time so the preview keeps turning whatever the time scale.
#pragma once

#include "engine/core/component.h"

namespace game {

class StandTurner : public engine::Component {
  public:
    float degreesPerSecond = 20.f;

    void update() override;

  private:
    float yaw_ = 0.f;
};

}  // namespace game
