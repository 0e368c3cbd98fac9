// ThirdPersonCamera: orbits a target at a distance and a height and keeps it in view, pulled in
// wherever the terrain would come between them and never dipping below the ground.
//
// Another component turns it through rotate() (free look from a drag); the camera positions itself
// in lateUpdate, after the target has moved. Disabling the component leaves the camera where it is;
// enabling it again resumes the orbit from the camera's current place, so there is no jump (the
// first enable keeps the configured yaw and pitch).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/heightfield.h"
#include "engine/math/math.h"

namespace engine {

class ThirdPersonCamera : public Component {
  public:
    ObjectRef target;
    float distance = 6.f;            // from the pivot above the target
    float height = 1.5f;             // pivot height above the target's origin
    float horizontalSpeed = 3.f;     // degrees of yaw per unit of horizontal input
    float verticalSpeed = 3.f;       // degrees of pitch per unit of vertical input
    float minVerticalAngle = -30.f;  // degrees; negative looks up from below the pivot
    float maxVerticalAngle = 70.f;   // degrees; positive looks down from above
    float groundClearance = 0.3f;    // the camera keeps at least this far above the terrain
    float minDistance = 1.f;         // obstacles pull the camera in no closer than this
    float followSmoothing = 0.f;     // 0 snaps to the orbit; larger values trail (per second)
    std::shared_ptr<const Heightfield> terrain;

    // Current orbit angles, degrees: yaw about the vertical (0 looks along +Z), pitch above the
    // horizontal.
    float yaw = 0.f;
    float pitch = 15.f;

    // Turns the orbit: horizontal input adds yaw, vertical input (a drag upwards) lowers the pitch
    // to look up. The pitch stays within [minVerticalAngle, maxVerticalAngle].
    void rotate(float horizontal, float vertical);
    // Puts the camera on its orbit at once, skipping smoothing.
    void snap();

    static void registerOperations();

    void onEnable() override;
    void lateUpdate() override;

  private:
    Vec3 goalPosition(Vec3 pivot) const;
    bool placed_ = false;
    bool enabledBefore_ = false;
};

}  // namespace engine
