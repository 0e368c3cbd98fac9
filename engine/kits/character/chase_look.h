// ChaseLook: lets a drag turn a following camera's view around its target for a while, and tilts
// that view down a little so the target sits nearer the middle of the picture.
//
// It runs after the camera's own follow motion in the frame: the look axes add yaw (about the
// vertical) and pitch (about the camera's right) to an offset, and the view is turned by that offset
// about a pivot above the target, kept out of the terrain and solid colliders. Once the drag stops
// the offset eases back to nothing, so the view returns behind the target within about two seconds.
// The follow motion must start each frame from where it left the camera itself, so the turn is drawn
// but never fed back into it.
//
// While a ThirdPersonCamera on the same object is enabled (free look) the orbit owns the drag, and
// the offset is dropped. shake() jolts the view for a moment (a bite taken or dealt), in either mode.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/heightfield.h"
#include "engine/math/math.h"

namespace engine {

// Where a camera may stand on the line from `pivot` to `wanted`: pulled in before the first solid
// collider in between (the target's own body aside) and lifted `clearance` above the ground
// (`terrain` when given, else the physics terrain).
Vec3 keepCameraClear(Object& target, Vec3 pivot, Vec3 wanted, float clearance, const Heightfield* terrain);

class ChaseLook : public Component {
  public:
    ObjectRef target;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float height = 1.5f;           // pivot above the target's origin
    float yawPerUnit = 5.f;        // degrees of yaw per unit of horizontal input
    float pitchPerUnit = 3.f;      // degrees of pitch per unit of vertical input (a drag up looks up)
    float minPitch = -30.f;        // degrees the offset may look up (negative) ...
    float maxPitch = 35.f;         // ... or down from the follow view
    float easeBackRate = 2.5f;     // per second: the share of the offset lost each second is 1 - e^-rate
    float tilt = 0.f;              // degrees the view always looks further down than the follow motion aims
    float groundClearance = 0.5f;  // above the terrain
    std::shared_ptr<const Heightfield> terrain;

    // The current offset, degrees.
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    // Jolts the view by up to `amplitude` (world units, sideways and up) for `seconds`, fading out.
    // A stronger or longer shake replaces a weaker one that is still running.
    void shake(float amplitude, float seconds);
    float shaking() const { return shakeLeft_; }

    void onDisable() override;
    void lateUpdate() override;

  private:
    float yaw_ = 0.f;
    float pitch_ = 0.f;
    float shakeAmplitude_ = 0.f;
    float shakeSeconds_ = 0.f;
    float shakeLeft_ = 0.f;
    float shakeClock_ = 0.f;
};

}  // namespace engine
