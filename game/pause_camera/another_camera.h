// AnotherCamera: an orbit camera that circles `target` at `distance` while one finger drags.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AnotherCamera : public engine::Component {
  public:
    engine::ObjectRef target;
    float distance = 10.f;
    float xSpeed = 250.f;
    float ySpeed = 120.f;
    float yMinLimit = -20.f;
    float yMaxLimit = 80.f;
    // Current yaw and pitch, degrees.
    float x = 0.f;
    float y = 0.f;

    void update() override;
    // Puts the camera at yaw `x` and pitch `y`, `distance` from the target, looking at it: the
    // pose every drag ends in. A scene author calls it once to start the camera where its first drag
    // would put it; nothing without a target.
    void placeOnOrbit();

    // Wraps once into -360..360 and clamps into [min, max].
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace game
