// ThirdPersonController: walks a character over the ground from two steering axes, relative to the
// camera's view, with a sprint input.
//
// Each frame update() reads the axes ("Horizontal", "Vertical") and the sprint input and works out
// the movement value, the direction and `moveSpeed`; lateUpdate() then turns and moves the object
// with the turning speeds and `moveSpeed` as they stand at that moment. So a component that must
// freeze the character for a while (the crocodile while it eats) zeroes the settings and `moveSpeed`
// in its own update, after this one, and puts the settings back when done.
//
// Movement value: |Horizontal| + |Vertical| clamped to 0..1, plus 0.5 while sprinting (sprint held
// and the stick off centre). So 0 idle, 0.5 a half-tilted stick (walking), 1 a full stick (running),
// 1.5 sprinting. Speed follows it: 0..0.5 blends 0..walking, 0.5..1 walking..running,
// 1..1.5 running..sprint.
//
// Free locomotion (the default) turns the character to face where it goes; strafe locomotion keeps
// it facing the camera's view and slides sideways.
//
// The character stands on `terrain` when one is given (falling onto it under gravity when above it);
// without one it keeps its height.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/heightfield.h"
#include "engine/math/math.h"

namespace engine {

class ThirdPersonController : public Component {
  public:
    // Where steering comes from. Tests and the app may replace these; the defaults read the input
    // service's axes and the left shift key (desktop sprint); a touch sprint button uses
    // startSprint / stopSprint instead.
    static std::function<float(std::string_view axis)> axisSource;
    static std::function<bool()> sprintSource;

    // --- Settings, writable every frame. Turning speeds are turns per second (1 = 360 degrees/s);
    // the others are metres per second. ---
    float freeTurningSpeed = 1.f;
    float strafeTurningSpeed = 1.f;
    float walkingSpeed = 0.5f;
    float freeRunningSpeed = 2.f;
    float strafeRunningSpeed = 2.f;
    float freeSprintSpeed = 4.f;
    float strafeSprintSpeed = 4.f;
    bool strafe = false;         // strafe locomotion instead of free
    bool useSprintInput = true;  // read sprintSource; a touch button may set `sprintHeld` instead
    bool sprintHeld = false;     // held by the sprint button (startSprint / stopSprint)
    float gravity = 20.f;        // m/s^2 when above the ground

    // The view the axes are relative to; the first ThirdPersonCamera's object when left empty.
    ObjectRef camera;
    // The ground to stand on.
    std::shared_ptr<const Heightfield> terrain;

    // --- Computed each frame by update(). ---
    float movementValue = 0.f;  // 0 .. 1.5, see above
    float moveSpeed = 0.f;      // m/s lateUpdate() will move at; may be overridden after update()
    bool sprinting = false;
    Vec3 moveDirection{0.f};  // world, horizontal, length 0..1
    bool grounded = false;

    // Operations for a sprint button: held while pressed.
    void startSprint() { sprintHeld = true; }
    void stopSprint() { sprintHeld = false; }

    static void registerOperations();

    void start() override;
    void update() override;
    void lateUpdate() override;

  private:
    Object* viewObject();
    float verticalSpeed_ = 0.f;
};

}  // namespace engine
