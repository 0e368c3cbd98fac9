/*
 * Turns the camera about a pivot above its target by a yaw and pitch offset that eases away. Each
 * late update advances the shake first, then either drops the offset for an enabled
 * ThirdPersonCamera or feeds the look axes into it. The turn is built from the transform as this
 * update finds it, keepCameraClear corrects the turned position, and the shake's jolt goes on top
 * of that.
 */
#include "engine/kits/character/chase_look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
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
// Below this many degrees the eased offset counts as gone.
constexpr float kSettled = 0.01f;

float axis([[maybe_unused]] const std::string& name) {
#if SNAPMIRE_CHARACTER_INPUT
    return Input::getAxis(name);
#else
    return 0.f;
#endif
}
}  // namespace

Vec3 keepCameraClear([[maybe_unused]] Object& target, [[maybe_unused]] Vec3 pivot, Vec3 wanted,
                     float clearance, const Heightfield* terrain) {
    Vec3 p = wanted;
#if SNAPMIRE_CHARACTER_PHYSICS
    PhysicsWorld* physics = PhysicsWorld::instance();
    if (physics) {
        Vec3 d = p - pivot;
        float reach = glm::length(d);
        RaycastHit hit;
        QueryFilter filter;
        filter.ignoreBody = target.getInParent<Rigidbody>();
        // The reach test avoids dividing by zero when the camera sits on the pivot. With a reach
        // of 5, a hit at 3 and a clearance of 0.5, the camera stands 2.5 from the pivot.
        if (reach > 1e-3f && physics->raycast(pivot, d / reach, reach, hit, filter))
            p = pivot + d / reach * std::max(0.f, hit.distance - clearance);
    }
#endif
    // The ground lift comes after the pull-in, which may have moved the point over different
    // ground. A heightfield with data wins over the physics terrain.
    if (terrain && !terrain->empty()) {
        p.y = std::max(p.y, terrain->heightAt(p.x, p.z) + clearance);
    }
#if SNAPMIRE_CHARACTER_PHYSICS
    else if (physics) {
        float ground = 0.f;
        if (physics->terrainHeight(p.x, p.z, ground)) p.y = std::max(p.y, ground + clearance);
    }
#endif
    return p;
}

void ChaseLook::onDisable() {
    yaw_ = pitch_ = 0.f;
    shakeLeft_ = 0.f;
}

void ChaseLook::shake(float amplitude, float seconds) {
    if (!std::isfinite(amplitude) || !std::isfinite(seconds) || amplitude <= 0.f || seconds <= 0.f) return;
    // The running shake counts at its faded strength: 0.4 with half its time left is 0.2, so a new
    // 0.3 takes over and a new 0.1 is ignored.
    const float now = shakeSeconds_ > 0.f ? shakeAmplitude_ * shakeLeft_ / shakeSeconds_ : 0.f;
    if (amplitude < now) return;
    shakeAmplitude_ = amplitude;
    shakeSeconds_ = shakeLeft_ = seconds;
}

void ChaseLook::lateUpdate() {
    const float dt = Time::deltaTime();
    // The shake: two quick sines across the view, fading out, on the clock of the shake itself.
    Vec3 jolt(0.f);
    if (shakeLeft_ > 0.f) {
        shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
        shakeClock_ += dt;
        const float a = shakeAmplitude_ * shakeLeft_ / shakeSeconds_;
        const Transform& self = transform();
        jolt =
            (self.right() * std::sin(shakeClock_ * 53.f) + self.up() * std::sin(shakeClock_ * 71.f + 1.f)) *
            a;
    }
    if (auto* orbit = object().get<ThirdPersonCamera>(); orbit && orbit->enabled()) {
        yaw_ = pitch_ = 0.f;
        if (jolt != Vec3(0.f)) transform().setPosition(transform().position() + jolt);
        return;
    }
    const float h = axis(horizontalAxis), v = axis(verticalAxis);
    if (h != 0.f || v != 0.f) {
        // Wrapping to within 180 degrees either side makes the ease-back take the short way: 190
        // becomes -170.
        if (std::isfinite(h)) yaw_ = std::remainder(yaw_ + h * yawPerUnit, 360.f);
        if (std::isfinite(v))
            pitch_ = std::clamp(pitch_ - v * pitchPerUnit, std::min(minPitch, maxPitch),
                                std::max(minPitch, maxPitch));
    } else {
        // Exponential decay follows elapsed time, not frame count: at a rate of 2.5 about 8% of
        // the offset is left after one second.
        const float keep = std::exp(-std::max(0.f, easeBackRate) * dt);
        yaw_ *= keep;
        pitch_ *= keep;
        if (std::abs(yaw_) < kSettled) yaw_ = 0.f;
        if (std::abs(pitch_) < kSettled) pitch_ = 0.f;
    }
    Object* t = target.get();
    if (!t) return;
    if (yaw_ == 0.f && pitch_ == 0.f && tilt == 0.f) {
        if (jolt != Vec3(0.f)) transform().setPosition(transform().position() + jolt);
        return;
    }

    Transform& self = transform();
    const Quat view = self.rotation();
    // Read right to left: conjugating with the view applies the pitch about the camera's own right
    // axis, then the yaw turns the result about the world's vertical.
    const Quat turn =
        fromEuler(Vec3(0.f, yaw_, 0.f)) * view * fromEuler(Vec3(pitch_, 0.f, 0.f)) * glm::inverse(view);
    const Vec3 pivot = t->transform().position() + Vec3(0.f, height, 0.f);
    const Vec3 wanted = pivot + turn * (self.position() - pivot);
    const Vec3 at = keepCameraClear(*t, pivot, wanted, groundClearance, terrain.get());
    const Quat turned = glm::normalize(turn * view * fromEuler(Vec3(tilt, 0.f, 0.f)));
    self.setPositionAndRotation(at + jolt, turned);
}

}  // namespace engine
