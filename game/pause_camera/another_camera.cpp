/*
 * Turns the first finger's movement into yaw and pitch, then places the camera on a sphere around
 * the target, facing it.
 */
#include "game/pause_camera/another_camera.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/math/math.h"

namespace game {

float AnotherCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    // The upper bound is raised to at least `min`, because std::clamp is undefined when its bounds
    // are reversed.
    return std::clamp(angle, min, std::max(min, max));
}

void AnotherCamera::update() {
    engine::Object* t = target.get();
    if (!t || engine::Input::touchCount() == 0) return;
    engine::Touch touch = engine::Input::getTouch(0);
    if (touch.phase == engine::TouchPhase::Moved) {
        x += touch.deltaPosition.x * xSpeed * 0.02f;
        y -= touch.deltaPosition.y * ySpeed * 0.02f;
    }
    // Only the pitch is limited; the yaw may grow without bound.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    placeOnOrbit();
}

void AnotherCamera::placeOnOrbit() {
    engine::Object* t = target.get();
    if (!t) return;
    engine::Quat rotation = engine::fromEuler({y, x, 0.f});
    engine::Vec3 position = rotation * engine::Vec3(0.f, 0.f, -distance) + t->transform().position();
    transform().setPositionAndRotation(position, rotation);
}

}  // namespace game
