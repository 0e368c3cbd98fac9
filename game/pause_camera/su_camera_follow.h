// SU_CameraFollow: the level camera that follows the player's crocodile. In follow mode
// (`LockCamera` true) it runs its own chase or spectator motion; in free-look mode the third-person
// camera on the same object takes over and the drag axes turn it. The camera button switches
// between them and shows (free look) or dismisses (follow) the camera hints.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/key.h"
#include "engine/math/math.h"

namespace engine {
class ThirdPersonCamera;
}

namespace game {

class SU_CameraFollow : public engine::Component {
  public:
    enum class UpdateMode { FIXED_UPDATE = 0, UPDATE = 1, LATE_UPDATE = 2 };
    enum class FollowMode { CHASE = 0, SPECTATOR = 1 };

    UpdateMode updateMode = UpdateMode::FIXED_UPDATE;
    FollowMode followMode = FollowMode::SPECTATOR;
    engine::ObjectRef target;
    // Chase: distance behind the target; spectator: the distance beyond which the camera closes in.
    float distance = 60.f;
    // Chase: height above the target along its up direction.
    float chaseHeight = 15.f;
    float followDamping = 0.3f;
    float lookAtDamping = 4.f;
    // While held, follow mode stops moving the camera (chase: turning too).
    engine::Key freezeKey = engine::Key::None;
    // True: follow mode; false: free look.
    bool LockCamera = true;
    std::string rotateCameraXInput = "Mouse X";
    std::string rotateCameraYInput = "Mouse Y";
    // The camera's own object, taken when the component starts.
    engine::ObjectRef _cacheTransform;

    void start() override;
    void physicsStep() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

    // The camera button.
    void camera1rotataiononoff();
    // One follow-mode step over `dt` seconds.
    void DoCamera(float dt);

    static void registerOperations();

  private:
    void step(UpdateMode phase);
    void keepClear(const engine::ThirdPersonCamera* orbit);

    // The world pose the last follow step left the camera in, and whether the last step followed.
    engine::Vec3 leftAt_{0.f};
    engine::Quat leftFacing_{1.f, 0.f, 0.f, 0.f};
    bool followed_ = false;
};

}  // namespace game
