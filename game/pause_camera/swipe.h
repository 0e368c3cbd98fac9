// swipe: turns a camera in place while a finger is held away from where it went down; the further
// away, the faster. Pitch stays within -45..45 degrees, yaw is free.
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
    void physicsStep() override;
};

}  // namespace game
