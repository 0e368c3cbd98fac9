#include "game/pause_camera/su_camera_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/input/input.h"
#include "engine/kits/character/chase_look.h"
#include "engine/kits/character/third_person_camera.h"
#include "engine/math/math.h"

namespace game {

namespace {
float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// The camera hints belong to the level subsystem; they are reached by their registered operation on
// the hint component of the running scene.
void callHints(std::string_view operation) {
    const engine::Operation* op = engine::OperationRegistry::find(operation);
    engine::Engine* e = engine::Engine::current();
    if (!op || !e) return;
    engine::Component* hints = nullptr;
    e->world().forEachActive([&](engine::Object& o) {
        for (auto& c : o.components())
            if (!c->destroyed() && op->matches(*c)) {
                hints = c.get();
                return true;
            }
        return false;
    });
    // Calling after the walk means an operation that adds or switches objects does not disturb the
    // iteration.
    if (hints) engine::OperationRegistry::call(*op, *hints);
}
}  // namespace

void SU_CameraFollow::start() {
    _cacheTransform = &object();
    // The free-look orbit begins behind the target, whichever way the level starts it facing.
    auto* orbit = object().get<engine::ThirdPersonCamera>();
    if (engine::Object* t = target.get(); t && orbit && !orbit->enabled()) {
        engine::Vec3 f = t->transform().forward();
        // A target facing straight up or down has no heading, so the orbit keeps its yaw.
        if (f.x * f.x + f.z * f.z > 1e-6f) {
            // Yaw 0 lies along +z: forward (1, 0, 0) gives 90, and (-1, 0, 0) gives -90, stored as
            // 270.
            float yaw = std::atan2(f.x, f.z) * engine::kRad2Deg;
            orbit->yaw = yaw < 0.f ? yaw + 360.f : yaw;
        }
    }
}

void SU_CameraFollow::camera1rotataiononoff() {
    // Only the flag changes here; the orbit component is switched at the next step.
    if (LockCamera) {
        LockCamera = false;
        callHints("instructionscript.cli11");
    } else {
        LockCamera = true;
        callHints("instructionscript.cli");
    }
}

void SU_CameraFollow::physicsStep() {
    step(UpdateMode::FIXED_UPDATE);
}
void SU_CameraFollow::update() {
    step(UpdateMode::UPDATE);
}
void SU_CameraFollow::lateUpdate() {
    step(UpdateMode::LATE_UPDATE);
}

void SU_CameraFollow::step(UpdateMode phase) {
    auto* orbit = object().get<engine::ThirdPersonCamera>();
    if (!LockCamera) {
        followed_ = false;
        if (orbit && !orbit->enabled()) orbit->setEnabled(true);
        float vertical = engine::Input::getAxis(rotateCameraYInput);
        float horizontal = engine::Input::getAxis(rotateCameraXInput);
        if (orbit) orbit->rotate(horizontal, vertical);
        return;
    }
    if (orbit && orbit->enabled()) orbit->setEnabled(false);
    if (phase != updateMode) return;
    // The follow motion trails from where it left the camera: a scene may hang the camera under the
    // moving target, whose turn would otherwise carry it rigidly, and a look-around drawn over the
    // follow view since then is not fed back into it.
    if (followed_) transform().setPositionAndRotation(leftAt_, leftFacing_);
    DoCamera(engine::Time::deltaTime());
    keepClear(orbit);
    leftAt_ = transform().position();
    leftFacing_ = transform().rotation();
    followed_ = true;
}

void SU_CameraFollow::onDisable() {
    followed_ = false;
}

void SU_CameraFollow::keepClear(const engine::ThirdPersonCamera* orbit) {
    // The follow motion keeps out of solid colliders between the target and the camera, and above
    // the ground, as the orbit camera does in free look.
    engine::Object* t = target.get();
    if (!t) return;
    const float clearance = orbit ? orbit->groundClearance : 0.3f;
    engine::Vec3 pivot = t->transform().position() + engine::Vec3(0.f, orbit ? orbit->height : 1.f, 0.f);
    engine::Vec3 p = engine::keepCameraClear(*t, pivot, transform().position(), clearance,
                                             orbit ? orbit->terrain.get() : nullptr);
    if (p != transform().position()) transform().setPosition(p);
}

void SU_CameraFollow::DoCamera(float dt) {
    engine::Object* t = target.get();
    if (!t) return;
    engine::Transform& self = transform();
    const engine::Transform& goal = t->transform();
    bool frozen = freezeKey != engine::Key::None && engine::Input::getKey(freezeKey);
    if (followMode == FollowMode::CHASE) {
        if (frozen) return;
        self.setRotation(engine::nlerp(self.rotation(), goal.rotation(), clamp01(dt * lookAtDamping)));
        engine::Vec3 aim = goal.position() - goal.forward() * distance + goal.up() * chaseHeight;
        // The factor 10 makes chase close in faster than spectator: at followDamping 0.3 and dt
        // 0.02 it covers 0.06 of the gap, against 0.006. The clamp stops a long step from
        // overshooting.
        self.setPosition(glm::mix(self.position(), aim, clamp01(dt * followDamping * 10.f)));
        return;
    }
    engine::Vec3 toTarget = goal.position() - self.position();
    // A camera practically on the target has no direction to look along, so its rotation is kept.
    if (glm::dot(toTarget, toTarget) > 1e-10f)
        self.setRotation(
            engine::nlerp(self.rotation(), engine::lookRotation(toTarget), clamp01(dt * lookAtDamping)));
    if (frozen) return;
    // The motion heads for the target itself, and this test ends it: at distance 60, a target 59
    // away leaves the camera in place, and the camera does not back off.
    if (glm::length(toTarget) > distance)
        self.setPosition(glm::mix(self.position(), goal.position(), clamp01(dt * followDamping)));
}

void SU_CameraFollow::registerOperations() {
    engine::OperationRegistry::add<SU_CameraFollow>(
        "SU_CameraFollow", {{"camera1rotataiononoff", &SU_CameraFollow::camera1rotataiononoff}});
}

}  // namespace game
