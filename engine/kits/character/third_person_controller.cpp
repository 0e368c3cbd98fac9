/*
 * Turns two axis readings into a horizontal direction and a speed, then applies them to the
 * object's transform or to its Rigidbody. The public fields written by update() are read by
 * lateUpdate(), so another component can change them between the two calls. Without an active
 * body, height follows the given terrain, or else the physics world's terrain. In that case
 * grounded and verticalSpeed_ carry over between frames and tell a fall from a walk down a slope.
 */
#include "engine/kits/character/third_person_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/character/third_person_camera.h"
#if SNAPMIRE_CHARACTER_INPUT
#include "engine/input/input.h"
#endif
#if SNAPMIRE_CHARACTER_PHYSICS
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#endif

namespace engine {

namespace {
// Below this stick deflection the character stands still.
constexpr float kDeadZone = 0.01f;
// While grounded, the character follows the ground down slopes and off steps up to this high
// instead of falling.
constexpr float kSnapDown = 0.5f;
}  // namespace

#if SNAPMIRE_CHARACTER_INPUT
std::function<float(std::string_view)> ThirdPersonController::axisSource = [](std::string_view axis) {
    return Input::getAxis(axis);
};
std::function<bool()> ThirdPersonController::sprintSource = [] { return Input::getKey(Key::LeftShift); };
#else
// Without the input module both sources start empty, which is why update() tests them before each
// call and falls back to zero axes and no sprint.
std::function<float(std::string_view)> ThirdPersonController::axisSource;
std::function<bool()> ThirdPersonController::sprintSource;
#endif

void ThirdPersonController::registerOperations() {
    constexpr OperationRow<ThirdPersonController> kThirdPersonController[] = {
        {"startSprint", &ThirdPersonController::startSprint},
        {"stopSprint", &ThirdPersonController::stopSprint},
    };
    OperationRegistry::add("ThirdPersonController", kThirdPersonController);
}

Object* ThirdPersonController::viewObject() {
    if (Object* o = camera.get()) return o;
    return nullptr;
}

// Fills the camera only when it is empty. If no ThirdPersonCamera is found it stays empty:
// steering then follows the world axes, and strafing keeps its rotation.
void ThirdPersonController::start() {
    if (!camera)
        if (Engine* e = Engine::current())
            if (auto* cam = e->world().findFirst<ThirdPersonCamera>()) camera = ObjectRef(&cam->object());
}

void ThirdPersonController::update() {
    float h = axisSource ? std::clamp(axisSource("Horizontal"), -1.f, 1.f) : 0.f;
    float v = axisSource ? std::clamp(axisSource("Vertical"), -1.f, 1.f) : 0.f;
    bool sprintInput = sprintHeld || (useSprintInput && sprintSource && sprintSource());

    // This is a sum, not a length: h = v = 0.5 counts as a full stick. Sprinting adds 0.5 to
    // whatever the tilt is, so a tilt of 0.3 gives 0.8 and still moves below running speed.
    float stick = clamp01(std::abs(h) + std::abs(v));
    sprinting = sprintInput && stick > kDeadZone;
    movementValue = stick + (sprinting ? 0.5f : 0.f);

    // Steering is relative to the view, flattened onto the ground plane.
    Vec3 fwd = vec3::forward, right = vec3::right;
    if (Object* view = viewObject()) {
        Vec3 f = view->transform().forward();
        f.y = 0.f;
        if (glm::dot(f, f) < 1e-6f) {
            f = view->transform().up();  // looking straight down: the top of the view is ahead
            f.y = 0.f;
        }
        if (glm::dot(f, f) > 1e-6f) {
            fwd = glm::normalize(f);
            // A quarter turn of fwd about Y: (0, 0, 1) gives (1, 0, 0).
            right = Vec3(fwd.z, 0.f, -fwd.x);
        }
    }
    Vec3 dir = right * h + fwd * v;
    float len = glm::length(dir);
    // A full diagonal has length 1.41 and is cut to 1; shorter vectors keep their length.
    moveDirection = len > 1.f ? dir / len : (stick > kDeadZone ? dir : Vec3(0.f));

    float run = strafe ? strafeRunningSpeed : freeRunningSpeed;
    float sprint = strafe ? strafeSprintSpeed : freeSprintSpeed;
    float m = movementValue;
    // Neighbouring bands meet at the same speed, so there is no jump at 0.5 or 1. With the default
    // free speeds, 0.75 gives 1.25 and 1.25 gives 3.
    if (m <= kDeadZone)
        moveSpeed = 0.f;
    else if (m <= 0.5f)
        moveSpeed = walkingSpeed * (m / 0.5f);
    else if (m <= 1.f)
        moveSpeed = lerp(walkingSpeed, run, (m - 0.5f) / 0.5f);
    else
        moveSpeed = lerp(run, sprint, (m - 1.f) / 0.5f);
}

void ThirdPersonController::lateUpdate() {
    float dt = Time::deltaTime();
    Transform& t = transform();

    // Turning: free locomotion faces where it goes, strafe keeps facing the view.
    Quat rot = t.rotation();
    Vec3 faceDir(0.f);
    float turnSpeed = 0.f;
    if (strafe) {
        if (Object* view = viewObject()) {
            faceDir = view->transform().forward();
            faceDir.y = 0.f;
        }
        turnSpeed = strafeTurningSpeed;
    } else {
        faceDir = moveDirection;
        turnSpeed = freeTurningSpeed;
    }
    // A zero direction cannot be normalised, so a character standing still in free locomotion
    // keeps its last facing. One turn per second at 1/60 s allows a step of 6 degrees.
    if (glm::dot(faceDir, faceDir) > 1e-6f && turnSpeed > 0.f)
        rot = rotateTowards(rot, lookRotation(glm::normalize(faceDir)), turnSpeed * 360.f * dt);

    // The stick's tilt is already part of moveSpeed; keeping the direction's length as well would
    // count it twice.
    Vec3 dirUnit = normalizedOrZero(moveDirection);
    Vec3 delta = dirUnit * std::max(0.f, moveSpeed) * dt;

#if SNAPMIRE_CHARACTER_PHYSICS
    if (auto* body = object().get<Rigidbody>(); body && body->isActiveAndEnabled()) {
        // The physics world moves the body and keeps it on the ground.
        if (body->isKinematic) {
            body->movePosition(t.position() + delta);
        } else {
            Vec3 vel = dirUnit * std::max(0.f, moveSpeed);
            // Keeps the body's own vertical velocity, so that steering does not cancel a fall.
            vel.y = body->velocity().y;
            body->setVelocity(vel);
        }
        body->moveRotation(rot);
        grounded = true;
        return;
    }
#endif

    Vec3 pos = t.position() + delta;
    float ground = 0.f;
    bool hasGround = false;
    if (terrain && !terrain->empty()) {
        ground = terrain->heightAt(pos.x, pos.z);
        hasGround = true;
    }
#if SNAPMIRE_CHARACTER_PHYSICS
    else if (PhysicsWorld* physics = PhysicsWorld::instance()) {
        hasGround = physics->terrainHeight(pos.x, pos.z, ground);
    }
#endif
    if (hasGround) {
        float above = pos.y - ground;
        // Here grounded is still last frame's value. Walking off a 0.4 step lands at once, while a
        // 0.8 drop starts a fall, and a falling character is not pulled down early. Rising ground
        // lifts the character by any amount.
        if (above <= 0.f || (grounded && above <= kSnapDown)) {
            pos.y = ground;
            verticalSpeed_ = 0.f;
            grounded = true;
        } else {
            verticalSpeed_ -= gravity * dt;
            pos.y += verticalSpeed_ * dt;
            grounded = pos.y <= ground;
            if (grounded) {
                pos.y = ground;
                verticalSpeed_ = 0.f;
            }
        }
    } else {
        // With no ground known the height stays as it is, and clearing the speed lets a later fall
        // begin from rest.
        grounded = false;
        verticalSpeed_ = 0.f;
    }
    t.setPositionAndRotation(pos, rot);
}

}  // namespace engine
