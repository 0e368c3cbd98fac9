// swipe: turns a camera in place while a finger is held away from where it went down; the further
// away, the faster. Pitch stays within -45..45 degrees, yaw is free. The turning runs on the
// physics steps; where the finger went down is taken every frame as well, so a finger that goes
// down in a frame without a step is not measured from the corner of the screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/touch.h"

namespace game {

class swipe : public engine::Component {
  public:
    // The finger that went down last (one record for all fingers).
    engine::Touch intiTouch;
    engine::ObjectRef cam;
    float rotX = 0.f;  // pitch, degrees
    float rotY = 0.f;  // yaw, degrees
    float rotspeed = 0.3f;
    float dir = -1.f;

    void start() override;
    // Takes a finger going down or lifting in a frame that has no physics step.
    void update() override;
    void physicsStep() override;

  private:
    void takeDownOrUp(const engine::Touch& t);
};

}  // namespace game
